/*
 * Compiles shaders, uploads pictures as textures and describes vertex layouts, all of which needs
 * a current OpenGL context. A shader that fails to compile or link throws with the driver's log.
 * The texture cache uploads a picture on first use, gives the same texture while the picture is
 * unchanged, and frees it in Sweep once the picture is gone.
 */
#include "client/Gl.h"

#include <string>

namespace Quarn::Client {

// A const at namespace scope is private to its file unless declared extern. The three locations
// fit FloatAttributes called with sizes 3, 2 and 4.
extern const char* const kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
})";

// uCoverage: the texture holds coverage in its red channel (the glyph atlas), not colours.
extern const char* const kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = uCoverage ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
})";

namespace {
GLuint Compile(const char* program, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // Deleted before the throw, as the caller never gets the name.
        glDeleteShader(shader);
        throw WindowError(std::string("the ") + program + " shader does not compile: " + log);
    }
    return shader;
}
}  // namespace

Program::Program(const char* name, const char* vertex, const char* fragment) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Shaders still attached are only marked for deletion and go with the program, so neither
    // outcome of the link has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // The destructor does not run for a constructor that throws, so the program is deleted
        // here.
        glDeleteProgram(id_);
        throw WindowError(std::string("the ") + name + " shader does not link: " + log);
    }
}

Program::~Program() {
    glDeleteProgram(id_);
}

// Leaves the texture bound to the active texture unit.
void UploadTexture(GLuint id, const Engine::Texture2D& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (texture.mipmaps()) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // OpenGL's default filter expects mipmaps; a texture without them would count as
        // incomplete and not show its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

TextureCache::TextureCache() {
    Engine::Texture2D white(1, 1, false);
    // White times the vertex colour is the vertex colour, so shapes without a picture can use the
    // same shader.
    white.SetPixel32(0, 0, {255, 255, 255, 255});
    glGenTextures(1, &white_);
    UploadTexture(white_, white);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Engine::Texture2D>& texture) {
    const Engine::Texture2D* t = texture.get();
    if (!t) return white_;
    Entry& e = entries_[t];
    // An address alone does not identify a picture, since a new one may take the place of one that
    // was freed. Neither owner ordering before the other means both pointers share one owner. A
    // moved pixel array or a new size also calls for an upload.
    const bool same = !e.picture.expired() && !e.picture.owner_before(texture) &&
                      !texture.owner_before(e.picture) && e.pixels == t->Pixels().data() &&
                      e.width == t->width() && e.height == t->height();
    if (!same) {
        // A stale entry keeps its texture name and only gets new contents.
        if (!e.id) glGenTextures(1, &e.id);
        UploadTexture(e.id, *t);
        e.picture = texture;
        e.pixels = t->Pixels().data();
        e.width = t->width();
        e.height = t->height();
    }
    return e.id;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The key may point to a freed picture here, so only the weak pointer is asked.
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Lays attributes one after another in each vertex, numbered from 0. Sizes 3, 2 and 4 make 9
// floats, a stride of 36 bytes, with offsets 0, 12 and 20. The vertex array and its buffer must be
// bound before the call, as OpenGL records the layout against them.
void FloatAttributes(std::initializer_list<int> sizes) {
    int floats = 0;
    for (int n : sizes) floats += n;
    const auto stride = static_cast<GLsizei>(static_cast<std::size_t>(floats) * sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, n, GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
        offset += static_cast<std::size_t>(n) * sizeof(float);
    }
}

}  // namespace Quarn::Client
