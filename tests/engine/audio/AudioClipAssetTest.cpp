// WAV and Ogg Vorbis files of the content folder as clips, and the faults that refuse one.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Low byte first, as WAV stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAV file of the given format around the sample bytes, with an odd-sized chunk before
// the data to show that padding is kept to.
std::vector<std::uint8_t> Wav(int format, int channels, std::uint32_t rate, int bits,
                              const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // readers do not rely on it
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // The format chunk's body is the 16 bytes written by the next six lines; with the 12 bytes of
    // file header and its own 8, it ends at byte 36, where one refusal case cuts the file.
    Put32(b, 16);
    Put16(b, static_cast<unsigned>(format));
    Put16(b, static_cast<unsigned>(channels));
    Put32(b, rate);
    // Bytes a second, then bytes a frame: stereo 16-bit at 22050 gives 88200 and 4.
    Put32(b, rate * static_cast<std::uint32_t>(channels * bits / 8));
    Put16(b, static_cast<unsigned>(channels * bits / 8));
    Put16(b, static_cast<unsigned>(bits));
    PutTag(b, "LIST");
    // The size says 3 while four bytes follow, because the pad byte that brings a chunk to an even
    // length is not counted in it. A reader that ignored the pad would look for the "data" tag one
    // byte early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// samples() counts frames per channel, so the buffer needs that times the channel count. The
// floats come back interleaved.
std::vector<float> All(const AudioClip& clip) {
    std::vector<float> out(static_cast<std::size_t>(clip.samples() * clip.channels()));
    clip.GetData(out, 0);
    return out;
}

TEST(AudioClipAsset, DecodesEverySampleFormat) {
    std::string why;
    // Little-endian pairs over 32768: 00 40 is 16384 and gives 0.5, 00 80 is -32768 and gives -1,
    // FF 7F is 32767. Four values in two channels make two frames.
    auto pcm16 =
        DecodeWav(Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0, 0}), "Stereo", &why);
    ASSERT_TRUE(pcm16) << why;
    EXPECT_EQ(pcm16->channels(), 2);
    EXPECT_EQ(pcm16->samples(), 2);
    EXPECT_EQ(pcm16->frequency(), 22050);
    EXPECT_EQ(All(*pcm16), (std::vector<float>{0.5f, -1, 32767.0f / 32768, 0}));

    // Eight-bit WAV samples are unsigned around 128, so 0 is the lowest value and 192 gives 64 /
    // 128 = 0.5.
    auto pcm8 = DecodeWav(Wav(1, 1, 8000, 8, {128, 0, 192}), "Mono", &why);
    ASSERT_TRUE(pcm8) << why;
    EXPECT_EQ(All(*pcm8), (std::vector<float>{0, -1, 0.5f}));

    // The third byte holds the sign: 00 00 C0 is -4194304, and over 8388608 that is -0.5.
    auto pcm24 = DecodeWav(Wav(1, 1, 48000, 24, {0, 0, 0xC0, 0, 0, 0x40}), "Deep", &why);
    ASSERT_TRUE(pcm24) << why;
    EXPECT_EQ(All(*pcm24), (std::vector<float>{-0.5f, 0.5f}));

    std::vector<std::uint8_t> floats(8);
    const float values[] = {0.25f, -2};
    std::memcpy(floats.data(), values, 8);
    // Format 3 is floating point. Such samples can lie outside -1..1 in the file, which the
    // integer formats cannot, so -2 tests the clamp.
    auto f32 = DecodeWav(Wav(3, 1, 44100, 32, floats), "Float", &why);
    ASSERT_TRUE(f32) << why;
    EXPECT_EQ(All(*f32), (std::vector<float>{0.25f, -1}));  // clamped into -1..1
}

