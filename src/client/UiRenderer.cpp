/*
 * Draws the user interface over the bound frame buffer as triangles, batched by texture. Draw
 * settles the layout, Find gathers the root canvases and the tints of controls, and Walk draws
 * each canvas with parents before children. Vertices wait in vertices_ until Use changes the
 * texture or Walk changes the clip, when Flush draws them, so the painting order holds. The glyph
 * atlas renders characters on first use into shared pages. The drawing methods share turn_ and the
 * chosen texture, which must be set before vertices are added.
 */
#include "client/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNavigation.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

namespace {

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

constexpr Color kTrack{0.08f, 0.09f, 0.11f, 0.85f};
constexpr Color kFill{0.3f, 0.62f, 1, 1};
constexpr Color kKnob{0.96f, 0.96f, 0.98f, 1};
constexpr Color kFocus{1, 0.8f, 0.15f, 1};
constexpr Color kFocusEdge{0.05f, 0.05f, 0.07f, 0.9f};

}  // namespace

GlyphAtlas::GlyphAtlas() {
    pages_.reserve(kPages);
    AddPage();
    glyphs_.reserve(1024);
}

GlyphAtlas::~GlyphAtlas() {
    for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
}

// Adds an empty page with one byte per texel, zeroed so that linear filtering at a glyph's edge
// blends with nothing rather than with undefined texels. Growing pages_ may move its elements, so
// take references to pages only afterwards.
void GlyphAtlas::AddPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    scratch_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 scratch_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(page);
}

// Finds a page with room for a glyph of w by h texels and leaves its x and y at the free place;
// Get writes there and moves x on. One spare texel between glyphs and rows keeps filtering from
// picking up a neighbour. Both sizes must be below kSize, or even an empty page would be too
// small.
std::uint32_t GlyphAtlas::PageFor(int w, int h) {
    // In the page being filled, on its row or a new one below.
    Page& filling = pages_[filling_];
    // The next row begins past the tallest glyph of this one: with y 0 and a rowHeight of 20, at
    // 21. It is opened only if the glyph fits there.
    if (filling.x + w + 1 > kSize && filling.y + filling.rowHeight + 1 + h + 1 <= kSize) {
        filling.x = 0;
        filling.y += filling.rowHeight + 1;
        filling.rowHeight = 0;
    }
    if (filling.x + w + 1 <= kSize && filling.y + h + 1 <= kSize) return filling_;
    // A new page while there may be more; else the least recently drawn from is emptied and
    // filled afresh, unless this frame drew from it too.
    std::uint32_t oldest = 0;
    for (std::uint32_t i = 1; i < pages_.size(); ++i)
        if (pages_[i].usedIn < pages_[oldest].usedIn) oldest = i;
    // Quads waiting in vertices_ may still need the texels of a page used in this frame, so the
    // atlas grows past kPages rather than empty such a page.
    if (pages_.size() < kPages || pages_[oldest].usedIn == frame_) {
        AddPage();
        filling_ = static_cast<std::uint32_t>(pages_.size() - 1);
        return filling_;
    }
    // Glyphs without a picture, such as the space, occupy no page and stay. The others must go, as
    // their texture coordinates would show whatever is put there next.
    std::erase_if(glyphs_, [&](const auto& entry) {
        return entry.second.width > 0 && entry.second.page == oldest;
    });
    ++evicted_;
    Page& emptied = pages_[oldest];
    emptied.x = emptied.y = emptied.rowHeight = 0;
    // Cleared, so that no edge of an old glyph shows beside a new one.
    scratch_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    glBindTexture(GL_TEXTURE_2D, emptied.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE,
                    scratch_.data());
    filling_ = oldest;
    return filling_;
}

