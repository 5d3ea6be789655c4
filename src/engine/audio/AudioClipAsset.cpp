/*
 * Turns the bytes of a sound file into an AudioClip of interleaved float samples. LoadAudioClip
 * reads the content file, picks the Ogg Vorbis or the WAV decoder by the extension and goes
 * through one cache; scene fields reach it through the codec at the end. Both decoders work on
 * bytes already in memory and return null with a reason on bad input, which the loader turns into
 * a SceneError. Ogg data passes a check of its pages before the Vorbis library opens it, while WAV
 * chunks are parsed here directly.
 */
#include "engine/audio/AudioClipAsset.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/platform/FileLimits.h"
#include "engine/platform/Log.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {
namespace {

// The caller makes sure that four bytes exist at `at`. Each byte is widened before its shift,
// since a top byte of 0x80 or more shifted by 24 as an int would run into the sign. Example: 44 AC
// 00 00 gives 0xAC44 = 44100.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Compares exactly four bytes, so a tag is four characters long (hence the space in "fmt ") and
// the caller has checked that four bytes are there.
bool Is(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// One sample in -1..1 from its little-endian bytes.
float Sample(std::span<const std::uint8_t> b, std::size_t at, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives 127/128.
            return (static_cast<float>(b[at]) - 128) / 128;
        case 16:
            // The cast to a signed type restores the sign: 0x8000 becomes -32768 and so -1, while
            // 0x7FFF stays just below 1.
            return static_cast<float>(static_cast<std::int16_t>(Read16(b, at))) / 32768;
        case 24: {
            std::int32_t v = b[at] | b[at + 1] << 8 | b[at + 2] << 16;
            // Bit 23 is the sign of a 24-bit sample, which the wider integer does not know of: FF
            // FF FF reads as 16777215, and taking off 16777216 makes it -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608;
        }
        default:
            break;
    }
    const std::uint32_t raw = Read32(b, at);
    if (isFloat) {
        float v = 0;
        // Copies the bit pattern rather than converting the number. The value may lie outside
        // -1..1; the clip's SetData clamps it.
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
}

// The Ogg pages of a file, checked whole: each page complete and its checksum right, one
// stream from its first page to its last. The decoder skips a damaged page and reads on, so a
// cut or corrupted file is caught here, before the decoder sees any of it. Empty when they hold,
// else why not.
std::string CheckOggPages(std::span<const std::uint8_t> b) {
    // The CRC table, built on the first call: the top bit goes first, and each entry is what one
    // leading byte does to the remainder. Entry 1 is shifted seven times to 0x80000000, and the
    // eighth step leaves the polynomial itself.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    // The fixed part of a page header. Its last byte, at 26, counts the entries of the segment
    // table that follows.
    constexpr std::size_t kHeader = 27;
    std::uint8_t flags = 0;
    std::size_t page = 0;
    for (std::size_t at = 0; at < b.size(); ++page) {
        const std::string which = "page " + std::to_string(page + 1);
        // `at` is below the size here, so the subtraction cannot wrap. This must come before the
        // reads of header bytes up to offset 26.
        if (b.size() - at < kHeader) return which + " runs past the end of the file";
        if (!Is(b, at, "OggS") || b[at + 4] != 0) return which + " is not an Ogg page";
        const std::size_t segments = b[at + 26];
        if (b.size() - at < kHeader + segments) return which + " runs past the end of the file";
        std::size_t length = kHeader + segments;
        // The page's body is as long as its segment sizes together: segments of 255, 255 and 10
        // make a page of 27 + 3 + 520 = 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) length += b[at + kHeader + i];
        if (b.size() - at < length) return which + " runs past the end of the file";
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // The checksum is computed with its own four bytes as zero.
            const std::uint8_t byte = i >= 22 && i < 26 ? 0 : b[at + i];
            crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
        }
        if (crc != Read32(b, at + 22)) return which + " is damaged (its checksum does not match)";
        flags = b[at + 5];
        // Flag 0x02 marks the beginning of a stream, so it must be set on the first page and on no
        // later one.
        if ((page == 0) != ((flags & 0x02) != 0))
            return page == 0 ? "the stream does not begin on the first page"
                             : "the file holds more than one stream";
        // Bytes 14 to 17 hold the stream's serial number. Comparing it with the first page's
        // catches a foreign page that carries no beginning flag.
        if (page > 0 && Read32(b, at + 14) != Read32(b, 14))
            return "the file holds more than one stream";
        if ((flags & 0x04) && at + length != b.size())
            return "there is more after the stream's last page";
        at += length;
    }
    if (page == 0) return "not an Ogg file";
    // `flags` still holds the last page's value: without the end flag 0x04 the file was cut at a
    // page boundary, which no checksum reveals.
    if (!(flags & 0x04)) return "the file ends before the stream's last page";
    return {};
}

// The file's bytes as the decoder's data source: read, seek and tell within memory.
struct MemorySource {
    // A view, not a copy: the caller's bytes must outlive the decoder. `at` stays within
    // 0..bytes.size().
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    // Follows fread: only whole items are copied and their number is returned, 0 at the end. With
    // 10 bytes left, a request for 5 items of 4 bytes copies 8 bytes and returns 2.
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* self) {
        auto& m = *static_cast<MemorySource*>(self);
        if (size == 0) return 0;
        const std::size_t n = std::min(count, (m.bytes.size() - m.at) / size);
        std::memcpy(to, m.bytes.data() + m.at, n * size);
        m.at += n * size;
        return n;
    }
    // Follows fseek: a refused move returns -1 and leaves the position as it was. In 100 bytes,
    // -30 from the end gives 70; the end itself is allowed.
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto& m = *static_cast<MemorySource*>(self);
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<ogg_int64_t>(m.at);
        else if (whence == SEEK_END)
            base = static_cast<ogg_int64_t>(m.bytes.size());
        else if (whence != SEEK_SET)
            return -1;
        // Both fit: the file is at most the limit of a sound file.
        if (offset < -base || offset > static_cast<ogg_int64_t>(m.bytes.size()) - base) return -1;
        m.at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemorySource*>(self)->at); }
};

