#pragma once
// Draws the canvases over the scene: root canvases by sort order (the highest last, on top),
// each one's active objects in hierarchy order. Images show their sprite, whole or filled, in
// their rectangle; texts are laid out in their rectangle (wrapped at spaces, aligned, shrunk to
// fit with best fit) from glyphs of SDL2_ttf kept in one atlas. A graphic is tinted by its
// colour, by the state colour of the control it is the target of, and faded by its groups. A
// graphic whose object or parents are rotated is drawn turned about the pivots.
//
// The controls draw what a player expects of them where the scene leaves it out: a slider
// without a fill or handle rectangle gets a fill to its value and a handle at it, a toggle
// without a checkmark graphic an empty box or a check, a dropdown an arrow. A scroll view clips
// what lies below it to its rectangle and shows a thumb at its right edge while its content is
// taller than it. The keyboard's focus, while it is shown, is a bright frame
// around its control, over everything of its canvas.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/Gl.h"
#include "client/Mat4.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Engine {
class GameObject;
class ScrollView;
class Selectable;
class Graphic;
class Image;
class Sprite;
class Text;
}  // namespace Quarn::Engine

namespace Quarn::Client {

// Glyphs rendered once per font and size, packed in rows into pages of coverage textures. When
// every page is full, the page least recently drawn from is emptied for the new glyphs; a page
// that the present frame drew from is never emptied (a frame of more glyphs than the pages
// hold adds a page instead), so a frame never loses glyphs it is drawing, and a frame that
// meets no new glyph renders and allocates nothing.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    // Pages made before the least recently used one is emptied for new glyphs.
    static constexpr std::size_t kPages = 8;
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0;  // pixels of its picture, from the line's top
        int offsetX = 0;
        int advance = 0;
        std::uint32_t page = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    // A new frame begins: pages drawn from from now on count as in use by it.
    void BeginFrame() { ++frame_; }
    // The glyph of the character in the font (fontKey tells fonts apart). The reference holds
    // until a later frame asks for glyphs that do not fit.
    const Glyph& Get(TTF_Font* font, int fontKey, std::uint32_t codepoint);
    GLuint texture(std::uint32_t page = 0) const { return pages_[page].texture; }
    std::size_t pages() const { return pages_.size(); }
    // Glyphs rendered into the pages so far, and pages emptied for new ones.
    std::uint64_t rendered() const { return rendered_; }
    std::uint64_t evicted() const { return evicted_; }

private:
    struct Page {
        GLuint texture = 0;
        int x = 0, y = 0, rowHeight = 0;
        std::uint64_t usedIn = 0;  // the frame that last drew from it
    };
    // A page with room for a picture of that size, emptying or adding one when none has.
    std::uint32_t PageFor(int w, int h);
    void AddPage();

    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::uint32_t filling_ = 0;  // the page new glyphs go into
    std::uint64_t frame_ = 1;
    std::uint64_t rendered_ = 0, evicted_ = 0;
    std::vector<std::uint8_t> scratch_;
};

class UiRenderer {
public:
    // Fonts are the TrueType files of their names in fontFolder ("DejaVuSans.ttf").
    UiRenderer(TextureCache& textures, std::string fontFolder);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws over the bound frame buffer of that size.
    void Draw(int width, int height, DrawStats& stats);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Font {
        std::string name;
        int size;
        int key;
        TTF_Font* font;
    };
    struct Line {
        std::size_t begin, end;
        int width;
    };
    struct Tint {
        const Engine::Graphic* graphic;
        Engine::Color color;
    };

    void Find(const Engine::GameObject& object, bool underCanvas);
    void Walk(const Engine::GameObject& object);
    // What a slider, toggle or dropdown draws of itself over its graphic.
    void DrawControl(const Engine::Selectable& control, const Engine::Rect& r, float alpha);
    void DrawFocus(const Engine::Selectable& focus);
    void DrawScrollBar(const Engine::ScrollView& view, float alpha);
    // A line of that thickness in pixels, from the white texture.
    void Segment(Engine::Vector2 a, Engine::Vector2 b, float thickness, Engine::Color color);
    void Frame(const Engine::Rect& r, float thickness, Engine::Color color);
    void DrawImage(const Engine::Image& image, Engine::Color color);
    // Nine parts: the corners of the sprite's border at the canvas's scale, the edges and the
    // middle stretched between them.
    void DrawSliced(const Engine::Sprite& sprite, const Engine::Rect& r, const Engine::Rect& uv,
                    float scale, Engine::Color color);
    void DrawText(const Engine::Text& text, Engine::Color color);
    // The font of that name and pixel size; null (after one error line) when it cannot be read.
    const Font* GetFont(std::string_view name, int size);
    // Lays the text out in lines no wider than maxWidth; the widest line's width.
    int Layout(const Font& font, std::string_view text, float maxWidth);
    void Use(GLuint texture, bool coverage);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Engine::Color c);
    void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, const Engine::Rect& r,
                  const Engine::Rect& uv, Engine::Color color);
    void Flush();

    TextureCache& textures_;
    std::string fontFolder_;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t vboCapacity_ = 0;
    GlyphAtlas atlas_;
    std::vector<Font> fonts_;
    std::vector<std::string> failedFonts_;
    std::vector<Vertex> vertices_;
    std::vector<Line> lines_;
    std::vector<Tint> tints_;
    struct RootCanvas {
        const Engine::GameObject* object;
        int order;
    };
    std::vector<RootCanvas> canvases_;
    GLuint texture_ = 0;
    bool coverage_ = false;
    Engine::RectTransform::Turn turn_;  // of the graphic being drawn
    // The clip of the scroll views being walked, in whole pixels; none when width < 0.
    struct Clip {
        int x = 0, y = 0, width = -1, height = -1;
    };
    Clip clip_;
    DrawStats* stats_ = nullptr;
};

}  // namespace Quarn::Client