// Returns a character's advance and its place in the atlas, rendering it on first use. One that
// fails or is too large is remembered with width 0: it is not tried again and draws nothing,
// though a known advance still moves the pen. Read the result before the next call, which may
// empty its page.
const GlyphAtlas::Glyph& GlyphAtlas::Get(TTF_Font* font, int fontKey, std::uint32_t codepoint) {
    // The font key fills the upper half: key 2 with 'A' (65) gives 2 * 4294967296 + 65 =
    // 8589934657. Each size of a font has its own key, so sizes do not mix.
    const std::uint64_t key = (static_cast<std::uint64_t>(fontKey) << 32) | codepoint;
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        if (found->second.width > 0) pages_[found->second.page].usedIn = frame_;
        return found->second;
    }
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Surface* rendered = codepoint > ' '
                                ? TTF_RenderGlyph32_Blended(font, codepoint, {255, 255, 255, 255})
                                : nullptr;
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (surface && surface->w > 0 && surface->h > 0 && surface->w < kSize && surface->h < kSize) {
        const int w = surface->w, h = surface->h;
        g.page = PageFor(w, h);
        Page& page = pages_[g.page];
        // Rows go into the atlas bottom up, as the picture's rows are given top down.
        scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_LockSurface(surface);
        for (int row = 0; row < h; ++row) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(row) * surface->pitch);
            // The top byte of ARGB8888 is alpha, which holds the coverage of the white glyph; its
            // colour comes later from the vertices.
            for (int col = 0; col < w; ++col)
                scratch_[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(col)] = static_cast<std::uint8_t>(src[col] >> 24);
        }
        SDL_UnlockSurface(surface);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        // Rows are packed w bytes wide; the default alignment of 4 would misread widths that are
        // not multiples of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, page.x, page.y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                        scratch_.data());
        const auto size = static_cast<float>(kSize);
        g.u0 = static_cast<float>(page.x) / size;
        g.v0 = static_cast<float>(page.y) / size;
        g.u1 = static_cast<float>(page.x + w) / size;
        g.v1 = static_cast<float>(page.y + h) / size;
        g.width = w;
        g.height = h;
        g.offsetX = std::min(0, minx);
        page.x += w + 1;
        page.rowHeight = std::max(page.rowHeight, h);
        page.usedIn = frame_;
        ++rendered_;
    }
    if (surface) SDL_FreeSurface(surface);
    return glyphs_.emplace(key, g).first->second;
}

// Needs a current OpenGL context, since the program and buffers are made here. The vertex array
// remembers vbo_ and the attribute layout, so Flush only has to fill the buffer while Draw keeps
// vao_ bound.
UiRenderer::UiRenderer(TextureCache& textures, std::string fontFolder)
    : textures_(textures),
      fontFolder_(std::move(fontFolder)),
      program_("UI", kUnlitVertex, kUnlitFragment) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw WindowError(std::string("cannot start the font renderer (") + TTF_GetError() + ")");
    // Room for the lines of a long text, such as the debug overlay's log, from the start.
    lines_.reserve(256);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    static_assert(sizeof(Vertex) == 9 * sizeof(float));
    FloatAttributes({3, 2, 4});  // position, texture coordinates, colour
    glBindVertexArray(0);
    vertices_.reserve(4096);
}

UiRenderer::~UiRenderer() {
    for (Font& f : fonts_) TTF_CloseFont(f.font);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    TTF_Quit();
}

// Opens a font once per name and pixel size and keeps it open. A name that fails is remembered
// without its size, so its error is logged once and not every frame.
const UiRenderer::Font* UiRenderer::GetFont(std::string_view name, int size) {
    for (const Font& f : fonts_)
        if (f.size == size && f.name == name) return &f;
    for (const std::string& failed : failedFonts_)
        if (failed == name) return nullptr;
    const std::string path = fontFolder_ + "/" + std::string(name) + ".ttf";
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Debug::LogError("Text: cannot read the font \"" + std::string(name) + "\" (" + path + ": " +
                        TTF_GetError() + "); its texts are not drawn");
        failedFonts_.emplace_back(name);
        return nullptr;
    }
    fonts_.push_back({std::string(name), size, static_cast<int>(fonts_.size()), font});
    return &fonts_.back();
}

