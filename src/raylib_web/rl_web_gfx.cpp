// The browser's drawing: WebGL, with every quad of a frame gathered into one
// buffer and sent in as few draws as texture changes allow. Quads land on the
// same pixels as on the desktop: an upright quad's edges go to whole pixels
// the way the desktop's software renderer places them, textures are sampled
// nearest and blended as SDL's "blend" mode does.
#include "rl_web.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// One corner of a triangle as the shaders read it: position in logical pixels, texture coordinates
// from 0 to 1, and a colour whose bytes reach the shader normalised, 255 becoming 1.0.
struct Vertex {
    float x, y;
    float u, v;
    float textured; // 0: a fill, the texture is not looked at
    unsigned char r, g, b, a;
};

// A texture's GL name and its size in pixels, which turns source rectangles into texture
// coordinates; a gl of 0 marks a free slot.
struct WebTexture {
    GLuint gl = 0;
    int w = 0, h = 0;
};

// Positions arrive in logical pixels and u_size maps them to clip space with y flipped so y grows
// downwards: with u_size 320 by 240, x 160 maps to 0 and y 0 to 1, the top edge.
constexpr const char *VERTEX_SHADER = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute float a_textured;
attribute vec4 a_color;
uniform vec2 u_size;
varying vec2 v_uv;
varying float v_textured;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x * 2.0 / u_size.x - 1.0, 1.0 - a_pos.y * 2.0 / u_size.y, 0.0, 1.0);
    v_uv = a_uv;
    v_textured = a_textured;
    v_color = a_color;
})";

// A fill multiplies white by its colour, so it comes out as given; a textured quad's texel is
// tinted by its colour.
constexpr const char *FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying float v_textured;
varying vec4 v_color;
void main() {
    vec4 texel = v_textured > 0.5 ? texture2D(u_texture, v_uv) : vec4(1.0);
    gl_FragColor = texel * v_color;
})";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _gl_context = 0;
GLuint _gl_program = 0;
GLuint _gl_buffer = 0;
// Texture id n lives in slot n - 1, so 0 can mean no texture; freed slots stay in place with gl 0
// until reused.
std::vector<WebTexture> _textures; // index = id - 1
std::vector<Vertex> _batch;
// A batch draws with one texture only: a quad needing another flushes first, while fills can join
// any batch since they never sample.
unsigned int _batch_texture = 0; // the texture the batch's textured quads use

// Set by the page: the test page reads frames back after they are shown.
EM_JS(int, _rl_web_keep_frames, (void), { return Module['preserveDrawingBuffer'] ? 1 : 0; });

// Gives the shader, or 0 when it does not compile, deleting it first.
GLuint _compile(GLenum kind, const char *source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool _make_program(int width, int height) {
    GLuint vs = _compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = _compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vs == 0 || fs == 0) return false;
    _gl_program = glCreateProgram();
    glAttachShader(_gl_program, vs);
    glAttachShader(_gl_program, fs);
    // Attribute slots are fixed before linking, as GL applies them only at link time, so they
    // match the numbers _bind_vertex_layout uses.
    glBindAttribLocation(_gl_program, 0, "a_pos");
    glBindAttribLocation(_gl_program, 1, "a_uv");
    glBindAttribLocation(_gl_program, 2, "a_textured");
    glBindAttribLocation(_gl_program, 3, "a_color");
    glLinkProgram(_gl_program);
    // The shaders stay attached to the program, so deleting them now only frees them once the
    // program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_gl_program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    glUseProgram(_gl_program);
    // u_size is set once, to the logical size given at open; the sampler reads texture unit 0.
    glUniform2f(glGetUniformLocation(_gl_program, "u_size"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(_gl_program, "u_texture"), 0);
    return true;
}

void _bind_vertex_layout(void) {
    // The array buffer stays bound from here on; rl_web_gfx_flush uploads into it without binding
    // it again.
    glBindBuffer(GL_ARRAY_BUFFER, _gl_buffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void *>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void *>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void *>(offsetof(Vertex, textured)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void *>(offsetof(Vertex, r)));
}

WebTexture *_texture(unsigned int id) {
    // Null for id 0, an id past the table, or a freed slot.
    if (id == 0 || id > _textures.size() || _textures[id - 1].gl == 0) return nullptr;
    return &_textures[id - 1];
}

void _push_quad(const float xs[4], const float ys[4], float u0, float v0, float u1, float v1,
                float textured, Color c) {
    const Vertex corners[4] = {
        {xs[0], ys[0], u0, v0, textured, c.r, c.g, c.b, c.a},
        {xs[1], ys[1], u1, v0, textured, c.r, c.g, c.b, c.a},
        {xs[2], ys[2], u1, v1, textured, c.r, c.g, c.b, c.a},
        {xs[3], ys[3], u0, v1, textured, c.r, c.g, c.b, c.a},
    };
    // Two triangles, corners 0-1-2 and 0-2-3, six vertices per quad; corner 0 takes (u0, v0) and
    // corner 2 (u1, v1), so callers give the corners in order round the quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        _batch.push_back(corners[i]);
}

} // namespace

bool rl_web_gfx_open(int width, int height) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // An opaque canvas without depth, stencil or multisampling: only flat 2D quads are drawn.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = _rl_web_keep_frames() != 0;
    // The drawing needs nothing beyond WebGL 1 itself, and turning every
    // extension on is a good part of the context's cost at a page's start.
    attrs.enableExtensionsByDefault = false;
    _gl_context = emscripten_webgl_create_context("#canvas", &attrs);
    // A handle of 0 or below is a failed create; a context that cannot be made current is given up
    // as well.
    if (_gl_context <= 0 ||
        emscripten_webgl_make_context_current(_gl_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        _gl_context = 0;
        return false;
    }
    if (!_make_program(width, height)) {
        rl_web_gfx_close();
        return false;
    }
    glGenBuffers(1, &_gl_buffer);
    _bind_vertex_layout();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha; the destination alpha keeps the source alpha plus what
    // remains of its own.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Room for 4096 quads at six vertices each before the vector grows.
    _batch.reserve(6 * 4096);
    return true;
}

void rl_web_gfx_close(void) {
    // Textures are deleted while the context still exists, before it is destroyed.
    for (WebTexture &t : _textures)
        if (t.gl != 0) glDeleteTextures(1, &t.gl);
    _textures.clear();
    _batch.clear();
    _batch_texture = 0;
    if (_gl_context > 0) emscripten_webgl_destroy_context(_gl_context);
    _gl_context = 0;
    _gl_program = 0;
    _gl_buffer = 0;
}

void rl_web_gfx_flush(void) {
    if (_batch.empty() || _gl_context <= 0) return;
    // The whole batch is uploaded afresh and drawn in one call; the batch's texture is rebound
    // because rl_gfx_texture_create may have bound another since.
    if (WebTexture *t = _texture(_batch_texture)) glBindTexture(GL_TEXTURE_2D, t->gl);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(Vertex)),
                 _batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_batch.size()));
    _batch.clear();
}

