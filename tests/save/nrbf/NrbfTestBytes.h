/*
 * Each appender adds to the end of one vector and returns the same object, so a chained expression
 * lists a stream's bytes in the order they are written.
 */
#pragma once
// Builds record streams byte by byte for the codec tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Quarn::Serialization::Nrbf::Testing {

struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes& U8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& U8s(std::initializer_list<std::uint8_t> vs) {
        data.insert(data.end(), vs.begin(), vs.end());
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        // The four bytes are copied in the host's own order.
        std::uint8_t b[4];
        std::memcpy(b, &v, 4);
        data.insert(data.end(), b, b + 4);
        return *this;
    }
    Bytes& Str(std::string_view s) {
        // Seven bits go out per byte, lowest first, and the high bit says more follow: 300 gives
        // AC 02. The loop body runs before its test, so an empty text still writes one zero byte.
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            data.push_back(b);
        } while (n);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // Header naming root id 1.
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
};

}  // namespace Quarn::Serialization::Nrbf::Testing