// Breaks the text into lines_, each a byte range with its pixel width, and returns the widest
// width. DrawText adds up the same advances and kerning, so both must change together or aligned
// lines shift. With characters 10 wide and maxWidth 40, "ab cd" would reach 50 at the d, so the
// first line ends at the space with width 20 and the next starts at the c.
int UiRenderer::Layout(const Font& font, std::string_view text, float maxWidth) {
    lines_.clear();
    int widest = 0;
    std::size_t lineBegin = 0, at = 0, lastSpace = std::string_view::npos;
    int width = 0, widthAtSpace = 0;
    std::uint32_t previous = 0;
    // Goes on at next, which may lie before the current position: the characters after the last
    // space are then measured again. Kerning does not reach across the break.
    auto endLine = [&](std::size_t end, int w, std::size_t next) {
        lines_.push_back({lineBegin, end, w});
        widest = std::max(widest, w);
        lineBegin = at = next;
        width = 0;
        previous = 0;
        lastSpace = std::string_view::npos;
    };
    while (at < text.size()) {
        const std::size_t start = at;
        const std::uint32_t cp = NextCodePoint(text, at);
        if (cp == '\n') {
            endLine(start, width, at);
            continue;
        }
        int advance = atlas_.Get(font.font, font.key, cp).advance;
        if (previous) advance += TTF_GetFontKerningSizeGlyphs32(font.font, previous, cp);
        // A space is added even past the limit, so it causes no break itself; the width before it
        // is kept for a line that ends there.
        if (cp == ' ') {
            lastSpace = start;
            // Without the test for width > 0, a character wider than maxWidth would break before
            // itself forever.
            widthAtSpace = width;
        } else if (static_cast<float>(width + advance) > maxWidth && width > 0) {
            // Wraps at the last space of the line, or before this character when there is none.
            if (lastSpace != std::string_view::npos)
                endLine(lastSpace, widthAtSpace, lastSpace + 1);
            else
                endLine(start, width, start);
            continue;
        }
        width += advance;
        previous = cp;
    }
    // Also adds an empty last line after a closing newline.
    endLine(text.size(), width, text.size());
    return widest;
}

// Call before adding vertices: a batch has one texture and one mode, so what waits is drawn before
// either changes. Coverage is true for the one-channel glyph pages and false for pictures.
void UiRenderer::Use(GLuint texture, bool coverage) {
    if (texture == texture_ && coverage == coverage_) return;
    Flush();
    texture_ = texture;
    coverage_ = coverage;
}

// Draws the waiting vertices and empties the list. Draw must have set stats_, the program and vao_
// first. The texture is bound each time, because atlas uploads bind others in between.
void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(program_.Uniform("uCoverage"), coverage_ ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats_->drawCalls;
    vertices_.clear();
}

// Adds two triangles that share the diagonal from a to e, with (u0, v0) at the lower left. Under a
// turn each corner is turned by itself, so the sides may end up slanted.
void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, Color c) {
    if (turn_.turned) {
        const Vector2 p00 = turn_({x0, y0}), p10 = turn_({x1, y0});
        const Vector2 p01 = turn_({x0, y1}), p11 = turn_({x1, y1});
        const Vertex a{p00.x, p00.y, 0, u0, v0, c.r, c.g, c.b, c.a};
        const Vertex b{p10.x, p10.y, 0, u1, v0, c.r, c.g, c.b, c.a};
        const Vertex d{p01.x, p01.y, 0, u0, v1, c.r, c.g, c.b, c.a};
        const Vertex e{p11.x, p11.y, 0, u1, v1, c.r, c.g, c.b, c.a};
        vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
        return;
    }
    const Vertex a{x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a};
    const Vertex b{x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a};
    const Vertex d{x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a};
    const Vertex e{x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
}

// A triangle of points inside the rectangle r, its texture coordinates in the same place of uv.
void UiRenderer::Triangle(Vector2 a, Vector2 b, Vector2 c, const Rect& r, const Rect& uv,
                          Color color) {
    // Texture coordinates come from the point before turning, so the picture turns with the shape.
    // Neither side of r may be 0.
    for (Vector2 p : {a, b, c}) {
        const float u = uv.x + (p.x - r.x) / r.width * uv.width;
        const float v = uv.y + (p.y - r.y) / r.height * uv.height;
        const Vector2 shown = turn_(p);
        vertices_.push_back({shown.x, shown.y, 0, u, v, color.r, color.g, color.b, color.a});
    }
}

void UiRenderer::DrawSliced(const Sprite& sprite, const Rect& r, const Rect& uv, float scale,
                            Color color) {
    // The border at the canvas's scale, shrunk alike on both sides where the rectangle is too
    // small to hold it.
    const Vector4 b = sprite.border();
    // With borders 10 and 10, scale 2 and width 30, 40 pixels are wanted, so fitX is 30 / 40 =
    // 0.75 and each side gets 15. Without a border there is nothing to divide by.
    const float fitX = b.x + b.z > 0 ? std::min(1.0f, r.width / ((b.x + b.z) * scale)) : 1;
    const float fitY = b.y + b.w > 0 ? std::min(1.0f, r.height / ((b.y + b.w) * scale)) : 1;
    const float tw = static_cast<float>(sprite.texture()->width());
    const float th = static_cast<float>(sprite.texture()->height());
    const std::array<float, 4> xs = {r.x, r.x + b.x * scale * fitX,
                                     r.x + r.width - b.z * scale * fitX, r.x + r.width};
    const std::array<float, 4> ys = {r.y, r.y + b.y * scale * fitY,
                                     r.y + r.height - b.w * scale * fitY, r.y + r.height};
    // The borders' texture shares are not shrunk with them: the whole corner picture is squeezed
    // into the smaller corner.
    const std::array<float, 4> us = {uv.x, uv.x + b.x / tw, uv.x + uv.width - b.z / tw,
                                     uv.x + uv.width};
    const std::array<float, 4> vs = {uv.y, uv.y + b.y / th, uv.y + uv.height - b.w / th,
                                     uv.y + uv.height};
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color);
}

