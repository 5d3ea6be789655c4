#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Log.h"
#include "support/LogCapture.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;

TEST(Log, EachConvenienceWritesItsKindWithACallerTrace) {
    LogCapture log;
    Debug::Log("info");
    Debug::LogWarning("warn");
    Debug::LogError("err");
    Debug::LogException("exc");
    Debug::LogAssertion("assert");
    ASSERT_EQ(log.lines().size(), 5u);
    const LogType kinds[] = {LogType::Log, LogType::Warning, LogType::Error, LogType::Exception,
                             LogType::Assert};
    const char* texts[] = {"info", "warn", "err", "exc", "assert"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(log.lines()[i].type, kinds[i]);
        EXPECT_EQ(log.lines()[i].text, texts[i]);
        EXPECT_NE(log.lines()[i].stackTrace.find("LogTest.cpp:"), std::string::npos)
            << log.lines()[i].stackTrace;
    }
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

TEST(Log, CaptureRestoresTheSinkItSilenced) {
    std::vector<std::string> printed;
    Log::SetSink(
        [&](const std::string& text, const std::string&, LogType) { printed.push_back(text); });
    {
        LogCapture log;
        Debug::Log("quiet");
        EXPECT_TRUE(log.Has(LogType::Log, "quiet"));
    }
    Debug::Log("loud");
    EXPECT_EQ(printed, std::vector<std::string>{"loud"});
}

}  // namespace
}  // namespace Quarn::Engine
