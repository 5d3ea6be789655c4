/*
 * Rotates through a group of advert units in a given order. Start fetches an order document, in at
 * most two attempts, and then LoadNext asks the first unit in the order to load; without a usable
 * document the scene's order is used. TryShow looks for a loaded unit from the current position
 * onwards, and each close moves the group one position on. Notifications of the units are raised
 * again as the group's own.
 */
#include "advertising/xAdvert.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>

#include "engine/math/Random.h"
#include "engine/net/Download.h"
#include "engine/platform/Log.h"
#include "services/MnIdPlatform.h"

namespace Quarn::Advert {

namespace {

// The order document holds a handful of numbers; anything near this size is not one.
constexpr std::size_t kMaxDocumentBytes = 64u << 10;

// The result points into the caller's text and must not outlive it. A text of blanks only gives an
// empty view.
std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

void xAdvert::Warn(const std::string& what) const {
    Engine::Debug::LogWarning("xAdvert \"" + gameObject().name + "\": " + what);
}

// Null means either a number out of range or an empty slot; ShowSlot tells the two apart for its
// warning.
AdvertBase* xAdvert::Unit(int slot) const {
    if (slot < 0 || slot >= advert.Length()) return nullptr;
    return advert[slot].Get();
}

void xAdvert::Start() {
    StartRoutine(TryLoadXml());
    Register(true);
}

void xAdvert::OnDestroy() {
    Register(false);
}

void xAdvert::Register(bool value) {
    // Keeps a repeated call from adding the listeners twice.
    if (value == isRegistered) return;
    isRegistered = value;
    for (int i = 0; i < advert.Length(); ++i) {
        AdvertBase* unit = advert[i].Get();
        if (!unit) continue;
        if (value) {
            unit->onShow.AddListener(this, &xAdvert::OnShow);
            unit->onClose.AddListener(this, &xAdvert::OnClose);
            unit->onReward.AddListener(this, &xAdvert::OnReward);
        } else {
            unit->onShow.RemoveListener(this, &xAdvert::OnShow);
            unit->onClose.RemoveListener(this, &xAdvert::OnClose);
            unit->onReward.RemoveListener(this, &xAdvert::OnReward);
        }
    }
}

// One attempt at the order document. It ends in OnTryLoadFinish, which either starts the rotation
// or starts this routine once more.
Engine::Routine xAdvert::TryLoadXml() {
    ++tryCount;
    const std::string url = MnIdPlatform::GetIdPlatform(key).value_or("");
    if (url.empty()) {
        // Nothing to fetch: no request, and the attempt fails a frame later.
        if (tryCount == 1)
            Engine::Debug::Log("xAdvert \"" + gameObject().name + "\": no order document for \"" +
                               key + "\"; the scene's order stands");
        co_await Engine::NextFrame{};
    } else {
        Engine::DownloadRequest request;
        // The stored URL carries a query already; the stamp keeps caches from answering.
        request.url = url + "&p=" + std::to_string(Engine::Random::Range(1, 1000000));
        request.maxBytes = kMaxDocumentBytes;
        // No limit of the scene's (0 or less) keeps the download's own.
        if (downloadTimeout > 0) {
            // Seconds to milliseconds: 2.5 becomes 2500. A tiny limit such as 0.0004 would be cut
            // to 0, so it is raised to 1 ms.
            const auto limit =
                std::chrono::milliseconds(std::max(1L, static_cast<long>(downloadTimeout * 1000)));
            request.timeout = limit;
            // Connecting may not be given longer than the whole download.
            request.connectTimeout = std::min(request.connectTimeout, limit);
        }
        auto download = Engine::Download::Start(std::move(request));
        co_await Engine::WaitForDownload(download);
        if (!download->error().empty())
            Warn("the order document failed: " + download->error());
        else if (UseXml(download->text()))
            isXmlSuccess = true;
        // Lets go of the finished download before OnTryLoadFinish can start the next attempt.
        download.reset();
    }
    OnTryLoadFinish();
    co_await Engine::NextFrame{};
}

bool xAdvert::UseXml(std::string_view text) {
    // A malformed document is a failed attempt, as a failed download is.
    const auto doc = Engine::XmlDocument::Parse(text, "the advert order document");
    if (!doc) return false;
    UseXmlNodeList(doc->ElementsByTagName("DEFAULT"));
    // Any document that parses counts as a success, even if it leaves the order unchanged, so it
    // is not fetched again.
    return true;
}

void xAdvert::UseXmlNodeList(const std::vector<Engine::XmlElement>& list) {
    if (list.empty()) return;
    // The document comes from outside: every slot it names is checked before the order is
    // replaced, so that no number of it can leave the group without a unit to load.
    std::vector<std::uint8_t> order;
    // Only the direct "v" children of the first DEFAULT element are read. With 3 units, the values
    // "2", " 0 ", "7" and "x" give the order {2, 0}: 7 is beyond the group and x is no number.
    // Duplicates are kept, so a slot may have several turns in a round.
    for (pugi::xml_node node : list.front().Node().children("v")) {
        // raw has to stay alive while text, a view into it, is in use.
        const std::string raw = Engine::XmlElement(node).Text();
        const std::string_view text = Trimmed(raw);
        int slot = -1;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), slot);
        // The pointer check refuses trailing characters, as in "2a", and the upper bound is what
        // one byte of the order can hold.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || slot < 0 || slot > 255) {
            Warn("slot \"" + std::string(text.substr(0, 40)) + "\" of the order document is no " +
                 "slot number; dropped");
        } else if (slot >= advert.Length()) {
            Warn("slot " + std::to_string(slot) + " of the order document is beyond the group's " +
                 std::to_string(advert.Length()) + " units; dropped");
        } else {
            order.push_back(static_cast<std::uint8_t>(slot));
        }
    }
    if (order.empty()) {
        Warn("the order document names no usable slot; the scene's order stands");
        return;
    }
    indexOrder = std::move(order);
}