// Draws an image sliced, as one whole rectangle, or filled in part by a strip or a fan of
// triangles. Without a sprite, the colour is laid on the white texture.
void UiRenderer::DrawImage(const Image& image, Color color) {
    const Rect r = image.rectTransform()->ScreenRect();
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    Rect uv{0, 0, 1, 1};
    GLuint texture = textures_.white();
    if (const auto& sprite = image.sprite(); sprite && sprite->texture()) {
        const auto tw = static_cast<float>(sprite->texture()->width());
        const auto th = static_cast<float>(sprite->texture()->height());
        const Rect s = sprite->rect();
        uv = {s.x / tw, s.y / th, s.width / tw, s.height / th};
        texture = textures_.Get(sprite->texture());
    }
    Use(texture, false);
    if (image.type() == ImageType::Sliced) {
        if (const auto& sprite = image.sprite(); sprite && sprite->texture()) {
            DrawSliced(*sprite, r, uv, image.rectTransform()->PixelsPerUnit().y, color);
            return;
        }
    }
    const float fill = image.fillAmount();
    if (image.type() == ImageType::Simple || fill >= 1) {
        Quad(r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height,
             color);
        return;
    }
    if (fill <= 0) return;
    const int origin = image.fillOrigin();
    if (image.fillMethod() == FillMethod::Horizontal ||
        image.fillMethod() == FillMethod::Vertical) {
        // The texture is cut like the rectangle, so the picture is uncovered and not squashed. At
        // width 200, fill 0.25 and origin 1, the strip is 50 wide and starts 150 from the left,
        // with the last quarter of uv.
        Rect part = r, partUv = uv;
        if (image.fillMethod() == FillMethod::Horizontal) {
            part.width *= fill;
            partUv.width *= fill;
            if (origin == 1) {
                part.x = r.x + r.width - part.width;
                partUv.x = uv.x + uv.width - partUv.width;
            }
        } else {
            part.height *= fill;
            partUv.height *= fill;
            if (origin == 1) {
                part.y = r.y + r.height - part.height;
                partUv.y = uv.y + uv.height - partUv.height;
            }
        }
        Quad(part.x, part.y, part.x + part.width, part.y + part.height, partUv.x, partUv.y,
             partUv.x + partUv.width, partUv.y + partUv.height, color);
        return;
    }
    // Radial fills sweep clockwise from a start direction about a centre: a corner (90°), an
    // edge's middle (180°) or the middle (360°).
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    const float midX = r.x + r.width / 2, midY = r.y + r.height / 2;
    Vector2 centre{midX, midY};
    float start = -90, sweep = 360;  // degrees, counter-clockwise from +x
    const int o = std::clamp(origin, 0, 3);
    if (image.fillMethod() == FillMethod::Radial90) {
        // Each start runs along an edge at its corner, so the quarter turn stays inside: from the
        // lower left it goes from up (90°) to right (0°).
        static constexpr float starts[] = {90, 0, -90, 180};
        const Vector2 corners[] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
        centre = corners[o];
        start = starts[o];
        sweep = 90;
    } else if (image.fillMethod() == FillMethod::Radial180) {
        // Each start runs along the edge that holds the centre: from the bottom, the sweep goes
        // from left (180°) over up to right (0°).
        static constexpr float starts[] = {180, 90, 0, -90};
        const Vector2 edges[] = {{midX, bottom}, {left, midY}, {midX, top}, {right, midY}};
        centre = edges[std::min(o, 3)];
        start = starts[o];
        sweep = 180;
    } else {
        static constexpr float starts[] = {-90, 0, 90, 180};
        start = starts[o];
    }
    // Where a ray from the centre leaves the rectangle: at the nearest of the sides it heads for.
    // Parts below 1e-6 count as parallel; otherwise a cosine at 90° rounded to just below 0 would
    // meet the left side, where a corner centre may lie, at distance 0 and collapse the fan.
    auto edgePoint = [&](float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (right - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, (left - centre.x) / dx);
        if (dy > 1e-6f) t = std::min(t, (top - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, (bottom - centre.y) / dy);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    const float total = sweep * fill;
    // No step turns more than 3°: a full circle filled by half sweeps 180° in 60 steps, and a tiny
    // fill still takes 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(total / 3)));
    Vector2 previous = edgePoint(start);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 next =
            edgePoint(start - total * static_cast<float>(i) / static_cast<float>(steps));
        Triangle(centre, next, previous, r, uv, color);
        previous = next;
    }
}

// The font is opened at its final size in pixels, so glyphs are not scaled when drawn. Layout
// fills lines_, which the drawing loop reads, so no other text may be laid out in between.
void UiRenderer::DrawText(const Text& text, Color color) {
    if (text.text().empty() || color.a <= 0) return;
    const RectTransform* rt = text.rectTransform();
    const Rect r = rt->ScreenRect();
    const float scale = rt->PixelsPerUnit().y;
    int size = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)), 1, 400);
    const Font* font = nullptr;
    int lineSkip = 0;
    for (;;) {
        font = GetFont(text.font(), size);
        if (!font) return;
        lineSkip = TTF_FontLineSkip(font->font);
        Layout(*font, text.text(), r.width);
        // Best fit shrinks by a tenth, rounded down, until the lines fit the height: 20, 18, 16,
        // 14 and so on, stopping at 2 even if the text is still too tall. Each size tried is
        // opened as a font of its own.
        if (!text.resizeTextForBestFit() || size <= 2 ||
            static_cast<float>(lineSkip) * static_cast<float>(lines_.size()) <= r.height)
            break;
        size = std::max(2, size * 9 / 10);
    }
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3, row = anchor / 3;
    const float height = static_cast<float>(lineSkip) * static_cast<float>(lines_.size());
    // Screen y grows upwards: a block 30 high, centred in a rectangle from 100 to 150, starts at
    // 140 and leaves 10 on both sides.
    float lineTop = row == 0   ? r.y + r.height
                    : row == 1 ? r.y + (r.height + height) / 2
                               : r.y + height;
    lineTop = std::round(lineTop);
    const std::string_view s = text.text();
    for (const Line& line : lines_) {
        float pen = column == 0   ? r.x
                    : column == 1 ? r.x + (r.width - static_cast<float>(line.width)) / 2
                                  : r.x + r.width - static_cast<float>(line.width);
        // Whole pixels keep the glyphs' texels on screen pixels; linear filtering would blur them
        // in between.
        pen = std::round(pen);
        std::uint32_t previous = 0;
        for (std::size_t at = line.begin; at < line.end;) {
            const std::uint32_t cp = NextCodePoint(s, at);
            if (previous)
                pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font->font, previous, cp));
            const GlyphAtlas::Glyph& g = atlas_.Get(font->font, font->key, cp);
            if (g.width > 0) {
                Use(atlas_.texture(g.page), true);
                const float x0 = pen + static_cast<float>(g.offsetX);
                Quad(x0, lineTop - static_cast<float>(g.height), x0 + static_cast<float>(g.width),
                     lineTop, g.u0, g.v0, g.u1, g.v1, color);
            }
            pen += static_cast<float>(g.advance);
            previous = cp;
        }
        lineTop -= static_cast<float>(lineSkip);
    }
}

