#pragma once
// Reads a record stream into the generic object graph. The input is untrusted: every length is
// checked against what remains, nesting is bounded, and any fault is an NrbfError naming the
// byte offset. Nothing is allocated beyond what the input can pay for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "save/nrbf/Model.h"

namespace Quarn::Serialization::Nrbf {

struct ReadOptions {
    // Records nested inside one another (inline class records, arrays of arrays).
    std::size_t maxDepth = 64;
    // Array elements that null runs (ObjectNullMultiple, ObjectNullMultiple256) may create
    // in one stream: they cost a few bytes each in the input but a slot each in memory.
    std::size_t maxNullRunElements = std::size_t{1} << 20;
};

// The root object of the stream (the object whose id the header names). Throws NrbfError when
// the stream is malformed, truncated, has bytes after MessageEnd, holds a method call or
// return, or its object graph has a cycle (the graph is a tree of shared nodes, so a cycle
// could not be freed).
Value Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace Quarn::Serialization::Nrbf
