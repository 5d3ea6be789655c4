#pragma once
// The OpenGL pieces the scene and UI renderers share: shader programs, the textures of the
// engine's pictures as the graphics card holds them, and the frame's draw-call count.
#include <epoxy/gl.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "client/WindowError.h"
#include "engine/image/Texture.h"

namespace Quarn::Client {

// The shader of flat-coloured, textured triangles (sprites and the UI): position, texture
// coordinates and colour a vertex; uMatrix, uTexture, and uCoverage for a coverage texture.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;

class Program {
public:
    // Compiles and links; a WindowError naming the program and the compiler's words on failure.
    Program(const char* name, const char* vertex, const char* fragment);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// The pictures uploaded so far, each kept while its picture lives. A picture whose pixels were
// replaced (a new size or a new load) is uploaded again.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // The texture of the picture; a white one for none.
    GLuint Get(const std::shared_ptr<Engine::Texture2D>& texture);
    GLuint white() const { return white_; }
    // Frees the textures whose pictures are gone.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Engine::Texture2D> picture;
        GLuint id = 0;
        const void* pixels = nullptr;
        int width = 0, height = 0;
    };
    std::unordered_map<const Engine::Texture2D*, Entry> entries_;
    GLuint white_ = 0;
};

// Where a vertex attribute starts in its buffer, as OpenGL takes it.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Describes the bound vertex buffer's vertices as float attributes 0, 1, ... of these sizes,
// one after another in each vertex.
void FloatAttributes(std::initializer_list<int> sizes);

// Uploads RGBA pixels, row 0 at the bottom, into a bound texture name.
void UploadTexture(GLuint id, const Engine::Texture2D& texture);

// Counts the draw calls of the frame.
struct DrawStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;  // of them, into the shadow map
};

}  // namespace Quarn::Client