// Gathers the tints that controls give their target graphics, and the canvases with no enabled
// canvas above them. This runs over the whole scene before drawing, as a control may tint a
// graphic that is drawn before it.
void UiRenderer::Find(const GameObject& object, bool underCanvas) {
    if (!object.activeInHierarchy()) return;
    const Canvas* canvas = nullptr;
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (const auto* found = dynamic_cast<const Canvas*>(c.get())) canvas = found;
        if (const auto* s = dynamic_cast<const Selectable*>(c.get())) {
            if (const Graphic* g = s->targetGraphic()) tints_.push_back({g, s->StateColor()});
        }
    }
    // A nested canvas is not listed: the Walk of the outer one draws its content, which would
    // otherwise appear twice.
    if (canvas && !underCanvas) canvases_.push_back({&object, canvas->sortingOrder()});
    for (const Transform* child : object.transform().Children())
        Find(child->gameObject(), underCanvas || canvas != nullptr);
}

// Draws an object and what is under it from back to front: its graphics, the built-in parts of its
// controls, its children, then its scroll bar. An inactive object hides its whole subtree. turn_
// is not restored, as each part sets its own before it draws.
void UiRenderer::Walk(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->rectTransform()) continue;
        Color color = graphic->color();
        for (const Tint& t : tints_)
            if (t.graphic == graphic) color = Times(color, t.color);
        color.a *= CanvasGroup::AlphaOf(object);
        // Turned about its pivot with its parents' rotations, or as laid out.
        turn_ = graphic->rectTransform()->ScreenTurn();
        if (const auto* image = dynamic_cast<const Image*>(graphic))
            DrawImage(*image, color);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            DrawText(*text, color);
    }
    const ScrollView* view = nullptr;
    // A second pass, so that a control's parts lie over the graphics of the same object, whatever
    // the order of its components.
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (const auto* control = dynamic_cast<const Selectable*>(c.get())) {
            if (const auto* rect = object.GetComponent<RectTransform>()) {
                turn_ = rect->ScreenTurn();
                DrawControl(*control, rect->ScreenRect(), CanvasGroup::AlphaOf(object));
            }
        } else if (const auto* v = dynamic_cast<const ScrollView*>(c.get())) {
            view = v;
        }
    }
    const Clip outer = clip_;
    if (const RectTransform* rect = view ? object.GetComponent<RectTransform>() : nullptr) {
        const Rect r = rect->ScreenRect();
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.x + r.width));
        int y1 = static_cast<int>(std::ceil(r.y + r.height));
        // A negative width means that no clip is in force. Nested views show only what both show:
        // 100 to 300 with 250 to 400 leaves 250 to 300.
        if (outer.width >= 0) {
            x0 = std::max(x0, outer.x);
            y0 = std::max(y0, outer.y);
            x1 = std::min(x1, outer.x + outer.width);
            y1 = std::min(y1, outer.y + outer.height);
        }
        // The scissor applies when triangles are drawn, not when they are added, so those from
        // outside the view must go first.
        Flush();
        // Views that do not overlap give width 0, which hides the content; a negative width would
        // be refused by glScissor and be read here as no clip.
        clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip_.x, clip_.y, clip_.width, clip_.height);
    }
    for (const Transform* child : object.transform().Children()) Walk(child->gameObject());
    if (view) {
        // The content must be drawn under its own clip before the outer one returns; the scroll
        // bar then lies over it.
        Flush();
        clip_ = outer;
        if (outer.width >= 0)
            glScissor(outer.x, outer.y, outer.width, outer.height);
        else
            glDisable(GL_SCISSOR_TEST);
        DrawScrollBar(*view, CanvasGroup::AlphaOf(object));
    }
}