TEST(AudioClipAsset, RefusesBrokenFilesWithTheReason) {
    const std::vector<std::uint8_t> two{0, 0, 0, 0};
    auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    // Each text is the whole message expected. Of the two cut files, one loses its last byte, so
    // the data chunk claims four bytes where three are left; the other stops at byte 36, right
    // after the format chunk, and has no data chunk at all.
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a WAV file"},
        {cut(Wav(1, 1, 8000, 16, two), Wav(1, 1, 8000, 16, two).size() - 1),
         "a chunk runs past the end of the file"},
        {cut(Wav(1, 1, 8000, 16, two), 36), "no data chunk"},
        {Wav(2, 1, 8000, 16, two), "format 2 is not PCM or float"},
        {Wav(3, 1, 8000, 16, two), "16-bit samples are not read"},
        {Wav(1, 1, 8000, 12, two), "12-bit samples are not read"},
        {Wav(1, 0, 8000, 16, two), "0 channels, not 1..8"},
        {Wav(1, 1, 0, 16, two), "a rate of 0, not 1..192000"},
        {Wav(1, 1, 8000, 16, {}), "no samples"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeWav(c.bytes, "Bad", &why));
        EXPECT_EQ(why, c.why);
    }
}

// Half a second of a 440 Hz tone at half level, mono at 22,050 a second (tools/sounds/tone_ogg.py).
std::vector<std::uint8_t> ToneOgg() {
    std::ifstream in(TARNWICK_SOURCE_DIR "/tests/engine/audio/data/Tone440.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where each Ogg page starts.
std::vector<std::size_t> Pages(const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> at;
    // Adding on the left, not subtracting from size(), keeps the bound right for a vector shorter
    // than four bytes, where the unsigned difference would wrap.
    for (std::size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], "OggS", 4) == 0) at.push_back(i);
    return at;
}

// Interleaved samples encoded as Ogg Vorbis, a page for each 1024 frames or so, with a fixed
// stream serial number.
std::vector<std::uint8_t> EncodeOgg(int channels, long rate, const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x54574B32);
    std::vector<std::uint8_t> out;
    ogg_page page;
    // The page's pointers lead into the stream's own memory, which the next call on it may
    // overwrite, so header and body are copied at once.
    auto put = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet headers[3];
    // A Vorbis stream must open with these three packets; flushing them before any sound starts
    // the audio on a new page, as the format asks.
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& h : headers) ogg_stream_packetin(&stream, &h);
    while (ogg_stream_flush(&stream, &page)) put();
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / width;
    for (std::size_t at = 0;;) {
        // 22050 frames go in as 21 pieces of 1024, one of 546, and then a piece of 0 that ends the
        // stream.
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        if (n > 0) {
            // The encoder wants one array per channel, so the interleaved input is split: frame at
            // + i of channel c is found at index (at + i) * width + c.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < width; ++c)
                    buffer[c][i] = samples[(at + i) * width + c];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0: the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
        }
        while (ogg_stream_flush(&stream, &page)) put();  // a page for each piece written
        // The exit comes after the drain, because declaring the end releases the last blocks and
        // their packets still have to reach a page.
        if (n == 0) break;
        at += n;
    }
    while (ogg_stream_flush(&stream, &page)) put();
    ogg_stream_clear(&stream);
    // Taken down in reverse order of setup: the block refers to the dsp state and that to info, so
    // info goes last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Each Ogg page's checksum written again, as a crafted file would have it.
