/*
 * Collects log lines into one text and measures the frame rate. A message from the log stream
 * enters the three-argument HandleLog, which filters by kind and hands the text to the
 * one-argument HandleLog; that one rewrites textDebug. Update runs apart from this, smoothing the
 * frame time and filling the two figure texts. Each text is optional.
 */
#include "core/MnDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/render/FrameStats.h"
#include "engine/world/Time.h"

namespace Quarn {

using Engine::LogType;

namespace {
constexpr std::size_t kMaxCharacters = 1000;
constexpr std::size_t kDropCharacters = 150;

// Characters, not bytes: the log holds Chinese lines, and a cut inside one would break it.
std::size_t CountCharacters(std::string_view text) {
    // In UTF-8, bytes of the form 10xxxxxx continue a character, so counting the others counts
    // characters: a three-byte Chinese one adds 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}
// Finds the byte where character number `characters`, counted from 0, begins. For 2, in a text of
// an ASCII letter, a three-byte character and another letter, the lead bytes sit at 0, 1 and 4, so
// the result is 4. A text with too few characters gives its whole size.
std::size_t BytesOfFirstCharacters(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters) return i;
    }
    return text.size();
}
}  // namespace

void MnDebug::Log(std::string_view logString) {
    // Goes around the kind filters and the subscription, straight to the text.
    if (ins) ins->HandleLog(logString);
}

void MnDebug::Register() {
    Singleton<MnDebug>::Register();
    Register(true);
}

void MnDebug::Register(bool value) {
    // Keeps the handler from being added twice, as both Register() and OnEnable ask for it.
    if (isRegistered_ == value) return;
    isRegistered_ = value;
    using Handler = void (MnDebug::*)(const std::string&, const std::string&, LogType);
    constexpr Handler handler = &MnDebug::HandleLog;
    if (value) {
        Engine::Log::onMessage.Add(this, handler);
    } else {
        Engine::Log::onMessage.Remove(this, handler);
    }
    Engine::Debug::Log(value ? "SetDebug: True" : "SetDebug: False");
}

void MnDebug::OnEnable() {
    if (refUiDebug) refUiDebug->SetActive(true);
    Register(true);
}

void MnDebug::OnDisable() {
    if (refUiDebug) refUiDebug->SetActive(false);
    Register(false);
}

void MnDebug::Update() {
    float u = Engine::Time::unscaledDeltaTime();
    // Moves the average towards the new frame time by a share of 5 * u: a frame of 0.02 s closes a
    // tenth of the gap, so 0.03 becomes 0.029. The cap at 1 keeps frames longer than 0.2 s from
    // overshooting.
    dt_ += (u - dt_) * std::min(1.0f, 5 * u);
    // No frame time yet reads as no frame rate, not as an endless one.
    curFPS_ = dt_ > 0 ? 1 / dt_ : 0;
    ShowFrame();
    if (!textFPS) return;
    char line[32] = "FPS: ";
    auto [end, failed] = std::to_chars(line + 5, line + sizeof line,
                                       static_cast<long long>(std::nearbyint(curFPS_)));
    textFPS->SetText(std::string_view(line, failed == std::errc() ? end - line : 5));
}

void MnDebug::ShowFrame() {
    if (!textFrame) return;
    const Engine::FrameStats& f = Engine::FrameStats::last();
    if (f.frames == 0) return;
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "Draw calls: %d  Frame: %.1f ms (%.1f ms)", f.drawCalls,
                      static_cast<double>(f.frameMs), static_cast<double>(f.smoothedMs));
    textFrame->SetText(std::string_view(line, static_cast<std::size_t>(std::max(n, 0))));
}

void MnDebug::HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind) {
    // Indexed by the kind's number, so the order must follow LogType; a number outside 0 to 4 is
    // shown unfiltered.
    const bool shown[] = {error, assert_, warning, log, exception};
    auto k = static_cast<int>(kind);
    if (k >= 0 && k < 5 && !shown[k]) return;
    HandleLog(logString);
    if (trace) HandleLog(stackTrace);
}

void MnDebug::HandleLog(std::string_view logString) {
    if (!textDebug) return;
    shown_.assign(textDebug->text());
    shown_ += '\n';
    shown_.append(logString);
    // Drops a block at once: 1001 characters become 851, which leaves room before the next cut.
    if (CountCharacters(shown_) > kMaxCharacters)
        shown_.erase(0, BytesOfFirstCharacters(shown_, kDropCharacters));
    textDebug->SetText(shown_);
}

void MnDebug::Bind(Engine::TypeBuilder<MnDebug>& type) {
    type.Field("refUiDebug", &MnDebug::refUiDebug)
        .Field("textDebug", &MnDebug::textDebug)
        .Field("textFPS", &MnDebug::textFPS)
        .Field("textFrame", &MnDebug::textFrame)
        .Field("trace", &MnDebug::trace)
        .Field("error", &MnDebug::error)
        .Field("assert", &MnDebug::assert_)
        .Field("warning", &MnDebug::warning)
        .Field("log", &MnDebug::log)
        .Field("exception", &MnDebug::exception);
}

namespace {
const Engine::Registered<MnDebug> registered("MnDebug");
}

}  // namespace Quarn