void UiRenderer::DrawScrollBar(const ScrollView& view, float alpha) {
    const auto* viewport = view.gameObject().GetComponent<RectTransform>();
    const RectTransform* content = view.content();
    if (!viewport || !content || !view.vertical() || alpha <= 0) return;
    const Rect v = viewport->ScreenRect(), c = content->ScreenRect();
    if (c.height <= v.height + 0.5f || v.height <= 8) return;
    // A thumb along the right edge: its length the share shown, its place how far scrolled.
    turn_ = viewport->ScreenTurn();
    // With a view 204 high and content of 400, the thumb is 200 * 204 / 400 = 102 long. At
    // position 1 its top is 2 below the view's upper edge; at 0 its end is 2 above the lower edge.
    const float length = std::max(12.0f, (v.height - 4) * v.height / c.height);
    const float top = v.y + v.height - 2 - (v.height - 4 - length) * view.normalizedPosition().y;
    const float x1 = v.x + v.width - 3;
    Use(textures_.white(), false);
    Quad(x1 - 4, top - length, x1, top, 0, 0, 1, 1, Faded(kKnob, alpha * 0.7f));
}

// Draws a line with square ends at any angle. From (0, 0) to (10, 0) with thickness 4, side is (0,
// 2) and the corners lie at y -2 and 2. Equal points give no direction and draw nothing.
void UiRenderer::Segment(Vector2 a, Vector2 b, float thickness, Color color) {
    const Vector2 along = b - a;
    const float length = along.Magnitude();
    if (length <= 0) return;
    const Vector2 side{-along.y / length * thickness / 2, along.x / length * thickness / 2};
    const Vector2 p[4] = {turn_(a - side), turn_(b - side), turn_(b + side), turn_(a + side)};
    Use(textures_.white(), false);
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({p[i].x, p[i].y, 0, 0, 0, color.r, color.g, color.b, color.a});
}