// An open decoder, cleared on every way out: the library frees what it holds only in ov_clear,
// which is safe on a file whose opening failed (the library zeroes it then).
class VorbisFile {
public:
    VorbisFile() = default;
    // Not copyable, because two copies would each clear the same decoder state.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile() { ov_clear(&file_); }

    // 0 or the library's error code.
    int Open(MemorySource& source) {
        // No close callback: the memory belongs to the caller, so ov_clear has nothing to close.
        const ov_callbacks callbacks{MemorySource::Read, MemorySource::Seek, nullptr,
                                     MemorySource::Tell};
        // The library keeps the pointer to `source` for later reads, so the source must stay in
        // place until this object is gone.
        return ov_open_callbacks(&source, &file_, nullptr, 0, callbacks);
    }
    OggVorbis_File* operator->() { return &file_; }
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
};

}  // namespace

// Returns null on failure and writes the reason to `error`, which may itself be null.
std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error) {
    auto fail = [error](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() < 4 || !Is(bytes, 0, "OggS")) return fail("not an Ogg file");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("too large");
    if (std::string why = CheckOggPages(bytes); !why.empty()) return fail(why);
    // Declared before the decoder so that it is destroyed after it.
    MemorySource source{bytes};
    VorbisFile vorbis;
    if (const int code = vorbis.Open(source); code != 0)
        return fail("not an Ogg Vorbis stream, or its headers are damaged (decoder error " +
                    std::to_string(code) + ")");
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    if (!info) return fail("not an Ogg Vorbis stream, or its headers are damaged");
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels, not 1..8");
    if (rate < 1 || rate > 192000)
        return fail("a rate of " + std::to_string(rate) + ", not 1..192000");
    std::vector<float> samples;
    // The length the last page claims, trusted only as far as a clip may be long.
    if (const ogg_int64_t claimed = ov_pcm_total(vorbis.get(), -1);
        claimed > 0 && static_cast<std::uint64_t>(claimed) <=
                           kMaxDecodedSamples / static_cast<std::size_t>(channels))
        samples.reserve(static_cast<std::size_t>(claimed) * static_cast<std::size_t>(channels));
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        // `got` counts samples per channel, at most 1024. The library owns the buffers behind
        // `pcm`, which hold only until the next read.
        const long got = ov_read_float(vorbis.get(), &pcm, 1024, &link);
        if (got == 0) break;
        // A negative count reports a gap or corrupt data; a link other than 0 would be a further
        // chained stream, whose rate and channels could differ.
        if (got < 0 || link != 0) return fail("the Vorbis data is damaged");
        const std::size_t frames = static_cast<std::size_t>(got);
        const auto width = static_cast<std::size_t>(channels);
        // Checked before the vector grows, so the limit holds whatever length the stream claimed.
        if (samples.size() + frames * width > kMaxDecodedSamples)
            return fail("longer than a clip may be");
        const std::size_t start = samples.size();
        samples.resize(start + frames * width);
        for (std::size_t c = 0; c < width; ++c) {
            const float* from = pcm[c];
            // The decoder delivers one array per channel, the clip wants them interleaved: in
            // stereo with start 2048, sample 3 of channel 1 lands at 2048 + 3 * 2 + 1 = 2055.
            for (std::size_t i = 0; i < frames; ++i) samples[start + i * width + c] = from[i];
        }
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return fail("no samples");
    auto clip = AudioClip::Create(std::move(name), static_cast<int>(frames), channels,
                                  static_cast<int>(rate));
    clip->SetData(samples, 0);
    return clip;
}

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string* error) {
    auto fail = [error](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() < 12 || !Is(bytes, 0, "RIFF") || !Is(bytes, 8, "WAVE"))
        return fail("not a WAV file");
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool hasFormat = false, hasData = false;
    // Walks the chunks, each an 8-byte header and a body, in whatever order they come. Unknown
    // chunks are skipped, and fewer than 8 bytes left over end the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Read32(bytes, at + 4);
        if (size > bytes.size() - at - 8) return fail("a chunk runs past the end of the file");
        const std::span<const std::uint8_t> body = bytes.subspan(at + 8, size);
        if (Is(bytes, at, "fmt ")) {
            if (size < 16) return fail("the format chunk is too short");
            format = Read16(body, 0);
            channels = Read16(body, 2);
            rate = Read32(body, 4);
            blockAlign = Read16(body, 12);
            bits = Read16(body, 14);
            // The extensible format names the plain one in its sub-format's first two bytes.
            if (format == 0xFFFE) {
                if (size < 26) return fail("the extensible format chunk is too short");
                format = Read16(body, 24);
            }
            hasFormat = true;
        } else if (Is(bytes, at, "data")) {
            data = body;
            hasData = true;
        }
        // A body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!hasFormat) return fail("no format chunk");
    if (!hasData) return fail("no data chunk");
    const bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        return fail("format " + std::to_string(format) + " is not PCM or float");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(std::to_string(bits) + "-bit samples are not read");
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels, not 1..8");
    if (rate < 1 || rate > 192000)
        return fail("a rate of " + std::to_string(rate) + ", not 1..192000");
    // Samples must be packed without gaps, as the loop below steps through them evenly: 16-bit
    // stereo needs 2 * 16 / 8 = 4. It also keeps the division below from meeting a zero, since
    // channels and bits are both above 0 by now.
    if (blockAlign != channels * bits / 8) return fail("the block size does not match the samples");
    // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(blockAlign);
    if (frames == 0) return fail("no samples");
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("too many samples");
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    const std::size_t step = static_cast<std::size_t>(bits / 8);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = Sample(data, i * step, bits, isFloat);
    // Create cannot fail here: every value it checks was checked above.
    auto clip = AudioClip::Create(std::move(name), static_cast<int>(frames), channels,
                                  static_cast<int>(rate));
    clip->SetData(samples, 0);
    return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view contentPath) {
    static AssetCache<AudioClip> clips;
    return clips.Get(contentPath, [&](std::string_view) {
        const std::vector<std::uint8_t> bytes =
            Content::ReadBytes(contentPath, FileLimits::kSoundFile);
        const std::filesystem::path path(contentPath);
        std::string why;
        // The extension alone picks the decoder, and each decoder checks its own signature, so a
        // misnamed file fails with a reason.
        auto clip = path.extension() == ".ogg" ? DecodeOggVorbis(bytes, path.stem().string(), &why)
                                               : DecodeWav(bytes, path.stem().string(), &why);
        // Throwing here means that the cache is never handed a null clip.
        if (!clip) throw SceneError(std::string(contentPath), 0, "", "", "", why);
        return clip;
    });
}

void FieldCodec<std::shared_ptr<AudioClip>>::Load(std::shared_ptr<AudioClip>& out,
                                                  const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "sound", [](std::string_view path) { return LoadAudioClip(path); });
}

}  // namespace Quarn::Engine
