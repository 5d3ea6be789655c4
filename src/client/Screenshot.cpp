/*
 * Names screenshots by their local time and writes each into a new file of its own. SaveScreenshot
 * makes the folder, takes the base name from ScreenshotName and tries it with rising suffixes
 * until a file can be made new; the code of a failed write decides between the next name and
 * giving up.
 */
#include "client/Screenshot.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace Quarn::Client {
using namespace Engine;

std::string ScreenshotName(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // The milliseconds past the whole second, also for a time before 1970.
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                      when - std::chrono::system_clock::from_time_t(seconds))
                      .count();
    // A time before 1970 may be cut towards zero and leave a negative rest: a quarter second
    // before 1970 gives -250, held at 0 so that the name keeps three digits.
    millis = millis < 0 ? 0 : millis > 999 ? 999 : millis;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64] = {};
    std::snprintf(name, sizeof name, "tarnwick-%s-%03d", stamp, static_cast<int>(millis));
    return name;
}

std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& folder,
                                                    std::span<const std::uint8_t> png,
                                                    std::chrono::system_clock::time_point when,
                                                    std::string* error) {
    FileSystem::FileError failure;
    if (!FileSystem::CreateDirectories(folder, &failure)) {
        if (error) *error = "cannot create the folder " + folder.string() + ": " + failure.cause;
        return std::nullopt;
    }
    const std::string base = ScreenshotName(when);
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    constexpr int kMostTries = 1000;
    // The first try has no suffix, the second ends in "-2" and the last in "-1000".
    for (int n = 1; n <= kMostTries; ++n) {
        const std::filesystem::path path =
            folder / (base + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png");
        // Made new or not at all, so that two screenshots never share a file.
        if (FileSystem::WriteNewFile(path, bytes, &failure)) return path;
        // Only a taken name is worth another try; a full disk would fail under the next name too.
        if (failure.code != std::errc::file_exists) {
            if (error)
                *error = "cannot write the screenshot " + path.string() + ": " + failure.cause;
            return std::nullopt;
        }
    }
    if (error)
        *error = "cannot write the screenshot " + (folder / base).string() +
                 "-*.png: " + std::to_string(kMostTries) + " names of that time are taken";
    return std::nullopt;
}

}  // namespace Quarn::Client