// Draws a border of thickness t outside r. The upper and lower bars take the corners and the side
// bars only the height between, so a translucent colour is not blended twice anywhere.
void UiRenderer::Frame(const Rect& r, float t, Color color) {
    Use(textures_.white(), false);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Quad(x0 - t, y0 - t, x1 + t, y0, 0, 0, 1, 1, color);
    Quad(x0 - t, y1, x1 + t, y1 + t, 0, 0, 1, 1, color);
    Quad(x0 - t, y0, x0, y1, 0, 0, 1, 1, color);
    Quad(x1, y0, x1 + t, y1, 0, 0, 1, 1, color);
}

// Draws a plain look for a slider or toggle that has no graphics of its own assigned, and the
// arrow of a dropdown; other controls get nothing. The caller sets turn_ first.
void UiRenderer::DrawControl(const Selectable& control, const Rect& r, float alpha) {
    if (r.width <= 0 || r.height <= 0 || alpha <= 0) return;
    // Dimmed with the control when it is disabled.
    const float a = alpha * (control.currentSelectionState() == SelectionState::Disabled
                                 ? control.colors().disabledColor.a
                                 : 1);
    if (const auto* slider = dynamic_cast<const Slider*>(&control)) {
        if (slider->fillRect() || slider->handleRect()) return;
        const float inset = std::min(r.height * 0.3f, 6.0f);
        const Rect track{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
        if (track.width <= 0 || track.height <= 0) return;
        Use(textures_.white(), false);
        Quad(track.x, track.y, track.x + track.width, track.y + track.height, 0, 0, 1, 1,
             Faded(kTrack, a));
        const float at = track.x + track.width * slider->normalizedValue();
        Quad(track.x, track.y, at, track.y + track.height, 0, 0, 1, 1, Faded(kFill, a));
        // The knob is centred on the value and stands 2 pixels above and below the control; the
        // dark quad behind it is 1 larger on each side.
        const float knob = std::max(6.0f, r.height * 0.4f);
        Quad(at - knob / 2 - 1, r.y - 3, at + knob / 2 + 1, r.y + r.height + 3, 0, 0, 1, 1,
             Faded(kFocusEdge, a));
        Quad(at - knob / 2, r.y - 2, at + knob / 2, r.y + r.height + 2, 0, 0, 1, 1,
             Faded(kKnob, a));
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(&control)) {
        if (toggle->graphic()) return;
        const float side = std::min(r.width, r.height);
        const Rect box{r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
        const float inset = side * 0.18f;
        if (!toggle->isOn()) {
            Use(textures_.white(), false);
            Quad(box.x + inset, box.y + inset, box.x + side - inset, box.y + side - inset, 0, 0, 1,
                 1, Faded(kTrack, a));
            return;
        }
        // A check: a short stroke down to the right, then a long one up.
        const float t = std::max(2.0f, side * 0.14f);
        const Vector2 p0{box.x + side * 0.2f, box.y + side * 0.52f};
        const Vector2 p1{box.x + side * 0.42f, box.y + side * 0.28f};
        const Vector2 p2{box.x + side * 0.82f, box.y + side * 0.76f};
        // Both dark strokes come first: drawn after a bright one, the second would cover it at the
        // joint p1.
        Segment(p0, p1, t + 2, Faded(kFocusEdge, a * 0.6f));
        Segment(p1, p2, t + 2, Faded(kFocusEdge, a * 0.6f));
        Segment(p0, p1, t, Faded(kKnob, a));
        Segment(p1, p2, t, Faded(kKnob, a));
    } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(&control)) {
        // An arrow at the right end: down, or up while the list is open.
        const float size = std::min(r.height * 0.3f, 12.0f);
        // At a height of 40, size is 12: the arrow is 24 wide, 12 high and centred 20 from the
        // right edge.
        const Vector2 c{r.x + r.width - r.height * 0.5f, r.y + r.height * 0.5f};
        const float flip = dropdown->IsExpanded() ? -1.0f : 1.0f;
        const Vector2 left{c.x - size, c.y + flip * size * 0.5f};
        const Vector2 right{c.x + size, c.y + flip * size * 0.5f};
        const Vector2 tip{c.x, c.y - flip * size * 0.5f};
        Use(textures_.white(), false);
        const Rect all{0, 0, 1, 1};
        Triangle(left, tip, right, all, all, Faded(kKnob, a));
    }
}

void UiRenderer::DrawFocus(const Selectable& focus) {
    const auto* rect = focus.gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    turn_ = rect->ScreenTurn();
    const Rect r = rect->ScreenRect();
    // A bright band between dark lines, so that it shows on light, dark and bright alike.
    Frame({r.x - 5, r.y - 5, r.width + 10, r.height + 10}, 2, kFocusEdge);
    // The bands lie 5 to 7, 1 to 5 and 0 to 1 pixels outside the control, so they meet without
    // overlapping and leave the control uncovered.
    Frame({r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 4, kFocus);
    Frame(r, 1, kFocusEdge);
}

// Draws all root canvases. The layout is updated before any rectangle is read, and the lists are
// rebuilt each frame because they hold plain pointers into the scene.
void UiRenderer::Draw(int width, int height, DrawStats& stats) {
    stats_ = &stats;
    atlas_.BeginFrame();
    UiLayout::UpdateIfChanged();
    tints_.clear();
    canvases_.clear();
    for (const Transform* root : World::Get().Roots())
        if (root) Find(root->gameObject(), false);
    if (canvases_.empty()) return;
    // In order, ties as found, in place: a stable sort's buffer would come from the heap
    // every frame.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j].order < canvases_[j - 1].order; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // The dropdown arrow reverses its winding when it points up, so culling would drop it in one
    // of its two states.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up with factor 1: a half covered pixel over an opaque one stays at 0.5 + 0.5 = 1,
    // where the colour's factor would leave 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    const Mat4 ortho = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, ortho.m.data());
    glBindVertexArray(vao_);
    texture_ = 0;
    clip_ = {};
    const Selectable* focus = UiNavigation::shownFocus();
    for (const RootCanvas& canvas : canvases_) {
        Walk(*canvas.object);
        if (!focus) continue;
        // Climbs from the focused control to see whether this canvas holds it. The frame is drawn
        // after the canvas's whole content, so it lies over that, outside any scroll view's clip,
        // and under the canvases sorted later.
        for (const Transform* t = &focus->transform(); t; t = t->parent()) {
            if (&t->gameObject() != canvas.object) continue;
            DrawFocus(*focus);
            break;
        }
    }
    // The last batch still waits and needs the state set above. Depth test and culling stay off,
    // so a later pass that wants them must turn them on.
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace Quarn::Client
