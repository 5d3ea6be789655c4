/*
 * Checks textures, whose row 0 is the bottom one, against PNG and JPEG bytes built in memory, and
 * the sprites cut from them. Gradient and MakeJpeg supply the pictures; the tests for bad input
 * take such good bytes, then cut or patch them at known places. LoadImage must either replace size
 * and pixels together or return false and leave both as they were. Row order is checked with
 * libpng directly as well, since a round trip alone would hide an encoder and decoder that are
 * both upside down.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "support/LogCapture.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;

// Red follows x and green follows y, so a mirrored or turned picture differs. Alpha falls with x,
// so colours multiplied by alpha, or a lost alpha channel, would show too. The casts wrap beyond
// 255, which starts at x = 16 for red.
Texture2D Gradient(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.SetPixel32(x, y,
                         {static_cast<std::uint8_t>(x * 17), static_cast<std::uint8_t>(y * 29),
                          static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return t;
}

// A plain grey-ramp JPEG made with libjpeg itself.
std::vector<std::uint8_t> MakeJpeg(int w, int h, bool progressive = false) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created, as creating it can
    // already report errors. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // change the defaults and must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; ++x) {
            row[static_cast<std::size_t>(x) * 3 + 0] = 200;
            // Green climbs down the file: for 24 rows the first is 0 and the last 23 * 255 / 24 =
            // 244.
            row[static_cast<std::size_t>(x) * 3 + 1] =
                static_cast<unsigned char>(info.next_scanline * 255 / info.image_height);
            row[static_cast<std::size_t>(x) * 3 + 2] = 40;
        }
        JSAMPROW p = row.data();
        // Writing a row moves next_scanline on, which is what ends the loop.
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final once compression is finished. The memory is not the compressor's,
    // so it outlives the destroy and is freed after the copy.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndTheOrientation) {
    const Texture2D source = Gradient(13, 7);
    const auto png = source.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // Starts at another size, so the load has to resize it. The size checks are ASSERTs because
    // the loop would otherwise read outside the texture.
    Texture2D loaded(2, 2);
    ASSERT_TRUE(loaded.LoadImage(png));
    ASSERT_EQ(loaded.width(), 13);
    ASSERT_EQ(loaded.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(loaded.GetPixel32(x, y), source.GetPixel32(x, y));
}

TEST(Texture2D, PngFileStoresTheTopRowFirst) {
    // Row 0 of a texture is the bottom: in the file, the bottom row comes last.
    Texture2D t(1, 2);
    t.SetPixel32(0, 0, {255, 0, 0, 255});
    t.SetPixel32(0, 1, {0, 0, 255, 255});
    const auto png = t.EncodeToPNG();
    // libpng's simplified interface wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::uint8_t rows[8];
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows, 0, nullptr));
    EXPECT_EQ(rows[2], 255);  // the first (top) row is blue
    EXPECT_EQ(rows[4], 255);  // the second is red
}

TEST(Texture2D, JpegDecodesToItsSize) {
    for (bool progressive : {false, true}) {
        const auto jpeg = MakeJpeg(40, 24, progressive);
        Texture2D t(1, 1);
        ASSERT_TRUE(t.LoadImage(jpeg)) << progressive;
        EXPECT_EQ(t.width(), 40);
        EXPECT_EQ(t.height(), 24);
        // The file's first row is y = 23 here. The colours get a tolerance because JPEG is lossy.
        const Color32 top = t.GetPixel32(5, 23), bottom = t.GetPixel32(5, 0);
        EXPECT_NEAR(top.r, 200, 4);
        EXPECT_NEAR(top.b, 40, 4);
        EXPECT_EQ(top.a, 255);
        EXPECT_LT(top.g, 20);      // the file's first row was dark
        EXPECT_GT(bottom.g, 230);  // and its last bright
    }
}

TEST(Texture2D, BrokenPicturesFailAndLeaveTheTextureAlone) {
    const auto png = Gradient(16, 16).EncodeToPNG();
    const auto jpeg = MakeJpeg(64, 64);
    // Taking 12 bytes off a PNG removes exactly its closing IEND chunk, and 2 bytes off a JPEG its
    // end marker. The picture data is complete in both, yet they must fail.
    auto cut = [](const std::vector<std::uint8_t>& v, std::size_t n) {
        return std::vector<std::uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    };
    auto flip = [](std::vector<std::uint8_t> v, std::size_t at) {
        v[at] ^= 0x5a;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", cut(png, 8)},
        {"truncated png", cut(png, png.size() / 2)},
        {"png without its end", cut(png, png.size() - 12)},
        {"png with a damaged chunk", flip(png, png.size() / 2)},
        {"jpeg header only", cut(jpeg, 20)},
        {"truncated jpeg", cut(jpeg, jpeg.size() / 2)},
        {"jpeg without its end marker", cut(jpeg, jpeg.size() - 2)},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture lasts until GetCapturedStderr. The checks between are EXPECTs, as an ASSERT
        // would leave the test with the capture still open.
        testing::internal::CaptureStderr();
        Texture2D t(3, 5);
        t.SetPixel32(1, 1, {9, 9, 9, 9});
        EXPECT_FALSE(t.LoadImage(c.bytes));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.height(), 5);
        EXPECT_EQ(t.GetPixel32(1, 1), (Color32{9, 9, 9, 9}));
        // The decoders' own messages stay out of the output.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(Texture2D, PicturesOverThePixelBudgetAreRefusedBeforeDecoding) {
    // A valid header claiming 100000 x 100000 pixels, with no picture data after it.
    const auto small = Texture2D(1, 1).EncodeToPNG();
    std::vector<std::uint8_t> png = small;
    // PNG numbers are stored high byte first, hence the shift falling from 24 to 0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // The header chunk has its type at 12, its 13 data bytes from 16 and its checksum at 29. The
    // checksum covers type and data, 17 bytes, so it has to be worked out after both sizes are
    // patched.
    put32(16, 100000);  // IHDR width
    put32(20, 100000);  // IHDR height
    // The header's checksum, so that it reaches the size check.
    put32(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    LogCapture log;
    Texture2D t(2, 2);
    // 100000 x 100000 is 10^10, more than 32 bits hold, so a product taken in 32 bits would be
    // compared wrongly with the budget.
    EXPECT_FALSE(t.LoadImage(png));
    EXPECT_EQ(t.width(), 2);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Texture2D.LoadImage: refused a picture of 100000 x 100000 pixels, over "
                        "the budget of 67108864 pixels"));

    auto jpeg = MakeJpeg(8, 8);
    // Patch the frame header (after FFC0 / FFC2: length 2, precision 1, height 2, width 2).
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // These markers open a baseline or a progressive frame; the first match is the frame
        // header, and the loop stops there.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // High bytes at 5 and 7, low bytes at 6 and 8: 0x3E80 is 16000. The 256 million pixels
            // are over the budget, though each side is one a JPEG may have.
            jpeg[i + 5] = jpeg[i + 7] = 0x3E;
            jpeg[i + 6] = jpeg[i + 8] = 0x80;  // 16000 x 16000
            break;
        }
    }
    log.Clear();
    EXPECT_FALSE(t.LoadImage(jpeg));
    EXPECT_EQ(t.height(), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "16000 x 16000 pixels, over the budget"));
}

TEST(Texture2D, LongThinPicturesWithinTheBudgetLoad) {
    // Wider than any one side a square texture of the budget could have.
    Texture2D strip(20000, 3);
    strip.SetPixel32(19999, 2, {1, 2, 3, 4});
    Texture2D loaded(1, 1);
    // 20000 x 3 is 60000 pixels, far within the budget, whose square would be 8192 a side. A limit
    // on single sides would refuse it.
    ASSERT_TRUE(loaded.LoadImage(strip.EncodeToPNG()));
    EXPECT_EQ(loaded.width(), 20000);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.GetPixel32(19999, 2), (Color32{1, 2, 3, 4}));
    ASSERT_TRUE(loaded.LoadImage(MakeJpeg(3, 20000)));
    EXPECT_EQ(loaded.height(), 20000);

    // Sizes asked for in code stay within it too.
    EXPECT_EQ(Texture2D(0, -4).width(), 1);
    EXPECT_EQ(Texture2D(0, -4).height(), 1);
}

TEST(Texture2D, PixelsAsColours) {
    Texture2D t(4, 4, false);
    EXPECT_FALSE(t.mipmaps());
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    // 0.5 x 255 is 127.5 and is rounded up to 128, so reading it back gives 128 / 255 and not 0.5.
    t.SetPixel(2, 3, Color{1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(t.GetPixel32(2, 3), (Color32{255, 128, 0, 255}));
    EXPECT_NEAR(t.GetPixel(2, 3).g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(t.Pixels().size(), 16u);
    // Pixels lie row by row from the bottom: y * width + x is 3 * 4 + 2 = 14.
    EXPECT_EQ(t.Pixels()[3 * 4 + 2], (Color32{255, 128, 0, 255}));
}

TEST(Sprite, CreateSharesTheTextureAndChecksTheRectangle) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(texture, Rect{0, 0, 32, 32}, Vector2{0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 32, 32}));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    // 32 + 32 reaches the texture's width of 64 exactly, which is still inside.
    EXPECT_EQ(Sprite::Create(texture, Rect{32, 0, 32, 32}, {}, 50)->pixelsPerUnit(), 50.0f);

    LogCapture log;
    EXPECT_FALSE(Sprite::Create(nullptr, Rect{0, 0, 1, 1}, {}));
    // 40 + 32 = 72 runs past the width of 64, so the sprite is refused and not trimmed.
    EXPECT_FALSE(Sprite::Create(texture, Rect{40, 0, 32, 32}, {}));
    EXPECT_FALSE(Sprite::Create(texture, Rect{0, 0, 8, 8}, {}, 0));
    // One error for each refusal: no texture, a rectangle outside it, and 0 pixels per unit.
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

}  // namespace
}  // namespace Quarn::Engine
