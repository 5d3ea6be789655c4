/*
 * Checks how a log line travels from the call that writes it to the sink that prints it and the
 * subscribers on Log::onMessage. Lines enter through Debug or Log::Write, and LogCapture is then
 * asked which arrived, in what order, and with what kind and trace. The sink and subscriber list
 * are reached without an object, so they are shared state: a subscriber is added under the address
 * of a local and removed with that same address before the local goes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/platform/Log.h"
#include "support/LogCapture.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;
using namespace std::literals;

TEST(Log, EachConvenienceWritesItsKindWithACallerTrace) {
    LogCapture log;
    Debug::Log("info");
    Debug::LogWarning("warn");
    Debug::LogError("err");
    Debug::LogException("exc");
    Debug::LogAssertion("assert");
    ASSERT_EQ(log.lines().size(), 5u);
    // Listed in the order of the calls above, not by enum value, so entry i pairs with captured
    // line i.
    const LogType kinds[] = {LogType::Log, LogType::Warning, LogType::Error, LogType::Exception,
                             LogType::Assert};
    const char* texts[] = {"info", "warn", "err", "exc", "assert"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(log.lines()[i].type, kinds[i]);
        EXPECT_EQ(log.lines()[i].text, texts[i]);
        // The trace must name this file, which shows that it starts from the caller and not only
        // from inside the log.
        EXPECT_NE(log.lines()[i].stackTrace.find("LogTest.cpp:"), std::string::npos)
            << log.lines()[i].stackTrace;
    }
    // Pins the numeric values, so reordering the enumerators fails here even though the
    // comparisons by name above would still pass.
    EXPECT_EQ(static_cast<int>(LogType::Error), 0);
    EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
    EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
    EXPECT_EQ(static_cast<int>(LogType::Log), 3);
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Log, SinkPrintsKindAndTextAndCanBeTurnedOff) {
    std::vector<std::string> printed;
    Log::SetSink([&](const std::string& text, const std::string&, LogType type) {
        printed.push_back(std::string(LogTypeName(type)) + ": " + text);
    });
    Debug::LogWarning("low fuel");
    // An empty function turns printing off. The exact comparison below then proves both the "Kind:
    // text" form and that "unseen" was not printed.
    Log::SetSink({});
    Debug::Log("unseen");
    EXPECT_EQ(printed, std::vector<std::string>{"Warning: low fuel"});

    testing::internal::CaptureStderr();
    Log::SetSink(Log::StderrSink());
    Debug::LogError("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: to stderr\n");
}

TEST(Log, SubscribersSeeLinesInOrderIncludingOnesWrittenByASubscriber) {
    LogCapture log;
    int owner = 0;
    // "echo" is written while "first" is still being delivered. It has to come after "first" and
    // before "second", and "third", written after the removal, gets no echo.
    Log::onMessage.Add(&owner, [](const std::string& text, const std::string&, LogType) {
        if (text == "first") Debug::Log("echo");
    });
    Debug::Log("first");
    Debug::Log("second");
    Log::onMessage.Remove(&owner);
    Debug::Log("third");
    std::vector<std::string> texts;
    for (const auto& l : log.lines()) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "echo", "second", "third"}));
}

TEST(Log, ReusedBuffersCarryEachLineExactly) {
    LogCapture log;
    int owner = 0;
    // Nested lines queue behind the one being delivered, longer and shorter than it.
    Log::onMessage.Add(&owner, [](const std::string& text, const std::string&, LogType) {
        // One outer call yields three lines: the long text, then "short" written during its
        // delivery, then 300 x's written during the delivery of "short". The empty line makes
        // four. Lengths that shrink, grow and drop to zero would expose text or a trace left over
        // from an earlier line.
        if (text == "a line long enough to live on the heap")
            Log::Write(LogType::Warning, "short", "t"sv);
        if (text == "short") Log::Write(LogType::Error, std::string(300, 'x'), ""sv);
    });
    Log::Write(LogType::Log, "a line long enough to live on the heap",
               "a trace just as long, too"sv);
    Log::Write(LogType::Log, "", ""sv);
    Log::onMessage.Remove(&owner);
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0].stackTrace, "a trace just as long, too"sv);
    EXPECT_EQ(log.lines()[1].text, "short");
    EXPECT_EQ(log.lines()[1].stackTrace, "t");
    EXPECT_EQ(log.lines()[1].type, LogType::Warning);
    EXPECT_EQ(log.lines()[2].text, std::string(300, 'x'));
    EXPECT_EQ(log.lines()[2].stackTrace, "");
    EXPECT_EQ(log.lines()[3].text, "");
}

TEST(Log, AThrowingSubscriberLosesNoLaterLine) {
    LogCapture log;
    int owner = 0;
    Log::onMessage.Add(&owner, [](const std::string& text, const std::string&, LogType) {
        if (text == "boom") {
            // The nested line is written before the throw, so it is pending when the exception
            // leaves. The exception must reach the caller of Debug::Log, and the pending line must
            // still turn up ahead of "after".
            Debug::Log("queued behind boom");
            throw std::runtime_error("subscriber failed");
        }
    });
    EXPECT_THROW(Debug::Log("boom"), std::runtime_error);
    Log::onMessage.Remove(&owner);
    Debug::Log("after");
    std::vector<std::string> texts;
    for (const auto& l : log.lines()) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"boom", "queued behind boom", "after"}));
}

TEST(Log, ASinkMayReplaceItselfWhilePrinting) {
    std::vector<std::string> printed;
    Log::SetSink([&printed](const std::string& text, const std::string&, LogType) {
        // The replacement takes effect from the next line: "once" is still printed by the running
        // sink, while "silenced" finds no sink.
        Log::SetSink({});
        printed.push_back(text);  // still alive: the log holds it until it returns
    });
    Debug::Log("once");
    Debug::Log("silenced");
    EXPECT_EQ(printed, std::vector<std::string>{"once"});
}

TEST(Log, CaptureRestoresTheSinkItSilenced) {
    std::vector<std::string> printed;
    Log::SetSink(
        [&](const std::string& text, const std::string&, LogType) { printed.push_back(text); });
    {
        // The capture's lifetime bounds the silence. "quiet" is recorded but not printed, and when
        // the scope ends the earlier sink is back in time for "loud".
        LogCapture log;
        Debug::Log("quiet");
        EXPECT_TRUE(log.Has(LogType::Log, "quiet"));
    }
    Debug::Log("loud");
    EXPECT_EQ(printed, std::vector<std::string>{"loud"});
}

}  // namespace
}  // namespace Quarn::Engine
