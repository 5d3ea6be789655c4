// Reads any bytes as a record stream; what reads must write, and what is written must read
// back into the same stream again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "save/nrbf/Reader.h"
#include "save/nrbf/Writer.h"

using namespace Quarn::Serialization::Nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value root;
    try {
        root = Read(std::span(data, size));
    } catch (const NrbfError&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    try {
        written = Write(root);
    } catch (const NrbfError&) {
        // A graph the writer refuses must be one the reader could not have given: a root that
        // is not an object, array or text.
        if (std::holds_alternative<ClassPtr>(root) || std::holds_alternative<ArrayPtr>(root) ||
            std::holds_alternative<std::string>(root))
            std::abort();
        return 0;
    }
    // The writer's output is canonical: reading and writing it again changes nothing.
    const Value again = Read(written);
    if (Write(again) != written) std::abort();
    return 0;
}