bool rl_gfx_ready(void) { return _gl_context > 0; }

unsigned int rl_gfx_texture_create(const Image &image) {
    if (_gl_context <= 0) return 0;
    WebTexture t;
    glGenTextures(1, &t.gl);
    if (t.gl == 0) return 0;
    t.w = image.width;
    t.h = image.height;
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.data);
    // Nearest sampling matches the desktop's pixels, and clamped edges stop a quad's border from
    // reading the texture's opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The batch's texture binding is restored when it is sent.
    for (size_t i = 0; i < _textures.size(); i++) {
        if (_textures[i].gl == 0) {
            _textures[i] = t;
            return static_cast<unsigned int>(i + 1);
        }
    }
    _textures.push_back(t);
    return static_cast<unsigned int>(_textures.size());
}

void rl_gfx_texture_destroy(unsigned int id) {
    WebTexture *t = _texture(id);
    if (t == nullptr) return;
    // Queued quads still sample this texture, so they are drawn before it goes.
    if (_batch_texture == id) rl_web_gfx_flush();
    glDeleteTextures(1, &t->gl);
    *t = WebTexture{};
}

bool rl_gfx_texture_exists(unsigned int id) { return _texture(id) != nullptr; }

void rl_backend_fill(RlQuad dst, Color color) {
    if (_gl_context <= 0) return;
    // Fills carry no texture, so they join the current batch without a flush.
    const RlQuad q = rl_quad_on_pixels(dst);
    const float xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x};
    const float ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
    _push_quad(xs, ys, 0, 0, 0, 0, 0, color);
}

void rl_backend_copy(unsigned int id, const int src[4], RlQuad dst, Color tint, float rotation,
                     Vector2 center, int flip) {
    WebTexture *t = _texture(id);
    if (t == nullptr || _gl_context <= 0) return;
    if (id != _batch_texture) {
        rl_web_gfx_flush();
        _batch_texture = id;
    }
    // Pixels to 0..1 coordinates: src {16, 0, 16, 16} on a 64 by 32 texture gives u from 0.25 to
    // 0.5 and v from 0 to 0.5.
    float u0 = static_cast<float>(src[0]) / t->w, u1 = static_cast<float>(src[0] + src[2]) / t->w;
    float v0 = static_cast<float>(src[1]) / t->h, v1 = static_cast<float>(src[1] + src[3]) / t->h;
    // A flip swaps the coordinates, so the same corners read the image mirrored.
    if (flip & RL_FLIP_X) std::swap(u0, u1);
    if (flip & RL_FLIP_Y) std::swap(v0, v1);
    if (rotation == 0) {
        // Only upright quads are snapped to whole pixels; turned ones keep their exact corners.
        const RlQuad q = rl_quad_on_pixels(dst);
        const float xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x};
        const float ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
        _push_quad(xs, ys, u0, v0, u1, v1, 1, tint);
        return;
    }
    // Turned clockwise (y grows downwards) around the pivot.
    const float px = dst.x + center.x, py = dst.y + center.y;
    // Degrees to radians; with y downwards, positive angles turn clockwise on screen: at 90
    // degrees c is 0 and s is 1, so a corner one pixel right of the pivot moves to one pixel below
    // it.
    const float rad = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float lx[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
    const float ly[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
    float xs[4], ys[4];
    for (int i = 0; i < 4; i++) {
        const float dx = lx[i] - px, dy = ly[i] - py;
        xs[i] = px + dx * c - dy * s;
        ys[i] = py + dx * s + dy * c;
    }
    _push_quad(xs, ys, u0, v0, u1, v1, 1, tint);
}

void rl_backend_clear(Color color) {
    if (_gl_context <= 0) return;
    // Quads queued before the clear are drawn first; left in the batch, they would be drawn over
    // the cleared screen.
    rl_web_gfx_flush();
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