void Reseal(std::vector<std::uint8_t>& b) {
    // A page needs its 27 fixed header bytes to be read. The loop then steps from page to page by
    // the computed length, so b must consist of whole pages with their segment tables intact.
    for (std::size_t at = 0; at + 27 <= b.size();) {
        const std::size_t segments = b[at + 26];
        std::size_t length = 27 + segments;
        // The table's entries add up to the body: two segments of 255 and 10 give 27 + 2 + 265 =
        // 294 bytes.
        for (std::size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // The checksum covers its own field, bytes 22 to 25, as zeros; with the old value left
            // in, the result would not match what a reader computes.
            crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : b[at + i]) << 24;
            for (int k = 0; k < 8; ++k)
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        for (int k = 0; k < 4; ++k)
            b[at + 22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
        at += length;
    }
}

TEST(AudioClipAsset, DecodesOggVorbis) {
    std::string why;
    auto clip = DecodeOggVorbis(ToneOgg(), "Tone", &why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 11025);
    const std::vector<float> s = All(*clip);
    int rising = 0;
    float peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // One rise through zero per cycle, so the count is the frequency times the length,
        // independent of level. The coding is lossy, hence the tolerances below.
        rising += s[i - 1] < 0 && s[i] >= 0;
        peak = std::max(peak, std::abs(s[i]));
    }
    EXPECT_NEAR(rising, 220, 2);  // 440 a second for half a second
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(AudioClipAsset, RefusesCutOrDamagedOggFiles) {
    const std::vector<std::uint8_t> whole = ToneOgg();
    const std::vector<std::size_t> pages = Pages(whole);
    ASSERT_GE(pages.size(), 3u);
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n));
    };
    auto flip = [&](std::size_t at) {
        std::vector<std::uint8_t> b = whole;
        b[at] ^= 0x10;
        return b;
    };
    const std::string last = std::to_string(pages.size());
    // Cutting at pages.back() leaves only whole pages, so what is missed there is the end mark;
    // cutting 10 bytes into page 2 stops within its header.
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string why;
    } cases[] = {
        {cut(whole.size() - 7), "page " + last + " runs past the end of the file"},
        {cut(pages.back()), "the file ends before the stream's last page"},
        {cut(pages[1] + 10), "page 2 runs past the end of the file"},
        {flip(whole.size() - 20), "page " + last + " is damaged (its checksum does not match)"},
        {flip(pages[1] + 40), "page 2 is damaged (its checksum does not match)"},
        {{'O', 'g', 'g'}, "not an Ogg file"},
        {Wav(1, 1, 8000, 16, {0, 0}), "not an Ogg file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeOggVorbis(c.bytes, "Bad", &why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

TEST(AudioClipAsset, DecodesEachChannelOfStereoOggInItsPlace) {
    // 440 Hz at half level on the left, 880 Hz at a quarter on the right, for half a second.
    constexpr int kRate = 44100;
    std::vector<float> tone;
    tone.reserve(kRate);
    for (int i = 0; i < kRate / 2; ++i) {
        const double t = static_cast<double>(i) / kRate;
        tone.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t)));
        tone.push_back(static_cast<float>(0.25 * std::sin(2 * M_PI * 880 * t)));
    }
    std::string why;
    auto clip = DecodeOggVorbis(EncodeOgg(2, kRate, tone), "Stereo", &why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_EQ(clip->samples(), kRate / 2);
    const std::vector<float> s = All(*clip);
    for (std::size_t c = 0; c < 2; ++c) {
        int rising = 0;
        float peak = 0;
        // Starts at the channel's second frame and steps over the other channel, so i - 2 is the
        // same channel's sample before. Swapped channels would give 440 rises on the left.
        for (std::size_t i = 2 + c; i < s.size(); i += 2) {
            rising += s[i - 2] < 0 && s[i] >= 0;
            peak = std::max(peak, std::abs(s[i]));
        }
        EXPECT_NEAR(rising, c == 0 ? 220 : 440, 2) << "channel " << c;
        EXPECT_NEAR(peak, c == 0 ? 0.5f : 0.25f, 0.03f) << "channel " << c;
    }
}

