// The direct path for flat records against the generic codec: whenever the direct reader
// accepts bytes, the generic reader reads them too, as the same record with the same values.
// Run over many inputs in one process, this also checks the direct reader's kept member table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "save/FlatStream.h"
#include "save/nrbf/Reader.h"
#include "save/nrbf/Writer.h"

using namespace Quarn::Serialization::Nrbf;
namespace FlatStream = Quarn::Serialization::Generic::FlatStream;
using Quarn::Serialization::Generic::ValueList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ValueList direct;
    if (!FlatStream::Read(bytes, direct)) return 0;
    Value root;
    try {
        root = Read(bytes);
    } catch (const NrbfError&) {
        std::abort();  // the direct reader accepted what the codec refuses
    }
    const auto* object = std::get_if<ClassPtr>(&root);
    if (!object || !*object || !(*object)->libraryName) std::abort();
    ClassObject& record = **object;
    if (record.className != direct.ClassName() || record.members.size() != direct.Size())
        std::abort();
    for (std::size_t i = 0; i < direct.Size(); ++i) {
        if (record.members[i].name != direct.Entries()[i].name) std::abort();
        // An absent value reads the same whatever type its member declares.
        if (IsNull(record.members[i].value)) record.members[i].type = TypeInfo::Object();
    }
    // Same values: the direct list written again gives the codec's own bytes for the graph.
    std::vector<std::uint8_t> canonical;
    if (!FlatStream::Write(direct, *record.libraryName, canonical)) std::abort();
    if (canonical != Write(root)) std::abort();
    return 0;
}
