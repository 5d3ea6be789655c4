#pragma once
// The screenshots that F12 takes: each into a file of its own in the data folder's
// "screenshots", named by the local time to the millisecond ("tarnwick-20270105-013005-123.png"),
// with "-2", "-3", ... where that name is taken already. An existing file is never replaced.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace Quarn::Client {

// The name of a screenshot taken at that time, without the suffix of a taken name.
std::string ScreenshotName(std::chrono::system_clock::time_point when);

// Writes the picture (PNG bytes) into the folder, which is made when missing, under the first
// free name for that time; the path written. On failure nothing, and *error says why with the
// path that failed ("cannot create the folder /x/screenshots: Not a directory").
std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& folder,
                                                    std::span<const std::uint8_t> png,
                                                    std::chrono::system_clock::time_point when,
                                                    std::string* error);

}  // namespace Quarn::Client
