/*
 * Points storage at a temporary folder, then lets a test plant raw bytes as a file or as a
 * preference and check the bytes and log lines that result.
 */
#pragma once
// A data folder of its own for each test, with the log captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "save/Base64.h"
#include "save/StPlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Save::Testing {

using Bytes = std::vector<std::uint8_t>;

class SaveTest : public testing::Test {
protected:
    // The folder is set before the reload, so preferences are read again with it in place. A
    // derived `SetUp` must call this one.
    void SetUp() override {
        Engine::Storage::SetDataDir(dir.path());
        Engine::PlayerPrefs::Reload();
    }

    std::filesystem::path FileOf(const std::string& key) const { return dir / (key + ".dat"); }
    // A failed assertion leaves only this helper; the calling test runs on.
    void WriteFile(const std::string& key, const Bytes& bytes) const {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(FileOf(key), bytes));
    }
    // A missing file and an empty one both give no bytes.
    Bytes ReadFile(const std::string& key) const {
        return Engine::FileSystem::ReadFile(FileOf(key)).value_or(Bytes{});
    }
    static void WritePreference(const std::string& key, const Bytes& bytes) {
        Engine::PlayerPrefs::SetString(key, Base64::Encode(bytes));
    }
    int Warnings() const { return log.Count(Engine::LogType::Warning); }
    // Matches the whole line, not a part of it.
    bool Warned(std::string_view text) const { return log.Has(Engine::LogType::Warning, text); }
    bool Logged(std::string_view text) const { return log.Has(Engine::LogType::Log, text); }

    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
};

}  // namespace Quarn::Save::Testing
