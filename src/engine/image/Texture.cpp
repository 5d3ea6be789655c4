/*
 * Turns PNG and JPEG bytes into a texture's pixels and pixels back into PNG bytes, and keeps the
 * pixel storage in step with the two sides. LoadImage picks a decoder by the leading bytes; the
 * decoder fills a local Picture, and only a full success is copied into the texture, upside down,
 * as its rows start at the bottom. Both decoders check the size in the header before they allocate
 * pixels. The constructor, Resize and LoadImage leave both sides at 1 or more, which the clamping
 * in the pixel accessors relies on.
 */
#include "engine/image/Texture.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "engine/platform/Log.h"

namespace Quarn::Engine {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // top row first, as the files store them
};

// Both sides come from a file's header, each below 2^32, so their product fits.
bool SizeAcceptable(long long width, long long height) {
    if (width < 1 || height < 1) return false;
    // The budget itself is allowed: 8192 x 8192 is exactly 67108864 pixels and passes, while 8192
    // x 8193 is refused.
    if (width * height <= Texture2D::MaxPixels) return true;
    Debug::LogError("Texture2D.LoadImage: refused a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels, over the budget of " +
                    std::to_string(Texture2D::MaxPixels) + " pixels");
    return false;
}

// The sides of a texture asked for in code, within the budget.
std::pair<int, int> Fitted(int width, int height) {
    // The width is settled first and the height gets what is left: 100000 x 1000 keeps its width
    // and is cut to 67108864 / 100000 = 671 rows. As w never exceeds MaxPixels, the quotient is at
    // least 1 and the second clamp has valid bounds.
    const int w = static_cast<int>(std::clamp<long long>(width, 1, Texture2D::MaxPixels));
    const int h = static_cast<int>(std::clamp<long long>(height, 1, Texture2D::MaxPixels / w));
    return {w, h};
}

bool IsPng(std::span<const std::uint8_t> bytes) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The decoder stops after the last picture data; a stream cut after it still lacks its end
// chunk, and counts as broken.
bool PngHasEnd(std::span<const std::uint8_t> bytes) {
    // Chunks follow the 8-byte signature that IsPng has matched, so the subtraction below cannot
    // wrap. Each chunk is a big-endian length, a type, the data and a checksum: 12 bytes besides
    // the data.
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                     static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        // A length reaching past the end means the stream was cut. With 100 bytes and at = 33,
        // more than 55 bytes of data is refused.
        if (length > bytes.size() - at - 12) return false;
        at += 12 + length;
    }
    return false;
}

bool DecodePng(std::span<const std::uint8_t> bytes, Picture& out) {
    if (!PngHasEnd(bytes)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!SizeAcceptable(image.width, image.height)) {
        // Leaving before png_image_finish_read means the decoder's state has to be freed here.
        png_image_free(&image);
        return false;
    }
    // libpng converts whatever the file holds to four bytes a pixel, in the order of Color32's
    // fields.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Fails (and frees the image) on a truncated stream or a bad checksum.
    return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

struct JpegErrors {
    // Must stay the first member: the handlers get a pointer to it and cast that to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf escape;
    int warnings = 0;
};

// libjpeg does not expect error_exit to return, and its standard handler ends the process. This
// one jumps back to the setjmp in DecodeJpegInto.
[[noreturn]] void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

// Level -1 is a warning: the decoder went on past damaged or missing data.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) ++reinterpret_cast<JpegErrors*>(info->err)->warnings;
}

// Only trivially destructible locals live here, as the error handler leaves by longjmp.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, Picture* out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    errors.base.emit_message = JpegMessage;
    errors.warnings = 0;
    // Set before the decoder is created, so that an error in any later call lands here. setjmp
    // gives 0 on the first pass and 1 when JpegFail jumps back.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A libjpeg-turbo colour space: rows come out as RGBA with opaque alpha, so they can be
    // written straight into the pixels.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->pixels.resize(static_cast<std::size_t>(out->width) *
                       static_cast<std::size_t>(out->height));
    // Each read advances output_scanline, which also places the next row in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->pixels.data() +
                                                  static_cast<std::size_t>(info.output_scanline) *
                                                      static_cast<std::size_t>(out->width));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A picture that libjpeg could only patch up finishes without an error, so a single warning
    // refuses it.
    return errors.warnings == 0;
}

}  // namespace

Color32 Color32::From(Color c) {
    auto channel = [](float v) {
        // Out-of-range values are clamped before scaling; 0.5 gives 127.5, which rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Color32::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// The pixel count uses the fitted sides, so width_ and height_ must stay declared before pixels_.
Texture2D::Texture2D(int width, int height, bool mipmaps)
    : width_(Fitted(width, height).first),
      height_(Fitted(width, height).second),
      mipmaps_(mipmaps),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Color32{0, 0, 0, 0}) {}

void Texture2D::Resize(int width, int height) {
    std::tie(width_, height_) = Fitted(width, height);
    // Assign, not resize: old pixels would otherwise survive at places that mean other coordinates
    // under the new width.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   Color32{0, 0, 0, 0});
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // Decoding into a local keeps the texture untouched when the bytes are of neither format or
    // the decoder fails.
    Picture picture;
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, picture);
    else if (IsJpeg(bytes))
        ok = DecodeJpegInto(bytes, &picture);
    if (!ok) return false;
    width_ = picture.width;
    height_ = picture.height;
    pixels_.resize(picture.pixels.size());
    const auto w = static_cast<std::size_t>(width_);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
        // Flips the rows: in a picture three rows high, texture row 0 comes from file row 2.
        const std::size_t from = (static_cast<std::size_t>(height_) - 1 - y) * w;
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // The pixels are handed to libpng as raw bytes, so a Color32 may hold no padding.
    static_assert(sizeof(Color32) == 4);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // A negative stride walks the rows from the last in memory, so the top row is written first.
    const png_int_32 stride = -static_cast<png_int_32>(width_) * 4;
    // Written once into a buffer of the largest size it can take (asking for the exact size
    // first would run the compressor twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr))
        return {};
    // The write has replaced size with the number of bytes used; the spare room is cut off.
    out.resize(size);
    return out;
}

}  // namespace Quarn::Engine