// Files whose every page and checksum hold, damaged within: the decoder's own checks refuse them.
TEST(AudioClipAsset, RefusesCraftedOggWhosePagesHold) {
    std::vector<float> tone(44100);  // two seconds of 440 Hz, mono: several pages of sound
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] =
            static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 22050));
    const std::vector<std::uint8_t> whole = EncodeOgg(1, 22050, tone);
    const std::vector<std::size_t> pages = Pages(whole);
    // pages[4] has to exist for the cut below, which removes the page from pages[3] up to it.
    ASSERT_GE(pages.size(), 5u);
    std::string why;
    // The untouched file must decode, so that each refusal below is due to its one change.
    ASSERT_TRUE(DecodeOggVorbis(whole, "Whole", &why)) << why;
    auto sealed = [](std::vector<std::uint8_t> b) {
        Reseal(b);
        return b;
    };
    auto poke = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = whole;
        b[at] = value;
        return sealed(b);
    };
    // A page taken out of the middle: the stream runs on with a hole in it.
    std::vector<std::uint8_t> holed(whole.begin(), whole.begin() + static_cast<long>(pages[3]));
    // No resealing is needed: the pages that remain are whole with their own checksums, and only
    // the gap in their sequence numbers shows the loss.
    holed.insert(holed.end(), whole.begin() + static_cast<long>(pages[4]), whole.end());
    // A page has 27 fixed bytes, then its segment table; one more skips the packet's type byte, so
    // id is the v of "vorbis". From there the version is at 6, the channel count at 10 and the
    // rate at 11 to 14. Writing 0x10 at 13 therefore adds 16 * 65536: 22050 + 1048576 = 1070626.
    const std::size_t id = pages[0] + 28 + whole[pages[0] + 26];  // the identification packet
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string why;
    } cases[] = {
        {poke(id, 'X'),
         "not an Ogg Vorbis stream, or its headers are damaged (decoder error -132)"},
        {poke(id + 10, 0),
         "not an Ogg Vorbis stream, or its headers are damaged (decoder error -133)"},
        {poke(id + 13, 0x10), "a rate of 1070626, not 1..192000"},
        {poke(id + 10, 9), "9 channels, not 1..8"},
        {holed, "the Vorbis data is damaged"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeOggVorbis(c.bytes, "Bad", &why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

class AudioClipAssetTest : public WorldTest {};

TEST_F(AudioClipAssetTest, ADamagedSoundIsALoadErrorNamingItsFile) {
    std::vector<std::uint8_t> cut = ToneOgg();
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> damaged = ToneOgg();
    damaged[damaged.size() - 30] ^= 0x40;
    std::vector<std::uint8_t> resealed = damaged;  // damaged within, its checksums written again
    // 27 fixed bytes, a table of one entry and the type byte come to 29.
    resealed[Pages(resealed)[0] + 29] = 'X';       // the "vorbis" of its first header
    Reseal(resealed);
    std::vector<std::uint8_t> wav = Wav(1, 1, 8000, 16, std::vector<std::uint8_t>(400));
    // The data chunk still claims 400 bytes while 300 are left.
    wav.resize(wav.size() - 100);
    const struct {
        const char* path;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"sounds/Cut.ogg", cut, "runs past the end of the file"},
        {"sounds/Damaged.ogg", damaged, "is damaged (its checksum does not match)"},
        {"sounds/Resealed.ogg", resealed, "its headers are damaged"},
        {"sounds/Cut.wav", wav, "runs past the end of the file"},
    };
    ASSERT_TRUE(std::filesystem::create_directories(content / "sounds"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(content / "sounds/Tone.ogg", ToneOgg()));
    for (const auto& c : cases) ASSERT_TRUE(FileSystem::WriteFileAtomic(content / c.path, c.bytes));

    EXPECT_EQ(LoadAudioClip("sounds/Tone.ogg")->samples(), 11025);
    for (const auto& c : cases) {
        try {
            LoadAudioClip(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipAssetTest, SceneDataNamesSoundsByTheirContentPath) {
    // 2000 bytes are 1000 samples of 16 bits, one second at a rate of 1000.
    std::vector<std::uint8_t> silence(2000);
    ASSERT_TRUE(std::filesystem::create_directories(content / "sounds"));
    ASSERT_TRUE(
        FileSystem::WriteFileAtomic(content / "sounds/Beep.wav", Wav(1, 1, 1000, 16, silence)));
    WriteContent("sounds/Noise.wav", "noise");
    auto roots = LoadText(R"({"objects": [{"name": "Sensor", "components": [
  {"type": "AudioSource", "clip": "sounds/Beep.wav", "loop": true}]}]})");
    auto& source = *roots[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(source.clip());
    EXPECT_EQ(source.clip()->name, "Beep");
    EXPECT_EQ(source.clip()->length(), 1.0f);
    EXPECT_EQ(source.clip(), LoadAudioClip("sounds/Beep.wav"));
    EXPECT_TRUE(source.isPlaying());  // it plays on waking

    try {
        // The line breaks inside this raw string count: "clip" stands on the third line, and the
        // error is expected to name that one.
        LoadText(R"({"objects": [{"name": "Sensor", "components": [
  {"type": "AudioSource",
   "clip": "sounds/Noise.wav"}]}]})");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.line, 3);
        EXPECT_NE(e.message.find("broken sound reference: sounds/Noise.wav: not a WAV file"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
