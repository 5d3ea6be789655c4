/*
 * Converts save records to JSON and back for the command line. RunSaveTool picks the command, and
 * Dump and Pack each read their whole input, convert it in memory and write only when the
 * conversion has succeeded, so broken input leaves no partial output. The helpers pass the cause
 * of a failure back as text, and the commands turn it into one message on err and status 1.
 */
#include "app/SaveTool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "engine/platform/FileSystem.h"
#include "save/StreamJson.h"
#include "save/nrbf/Reader.h"
#include "save/nrbf/Writer.h"

namespace Quarn::App {

namespace {

namespace Nrbf = Serialization::Nrbf;

constexpr const char* kUsage =
    "usage: tarnwick save dump FILE             prints the record stream in FILE as JSON\n"
    "                                           (FILE - reads standard input)\n"
    "       tarnwick save pack FILE.json OUT.dat  writes the stream the JSON describes\n"
    "       tarnwick save --help                prints this usage\n";

std::string Cause(int error) {
    // A stream can fail without setting errno; the 0 that WriteAll stores beforehand then becomes
    // "unknown error" instead of the text of some earlier fault.
    return error ? std::strerror(error) : "unknown error";
}

// All of a file, or of standard input for "-", read to its end: a pipe has no size to ask for.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::string& cause) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        cause = Cause(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
        } else if (n == 0) {
            // A read of 0 bytes is the end of the input; a short read is not, and the loop goes
            // on.
            break;
        } else if (errno != EINTR) {
            // Reached for real errors only, as a read interrupted by a signal (EINTR) is tried
            // again. The cause is taken before the close, which may change errno.
            cause = Cause(errno);
            if (!standardInput) ::close(fd);
            return std::nullopt;
        }
    }
    if (!standardInput) ::close(fd);
    return bytes;
}

// Writes the text and makes sure it got there: on a full disk the fault shows at the flush,
// or only at the close, never in the write itself.
bool WriteAll(std::ostream& out, const std::string& text, std::string& cause) {
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        cause = Cause(errno);
        return false;
    }
    // Compared by address, so a caller's own stream is flushed but stays open.
    if (&out == &std::cout) {
        // Nothing is written to standard output after the dump, so it is closed here, where
        // a fault can still be reported.
        if (std::fflush(stdout) != 0 || ::close(STDOUT_FILENO) != 0) {
            cause = Cause(errno);
            return false;
        }
    }
    return true;
}

std::string Describe(const std::string& path) {
    return path == "-" ? std::string("standard input") : path;
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string cause;
    const auto bytes = ReadAll(path, cause);
    if (!bytes) {
        err << "save dump: cannot read " << Describe(path) << ": " << cause << "\n";
        return 1;
    }
    std::string text;
    try {
        // The full text is built before any of it is printed. The newline is added because dump
        // ends without one.
        text = Serialization::SaveStreamToJson(Nrbf::Read(*bytes)).dump(2) + "\n";
    } catch (const Nrbf::NrbfLimitError& e) {
        // Stands before the general handler so that input which is merely too large is not
        // reported as malformed.
        err << "save dump: " << Describe(path) << " exceeds a limit of the reader (" << e.Limit()
            << "): " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "save dump: " << Describe(path) << " is not a valid record stream: " << e.what()
            << "\n";
        return 1;
    }
    if (!WriteAll(out, text, cause)) {
        err << "save dump: cannot write the JSON: " << cause << "\n";
        return 1;
    }
    return 0;
}

int Pack(const std::string& path, const std::string& target, std::ostream& err) {
    std::string cause;
    // "-" works here as well, so JSON can be piped in from a dump.
    const auto input = ReadAll(path, cause);
    if (!input) {
        err << "save pack: cannot read " << Describe(path) << ": " << cause << "\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The ordered form keeps the members in the order of the text, where the plain json type
        // would sort them by name.
        const auto document = nlohmann::ordered_json::parse(input->begin(), input->end());
        bytes = Nrbf::Write(Serialization::SaveStreamFromJson(document));
    } catch (const Nrbf::NrbfLimitError& e) {
        err << "save pack: " << Describe(path) << " exceeds a limit of the packer (" << e.Limit()
            << "): " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "save pack: " << Describe(path) << " does not describe a record stream: " << e.what()
            << "\n";
        return 1;
    }
    // The bytes are complete by now, and the atomic write leaves an existing target as it was if
    // it fails.
    if (!Engine::FileSystem::WriteFileAtomic(target, bytes)) {
        err << "save pack: cannot write " << target << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help wins wherever it stands, so "dump --help" prints the usage instead of opening a file of
    // that name.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        out << kUsage;
        out.flush();
        return out ? 0 : 1;
    }
    // The word counts must match exactly; a missing or extra word falls through to the usage on
    // err and status 2.
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2], err);
    err << kUsage;
    return 2;
}

}  // namespace Quarn::App