void xAdvert::OnTryLoadFinish() {
    if (isXmlSuccess || tryCount > 1) {
        // LoadNext steps forward before it reads, so -1 makes it begin at position 0.
        orderCurrent = -1;
        LoadNext();
        return;
    }
    StartRoutine(TryLoadXml());
}

void xAdvert::LoadNext() {
    if (!isActiveAndEnabled() || indexOrder.empty()) return;
    // Wraps round at the end: with three entries, position 2 is followed by 0. An empty slot still
    // becomes the current one; nothing is loaded for it, and TryShow passes over it.
    if (++orderCurrent >= static_cast<int>(indexOrder.size())) orderCurrent = 0;
    indexCurrent = indexOrder[static_cast<std::size_t>(orderCurrent)];
    if (AdvertBase* unit = Unit(indexCurrent)) unit->LoadBase();
}

bool xAdvert::TryShow() {
    if (!isActiveAndEnabled()) return false;
    if (advert.Length() == 0 || indexOrder.empty()) {
        Warn(advert.Length() == 0 ? "no advert units to show" : "no order to show adverts in");
        return false;
    }
    // Tests each position of the order at most once, asking the next unit to load before looking
    // at it, so a unit that loads at once, like AdvertEmpty, can show in this same call. When
    // nothing is ready, the last LoadNext brings the group back to where it began, with the units
    // it passed asked to load.
    for (std::size_t i = 0; i < indexOrder.size(); ++i) {
        AdvertBase* unit = Unit(indexCurrent);
        if (unit && unit->isLoaded) {
            unit->ShowBase();
            return true;
        }
        LoadNext();
    }
    return false;
}

bool xAdvert::ShowSlot(int id) {
    AdvertBase* unit = Unit(id);
    if (!unit) {
        Warn(id < 0 || id >= advert.Length() ? "no slot " + std::to_string(id) + " among " +
                                                   std::to_string(advert.Length()) + " units"
                                             : "slot " + std::to_string(id) + " is empty");
        return false;
    }
    // Does nothing if the unit is loaded. A unit that loads later makes this call return false but
    // may be ready for the next one. The order and its position are not consulted, though the
    // close of this advert still moves the rotation on.
    unit->LoadBase();
    if (!unit->isLoaded) return false;
    unit->ShowBase();
    return true;
}

void xAdvert::OnShow() {
    onShow.Raise();
}

void xAdvert::OnClose() {
    // Listeners hear the close before the rotation moves on and the next unit is asked to load.
    onClose.Raise();
    LoadNext();
}

void xAdvert::OnReward() {
    onReward.Raise();
}

void xAdvert::Bind(Engine::TypeBuilder<xAdvert>& type) {
    type.Field("key", &xAdvert::key)
        .Field("advert", &xAdvert::advert)
        .Field("indexOrder", &xAdvert::indexOrder)
        .Field("downloadTimeout", &xAdvert::downloadTimeout);
}

namespace {
const Engine::Registered<xAdvert> registered("xAdvert");
}

}  // namespace Quarn::Advert
