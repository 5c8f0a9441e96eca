// The GL drawing code. Sections:
//   1. programs (compile, link, uniform cache)
//   2. GPU caches for meshes and textures (lazy upload, re-upload on Version change)
//   3. render targets (HDR scene, final RGBA8, bloom, shadow map)
//   4. frame: shadow pass, per camera (clear, sky, items, particles, composite), overlay
#define GL_GLEXT_PROTOTYPES 1
#include "engine/render/gl/GlRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// ---- 1. programs ---------------------------------------------------------------------------

namespace {

// Returns the shader's name, or 0 with the driver's log in `error`. A failed shader is deleted
// here, so the caller has nothing to release.
GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked program and its uniform locations. The setters go through glUniform*, which writes to
// the program in use, so glUseProgram(id) has to come before them.
struct Program {
    GLuint id = 0;
    std::unordered_map<const char*, GLint> locations;
    // Asks GL once per name and caches the answer. The map compares the pointer and not the text,
    // so a name has to be a string literal or other storage that outlives the program. A uniform
    // the program doesn't have is cached as -1, which glUniform* ignores, so one drawing path can
    // serve variants with different uniforms.
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    /// `defines` go after the fragment shader's #version line ("#define ALPHA_TEST\n").
    bool Build(const char* vs, const char* fs, std::string& error, const char* defines = nullptr) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        if (!v) return false;
        std::string fsText = fs;
        if (defines) {
            size_t eol = fsText.find('\n');
            // GLSL wants #version ahead of other code, so the text goes in behind the first line
            // break. With "#version 330\n" the break is at index 12 and the defines start at 13.
            fsText.insert(eol == std::string::npos ? 0 : eol + 1, defines);
        }
        GLuint f = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), error);
        if (!f) {
            glDeleteShader(v);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // Deleting an attached shader only marks it; GL frees it together with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        // A program that fails to link keeps its `id`, so Destroy still releases it.
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = std::string("program link failed: ") + log;
            return false;
        }
        return true;
    }
    // Clearing `id` makes a second call harmless.
    void Destroy() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, Vector2 v) { glUniform2f(Loc(n), v.x, v.y); }
    void Set(const char* n, Vector3 v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    void Set(const char* n, Color c) { glUniform4f(Loc(n), c.r, c.g, c.b, c.a); }
    // For three-component uniforms: the alpha is dropped. Set with a Color sends four components,
    // and GL rejects a call whose size doesn't match the uniform.
    void SetRgb(const char* n, Color c) { glUniform3f(Loc(n), c.r, c.g, c.b); }
    void Set(const char* n, float x, float y, float z, float w) { glUniform4f(Loc(n), x, y, z, w); }
    // GL_FALSE hands the sixteen floats over as they lie, which GL reads column by column.
    void Set(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, m.m); }
};

// The switch has no default, so a compiler can warn when a new BlendFactor lacks a case. A value
// outside the enum falls through to GL_ONE.
GLenum GlBlend(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// ---- 2. GPU caches -----------------------------------------------------------------------

struct GpuMesh {
    // The vertex array records the attribute layout and the index buffer, so binding `vao` is
    // enough to draw.
    GLuint vao = 0, vbo = 0, ebo = 0;
    // The mesh's Version() at the last upload; a different value there makes MeshFor upload again.
    uint64_t version = 0;
    // Weak, so the cache doesn't keep a mesh alive; once it expires CollectGarbage frees the GL
    // objects.
    std::weak_ptr<Mesh> owner;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    bool alpha = false;
    std::weak_ptr<Texture> owner;
};

// An offscreen picture: a colour texture that later passes can sample, and a depth renderbuffer
// that stays 0 when none was asked for.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Resetting the struct to zeros lets MakeTarget call this on a target that was not made yet, and
// lets it run twice.
void DestroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Replaces whatever `t` held, so the old names must not be in use elsewhere. On failure the
// objects stay in `t` for the next DestroyTarget.
bool MakeTarget(Target& t, int w, int h, GLenum internalFormat, GLenum type, bool withDepth) {
    DestroyTarget(t);
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // A null pointer allocates storage without filling it; the contents are undefined until a
    // clear or a draw.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RGBA, type, nullptr);
    // GL's default minifying filter wants mipmaps. These textures have only level 0 and would
    // sample as incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps a blur at one edge from picking up colours of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

}  // namespace

struct GlRenderer::Impl {
    // The overlay's panels and bars have no texture; they skip the (white) lookup, which is
    // most of a blended quad's cost on a software rasteriser.
    Program shadow, shadowCutout, sky, bright, blur, particle, overlay, overlayFlat;
    // The mesh and composite programs by variant (the bits below), each built the first time
    // a frame needs it. The cut-out variants discard fragments; the others never do, which
    // keeps early depth testing on for almost everything (a shader that may discard loses
    // it). The textured variants sample the main texture; most materials have none and skip
    // the lookup (a white texel would change nothing but costs a filtered fetch per pixel).
    std::map<uint32_t, Program> meshPrograms, compositePrograms;
    bool warnedProgram = false;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    Target hdr, final, bloomA, bloomB;
    // Windows take the frame's last pass straight into their own framebuffer (object 0), so
    // nothing is copied afterwards; frames without post-processing need its depth buffer for
    // that. `out` is where the current frame goes, `window` stands for the default one.
    bool toWindow = false, windowDepth = false;
    Target window;
    Target* out = &final;
    GLuint shadowFbo = 0, shadowTex = 0, samplerHard = 0, samplerSoft = 0;
    // `shadowSize` is the map's present side in texels. `configuredShadowSize` is the side set at
    // Init and the upper limit when a frame asks for another size.
    int shadowSize = 2048, configuredShadowSize = 2048;
    // Has no attributes. The core profile refuses to draw without a bound vertex array, so the
    // full-screen passes bind this one and supply no vertex data.
    GLuint emptyVao = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    // Counts finished frames and paces CollectGarbage.
    int64_t frames = 0;
    // Limits the unknown-shader warning to one for the renderer's lifetime, whichever shader name
    // comes first.
    bool warnedShader = false;

    ~Impl() {
        for (Program* p : {&shadow, &shadowCutout, &sky, &bright, &blur, &particle, &overlay, &overlayFlat})
            p->Destroy();
        for (auto* programs : {&meshPrograms, &compositePrograms})
            for (auto& [key, p] : *programs) p.Destroy();
        for (auto& [id, m] : meshes) DropMesh(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (Target* t : {&hdr, &final, &bloomA, &bloomB}) DestroyTarget(*t);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        GLuint samplers[2] = {samplerHard, samplerSoft};
        glDeleteSamplers(2, samplers);
        GLuint vaos[3] = {emptyVao, particleVao, overlayVao};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[3] = {particleVbo, overlayVbo, overlayEbo};
        glDeleteBuffers(3, bufs);
    }

    // The names stay in `m`, so the entry must not be used afterwards; CollectGarbage erases it
    // right away.
    static void DropMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    // Returns the GL copy of a non-null mesh, uploading it when it is new or its Version changed.
    // The reference stays valid while other meshes are added, because unordered_map doesn't move
    // its elements, and ends when CollectGarbage erases the entry. An upload leaves this mesh's
    // vertex array bound and a cache hit binds nothing, so callers bind it themselves.
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->Id()];
        // `vao` is tested too, because a fresh entry has version 0 and a mesh might have the same.
        if (g.vao && g.version == mesh->Version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            // The vertex array has to be bound first: the attribute pointers and the index buffer
            // binding that follow are recorded in it.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            // Position 3, normal 3, uv 2 and colour 4 make 12 floats, or 48 bytes. They start at
            // bytes 0, 12, 24 and 32.
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
        }
        size_t n = mesh->vertices.size();
        std::vector<float> data(n * 12);
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * 12];
            Vector3 p = mesh->vertices[i];
            // Normals, uvs and colours may be shorter than the vertex list. The missing ones
            // become an up normal, a zero uv and white.
            Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3::Up();
            Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
            Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
            d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
            d[6] = uv.x, d[7] = uv.y, d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
        }
        // Indices past the vertex array would make the driver read out of bounds.
        std::vector<uint32_t> idx;
        idx.reserve(mesh->indices.size());
        // A bad index becomes 0 and is not left out, so the count stays the same and the sub-mesh
        // ranges still point at the right triangles. With 4 vertices, the indices 0, 1, 9 are
        // uploaded as 0, 1, 0, a triangle without area.
        for (uint32_t i : mesh->indices) idx.push_back(i < n ? i : 0);
        // The index upload below goes to the buffer recorded in the bound vertex array, so another
        // mesh's array left bound here would have its indices overwritten.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        g.version = mesh->Version();
        g.owner = mesh;
        return g;
    }

    GLuint TextureFor(const std::shared_ptr<Texture>& tex) {
        const std::shared_ptr<Texture>& t = tex ? tex : Texture::White();
        GpuTexture& g = textures[t->Id()];
        if (g.id && g.version == t->Version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int w = std::max(t->Width(), 1), h = std::max(t->Height(), 1);
        const uint8_t white[4] = {255, 255, 255, 255};
        const void* px = t->Pixels().empty() ? static_cast<const void*>(white) : t->Pixels().data();
        if (t->Pixels().empty()) w = h = 1;
        // An Alpha8 texture uploads one byte a texel and samples as white with that alpha.
        bool alpha = t->Format() == TextureFormat::Alpha8 && !t->Pixels().empty();
        GLenum format = alpha ? GL_RED : GL_RGBA;
        if (g.width == w && g.height == h && g.alpha == alpha)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, px);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, px);
        const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN,
                                  alpha ? GL_ONE : GL_BLUE, alpha ? GL_RED : GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        g.alpha = alpha;
        bool linear = t->Filter() == FilterMode::Bilinear;
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = t->Wrap() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.width = w;
        g.height = h;
        g.version = t->Version();
        g.owner = t;
        return g.id;
    }

    // Assets freed by the game leave their GPU copies behind; sweep them now and then.
    void CollectGarbage() {
        // erase returns the next entry, so the iterator advances only when nothing was removed.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                DropMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            // The white texture is exempt, as it stands in for missing textures in TextureFor.
            if (it->second.owner.expired() && it->first != Texture::White()->Id()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    static constexpr uint32_t kUnlit = 1, kCutout = 2, kTextured = 4, kFog = 8, kPointLights = 16,
                              kHardShadows = 32, kSoftShadows = 64, kVertexColor = 128;
    static constexpr int kBloomScale = 8;
    static constexpr uint32_t kBloom = 1, kToneMap = 2, kVignette = 4;

    static Program* Variant(std::map<uint32_t, Program>& programs, uint32_t key, const char* vs,
                            const char* fs, const std::string& defines, std::string& error) {
        auto it = programs.find(key);
        if (it != programs.end()) return it->second.id ? &it->second : nullptr;
        Program& p = programs[key];
        if (!p.Build(vs, fs, error, defines.c_str())) {
            // Remembered as failed (id 0), so a broken variant is not recompiled every frame.
            p.Destroy();
            return nullptr;
        }
        return &p;
    }

    Program* MeshProgram(uint32_t key, std::string& error) {
        // Unlit surfaces take no light, no shadow and no fog.
        if (key & kUnlit) key &= kUnlit | kCutout | kTextured | kVertexColor;
        std::string d;
        if (key & kCutout) d += "#define ALPHA_TEST 1\n";
        if (key & kTextured) d += "#define MAIN_TEX 1\n";
        if (key & kVertexColor) d += "#define VERTEX_COLOR 1\n";
        if (key & kFog) d += "#define FOG 1\n";
        if (key & kPointLights) d += "#define POINT_LIGHTS 1\n";
        if (key & kHardShadows) d += "#define SHADOWS 1\n";
        if (key & kSoftShadows) d += "#define SHADOWS 2\n";
        return Variant(meshPrograms, key, kMeshVertex, key & kUnlit ? kUnlitFragment : kStandardFragment, d,
                       error);
    }

    Program* CompositeProgram(uint32_t key, std::string& error) {
        std::string d;
        if (key & kBloom) d += "#define BLOOM 1\n";
        if (key & kToneMap) d += "#define TONE_MAP 1\n";
        if (key & kVignette) d += "#define VIGNETTE 1\n";
        return Variant(compositePrograms, key, kFullscreenVertex, kCompositeFragment, d, error);
    }

    void WarnProgram(const std::string& error) {
        if (warnedProgram) return;
        warnedProgram = true;
        Log::Error("render", "a shader variant failed to build, its items are not drawn: {}", error);
    }

    // ---- 3. targets ----------------------------------------------------------------------

    bool EnsureTargets(int w, int h) {
        if (final.fbo && final.width == w && final.height == h) return true;
        bool ok = MakeTarget(hdr, w, h, GL_RGBA16F, GL_HALF_FLOAT, true);
        // The final picture has a depth buffer of its own: frames without post-processing
        // draw straight into it and skip the floating-point buffer and the composite.
        ok = MakeTarget(final, w, h, GL_RGBA8, GL_UNSIGNED_BYTE, true) && ok;
        // Bloom is a wide blur (about ten pixels either way); an eighth of the resolution
        // carries it, at a sixty-fourth of the fill.
        int bw = std::max(w / kBloomScale, 1), bh = std::max(h / kBloomScale, 1);
        ok = MakeTarget(bloomA, bw, bh, GL_RGBA16F, GL_HALF_FLOAT, false) && ok;
        ok = MakeTarget(bloomB, bw, bh, GL_RGBA16F, GL_HALF_FLOAT, false) && ok;
        if (!ok) Log::Error("render", "render targets of {}x{} are incomplete", w, h);
        return ok;
    }

    // Gives the same texture name new storage, so its attachment to `shadowFbo` remains. The old
    // depths are lost, so ShadowPass has to fill the map again before it is read.
    void ResizeShadowMap(int size) {
        if (size == shadowSize) return;
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    bool MakeShadowMap(int size, std::string& error) {
        // A setting of 100 gives a map of 256, and 10000 gives 8192.
        shadowSize = std::clamp(size, 256, 8192);
        configuredShadowSize = shadowSize;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        // While meshes draw, the sampler object bound to the unit overrides these filters.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has no colour attachment, so drawing to and reading from colour are both
        // turned off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            error = "shadow map framebuffer incomplete";
            return false;
        }
        // Hard shadows take one nearest sample; soft ones let the hardware blend 2x2 depth
        // comparisons and then average a 3x3 kernel of those in the shader.
        glGenSamplers(1, &samplerHard);
        glGenSamplers(1, &samplerSoft);
        for (GLuint s : {samplerHard, samplerSoft}) {
            bool soft = s == samplerSoft;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, soft ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, soft ? GL_LINEAR : GL_NEAREST);
            // Outside the map a lookup returns the border depth 1. The comparison passes when the
            // reference is at most the stored depth, so surfaces beyond the map's edge count as
            // lit.
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            const float border[4] = {1, 1, 1, 1};
            glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
            // Makes a lookup return the result of the depth comparison, not the depth itself.
            glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        return true;
    }

    // ---- 4. frame ------------------------------------------------------------------------

    void ShadowPass(const FrameData& f, RenderStats& stats) {
        // Draws the casters' depth as the light sees it. Draw calls this after ResizeShadowMap and
        // before the cameras, whose lit programs sample the result.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // glClear obeys both the scissor box and the depth mask. The frame before can leave either
        // in a state that would spare part or all of the map.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light by 1.5 times the polygon's slope plus 3
        // depth units, so that a lit surface doesn't shadow itself.
        glPolygonOffset(1.5f, 3.0f);
        // Both faces go into the map: thin objects (walls, ramps, the ground plane) would
        // leak light at their edges with back faces culled.
        glDisable(GL_CULL_FACE);
        // Uniforms belong to a program and outlast a switch, so the values shared by the casters
        // are set once here for both programs.
        for (Program* p : {&shadow, &shadowCutout}) {
            glUseProgram(p->id);
            p->Set("uLightVP", f.shadow.lightViewProjection);
            p->Set("uMainTex", 0);
        }
        glActiveTexture(GL_TEXTURE0);
        // Starts empty although the loop above left a program in use, so the first caster selects
        // its own.
        const Program* current = nullptr;
        GLuint boundVao = 0;
        for (const DrawItem& it : f.shadow.casters) {
            Mesh::SubMesh sm = it.mesh->GetSubMesh(it.subMesh);
            // The range is checked against the mesh's index list, which is as long as the uploaded
            // one. With 36 indices, a sub-mesh of 12 starting at 30 would end at 42 and is
            // skipped.
            if (sm.indexCount == 0 || sm.firstIndex + sm.indexCount > it.mesh->indices.size()) continue;
            GpuMesh& g = MeshFor(it.mesh);
            Program& p = it.state.alphaTest ? shadowCutout : shadow;
            if (current != &p) {
                glUseProgram(p.id);
                current = &p;
            }
            p.Set("uModel", it.model);
            // The material matters only for cut-out casters, whose holes must let light through.
            // Solid ones need nothing but depth.
            if (it.state.alphaTest) {
                const Material& m = *it.material;
                p.Set("uCutoff", it.state.cutoff);
                p.Set("uAlpha", m.GetColor().a);
                p.Set("uUVST", m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                      m.mainTextureOffset.y);
                glBindTexture(GL_TEXTURE_2D, TextureFor(m.MainTexture()));
            }
            if (boundVao != g.vao) {
                glBindVertexArray(g.vao);
                boundVao = g.vao;
            }
            // The last argument is a byte offset into the index buffer: index 30 lies at byte 120.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.shadowCasters;
            stats.shadowTriangles += sm.indexCount / 3;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // Left on, the offset would also shift the depths of the camera passes.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void SetViewUniforms(Program& p, const FrameData& f, const CameraView& v, bool lit) {
        glUseProgram(p.id);
        p.Set("uViewProj", v.projection * v.view);
        p.Set("uMainTex", 0);
        if (!lit) return;
        const RenderEnvironment& env = *f.environment;
        p.Set("uCamPos", v.position);
        p.SetRgb("uAmbient", env.ambientLight);
        const LightData* sun = nullptr;
        std::vector<const LightData*> points;
        for (const LightData& l : f.lights) {
            if (l.type == LightType::Directional && !sun)
                sun = &l;
            else if (l.type == LightType::Point && points.size() < 4)
                points.push_back(&l);
        }
        p.Set("uHasSun", sun ? 1 : 0);
        if (sun) {
            p.Set("uSunDir", sun->direction);
            p.SetRgb("uSunColor", sun->color);
        }
        p.Set("uPointCount", static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            static const char* const pos[4] = {"uPointPosRange[0]", "uPointPosRange[1]", "uPointPosRange[2]",
                                               "uPointPosRange[3]"};
            static const char* const col[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]",
                                               "uPointColor[3]"};
            Vector3 q = points[i]->position;
            p.Set(pos[i], q.x, q.y, q.z, std::max(points[i]->range, 0.01f));
            p.SetRgb(col[i], points[i]->color);
        }
        bool shadowOn = f.shadow.active;
        p.Set("uLightVP", f.shadow.lightViewProjection);
        p.Set("uShadowMap", 1);
        p.Set("uShadowTexel",
              Vector2{1.0f / static_cast<float>(shadowSize), 1.0f / static_cast<float>(shadowSize)});
        float strength = 1, bias = 0.05f;
        for (const LightData& l : f.lights)
            if (l.type == LightType::Directional && l.shadows != LightShadows::None) {
                strength = l.shadowStrength;
                bias = l.shadowBias;
                break;
            }
        p.Set("uShadowNormalOffset", shadowOn ? f.shadow.texelSize * 1.5f : 0.0f);
        p.Set("uShadowStrength", strength);
        p.Set("uShadowBias", bias);
        p.SetRgb("uFogColor", env.fogColor);
        p.Set("uFogDensity", env.fogDensity);
    }

    // The GL state the last draw left, so a run of items with the same material sets nothing.
    struct DrawCache {
        const Program* program = nullptr;
        int blend = -1;  // -1 unknown, 0 off, 1 on
        GLenum src = 0, dst = 0;
        int zWrite = -1;
        GLuint texture = ~0u, vao = 0;
        const Material* material = nullptr;  // whose uniforms the current program holds
    };

    // Brings blending and depth writes to what the item wants and skips calls that would change
    // nothing.
    static void ApplyState(const PipelineState& s, DrawCache& c) {
        if (s.blend) {
            if (c.blend != 1) glEnable(GL_BLEND);
            GLenum src = GlBlend(s.src), dst = GlBlend(s.dst);
            // Factors are compared only while blending is known to be on. After a spell without
            // blending they are sent again.
            if (c.blend != 1 || c.src != src || c.dst != dst) glBlendFunc(src, dst);
            c.blend = 1;
            c.src = src;
            c.dst = dst;
        } else if (c.blend != 0) {
            glDisable(GL_BLEND);
            c.blend = 0;
        }
        int z = s.zWrite ? 1 : 0;
        if (c.zWrite != z) glDepthMask(z ? GL_TRUE : GL_FALSE);
        c.zWrite = z;
    }

    void DrawItems(const FrameData& f, const CameraView& v, size_t first, size_t last, RenderStats& stats) {
        // Each program gets the view's uniforms once, the first time an item needs it.
        std::vector<const Program*> ready;
        DrawCache c;
        // What the frame has decides the lit variant for every item of it.
        uint32_t frameBits = f.environment->fog ? kFog : 0;
        if (f.shadow.active) frameBits |= f.shadow.mode == LightShadows::Soft ? kSoftShadows : kHardShadows;
        for (const LightData& l : f.lights)
            if (l.type == LightType::Point) frameBits |= kPointLights;
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = first; i < last; ++i) {
            const DrawItem& it = v.items[i];
            const Material& m = *it.material;
            Mesh::SubMesh sm = it.mesh->GetSubMesh(it.subMesh);
            if (sm.indexCount == 0 || sm.firstIndex + sm.indexCount > it.mesh->indices.size()) continue;
            bool unlitShader = m.Shader() == "Unlit";
            if (!unlitShader && m.Shader() != "Standard" && !warnedShader) {
                Log::Warning("render", "unknown shader \"{}\" drawn as Standard", m.Shader());
                warnedShader = true;
            }
            // A surface that takes no shadow draws with the variant that looks none up.
            uint32_t key = (it.receiveShadows ? frameBits : frameBits & ~(kHardShadows | kSoftShadows)) |
                           (unlitShader ? kUnlit : 0) | (it.state.alphaTest ? kCutout : 0) |
                           (m.MainTexture() ? kTextured : 0) | (it.mesh->colors.empty() ? 0 : kVertexColor);
            std::string error;
            Program* variant = MeshProgram(key, error);
            if (!variant) {
                WarnProgram(error);
                continue;
            }
            Program& p = *variant;
            if (std::find(ready.begin(), ready.end(), &p) == ready.end()) {
                SetViewUniforms(p, f, v, !unlitShader);
                ready.push_back(&p);
                c.program = &p;
                c.material = nullptr;
            }
            if (c.program != &p) {
                glUseProgram(p.id);
                c.program = &p;
                c.material = nullptr;
            }
            ApplyState(it.state, c);
            p.Set("uModel", it.model);
            Matrix4x4 nm = it.model.Inverse().Transpose();
            const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5],
                                 nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
            glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, n3);
            // Items sorted near to far often share a material (road pieces, houses, props).
            if (c.material != &m) {
                p.Set("uUVST", m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                      m.mainTextureOffset.y);
                p.Set("uColor", m.GetColor());
                p.Set("uCutoff", it.state.cutoff);
                p.Set("uPremultiply", it.state.premultiply ? 1 : 0);
                if (!unlitShader) {
                    // Per material, not per pixel: the highlight's exponent and strength.
                    float gloss = std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f);
                    p.Set("uShininess", std::exp2(10.0f * gloss + 1.0f));
                    p.Set("uSpecStrength", 0.04f + 0.5f * gloss * gloss);
                    p.SetRgb("uEmission", m.GetColor("_EmissionColor"));
                }
                GLuint tex = TextureFor(m.MainTexture());
                if (c.texture != tex) glBindTexture(GL_TEXTURE_2D, tex);
                c.texture = tex;
                c.material = &m;
            }
            GpuMesh& g = MeshFor(it.mesh);
            if (c.vao != g.vao) glBindVertexArray(g.vao);
            c.vao = g.vao;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += sm.indexCount / 3;
        }
    }

    void DrawParticles(const CameraView& v, RenderStats& stats) {
        // Both lists empty means no GL state is touched.
        if (v.alphaParticles.empty() && v.additiveParticles.empty()) return;
        glUseProgram(particle.id);
        particle.Set("uViewProj", v.projection * v.view);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glEnable(GL_BLEND);
        // Particles are still tested against the scene's depth but don't write their own, so one
        // particle can't hide another that is drawn later.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (int pass = 0; pass < 2; ++pass) {
            const auto& verts = pass == 0 ? v.alphaParticles : v.additiveParticles;
            if (verts.empty()) continue;
            // Both passes scale the source by its alpha; the first also dims what is behind.
            // Colour 0.8 with alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5 in the first pass and 0.2
            // + 0.4 = 0.6 in the second.
            glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            // Passing a size gives the buffer new storage, so the second pass need not wait for
            // the GPU to finish reading the first pass's vertices.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)),
                         verts.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
            ++stats.drawCalls;
            // A particle is two triangles, so 600 vertices count as 100 particles.
            stats.particles += static_cast<int>(verts.size() / 6);
        }
        glEnable(GL_CULL_FACE);
    }

    void DrawSky(const FrameData& f, const CameraView& v) {
        // The fullscreen triangle winds counter-clockwise; it must not be culled. It sits on
        // the far plane and passes the depth test only where nothing was drawn.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        // The sky leaves the depth buffer as it is, so the transparent items that follow are
        // tested against the opaque scene alone.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glUseProgram(sky.id);
        const RenderEnvironment& env = *f.environment;
        // Inverts the matrix the mesh programs use and so leads from clip space back to world
        // space.
        sky.Set("uInvViewProj", (v.projection * v.view).Inverse());
        sky.SetRgb("uTop", env.skyTop);
        sky.SetRgb("uHorizon", env.skyHorizon);
        sky.SetRgb("uGround", env.skyGround);
        const LightData* sun = nullptr;
        // Picks the sun by the same rule as SetViewUniforms, so the sky and the lit surfaces agree
        // on it.
        for (const LightData& l : f.lights)
            if (l.type == LightType::Directional) {
                sun = &l;
                break;
            }
        sky.Set("uHasSun", sun ? 1 : 0);
        if (sun) {
            sky.Set("uSunDir", sun->direction);
            sky.SetRgb("uSunColor", sun->color);
        }
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        // DrawItems doesn't set culling itself, and the transparent items come next.
        glEnable(GL_CULL_FACE);
    }

    // Runs the current program over a rectangle of `into`. The caller sets the program, its
    // uniforms and textures, and turns off culling, depth test and blending as needed. The
    // triangle is clipped to the viewport, so pixels outside the rectangle stay as they are.
    void Fullscreen(Target& into, int x, int y, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glViewport(x, y, w, h);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // The final target starts black; cameras that cover only part of it leave the rest so.
    // It is cleared just before it is first drawn into, so that the clear travels with that
    // pass: a software rasteriser runs a pass of its own for a lone clear.
    bool finalCleared = false;
    void ClearFinalOnce(int w, int h) {
        if (finalCleared) return;
        finalCleared = true;
        glBindFramebuffer(GL_FRAMEBUFFER, out->fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void Composite(const CameraView& v, int width, int height, RenderStats& stats) {
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        float sx = v.pixelRect.x / static_cast<float>(width), sy = v.pixelRect.y / static_cast<float>(height);
        float sw = v.pixelRect.width / static_cast<float>(width),
              sh = v.pixelRect.height / static_cast<float>(height);
        bool bloomOn = v.postProcess && v.post.bloom && v.post.bloomIntensity > 0;
        glActiveTexture(GL_TEXTURE0);
        if (bloomOn) {
            UnbindTextures();
            glUseProgram(bright.id);
            bright.Set("uSource", 0);
            bright.Set("uSourceRect", sx, sy, sw, sh);
            bright.Set("uThreshold", v.post.bloomThreshold);
            bright.Set("uSourceTexel",
                       Vector2{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)});
            // One horizontal and one vertical blur with taps 4.47 screen pixels apart (two
            // rounds of half and whole steps of a quarter-size buffer spread as one round at
            // sqrt(0.25 + 1) of its texels). Every pass costs the software rasteriser a wait
            // for all its threads, so fewer is faster; the horizontal half runs with the
            // bright pass, on the scene buffer itself.
            const float spread = 4.472f;
            bright.Set("uStepX", spread / static_cast<float>(width) * sw);
            glBindTexture(GL_TEXTURE_2D, hdr.color);
            Fullscreen(bloomB, 0, 0, bloomB.width, bloomB.height);
            glUseProgram(blur.id);
            blur.Set("uSource", 0);
            blur.Set("uStep", Vector2{0, spread / static_cast<float>(height)});
            glBindTexture(GL_TEXTURE_2D, bloomB.color);
            Fullscreen(bloomA, 0, 0, bloomA.width, bloomA.height);
            stats.drawCalls += 2;
        }
        uint32_t key = (bloomOn ? kBloom : 0) | (v.postProcess && v.post.toneMapping ? kToneMap : 0) |
                       (v.postProcess && v.post.vignette ? kVignette : 0);
        std::string error;
        Program* composite = CompositeProgram(key, error);
        if (!composite) {
            WarnProgram(error);
            return;
        }
        glUseProgram(composite->id);
        composite->Set("uSource", 0);
        composite->Set("uBloom", 1);
        composite->Set("uBloomIntensity", v.post.bloomIntensity);
        composite->Set("uExposure", v.postProcess ? v.post.exposure : 1.0f);
        composite->Set("uVignetteIntensity", v.post.vignetteIntensity);
        composite->SetRgb("uVignetteColor", v.post.vignetteColor);
        glBindTexture(GL_TEXTURE_2D, hdr.color);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        glActiveTexture(GL_TEXTURE0);
        // A camera over the whole picture overwrites every pixel of it; the clear would be a
        // full-size pass for nothing.
        if (v.pixelRect.x <= 0 && v.pixelRect.y <= 0 && v.pixelRect.width >= static_cast<float>(width) &&
            v.pixelRect.height >= static_cast<float>(height))
            finalCleared = true;
        ClearFinalOnce(width, height);
        Fullscreen(*out, static_cast<int>(v.pixelRect.x), static_cast<int>(v.pixelRect.y),
                   static_cast<int>(v.pixelRect.width), static_cast<int>(v.pixelRect.height));
        ++stats.drawCalls;
        UnbindTextures();
    }

    // A texture still bound for sampling while it is being rendered into makes the driver
    // synchronise every draw (llvmpipe flushes its whole pipeline), so render targets are
    // never left bound once a pass has read them.
    static void UnbindTextures() {
        // Unit 0 comes last and so stays active; the binds after this call rely on that.
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }

    void DrawOverlay(const OverlayBatch& batch, int width, int height, RenderStats& stats) {
        if (batch.Empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, out->fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (Program* p : {&overlayFlat, &overlay}) {
            glUseProgram(p->id);
            p->Set("uScreen", Vector2{static_cast<float>(width), static_cast<float>(height)});
            p->Set("uTex", 0);
        }
        const Program* current = &overlay;
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(OverlayVertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)), batch.indices.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const OverlayCommand* c : batch.DrawOrder()) {
            if (c->indexCount == 0 || c->firstIndex + c->indexCount > batch.indices.size()) continue;
            if (c->clip) {
                glEnable(GL_SCISSOR_TEST);
                int x0 = static_cast<int>(std::floor(c->clipRect.x)),
                    y0 = static_cast<int>(std::floor(c->clipRect.y));
                int x1 = static_cast<int>(std::ceil(c->clipRect.xMax())),
                    y1 = static_cast<int>(std::ceil(c->clipRect.yMax()));
                glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const Program* wanted = c->texture ? &overlay : &overlayFlat;
            if (wanted != current) {
                glUseProgram(wanted->id);
                current = wanted;
            }
            if (c->texture) glBindTexture(GL_TEXTURE_2D, TextureFor(c->texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c->indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(c->firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.overlayCommands;
        }
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
    }

    // Pass costs for benchmarks: the GPU is waited for at each mark, so a pass is charged only
    // with its own work. The clock is the process's CPU time, summed over every thread: a
    // software rasteriser spreads a pass over all its threads, and that sum is what a device
    // with fewer cores pays for it, however busy this machine is.
    struct PassClock {
        bool on = false;
        double last = 0;
        static double CpuMs() {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
        }
        void Start() {
            if (!on) return;
            glFinish();
            last = CpuMs();
        }
        void Charge(double& into) {
            if (!on) return;
            glFinish();
            double now = CpuMs();
            into += now - last;
            last = now;
        }
    };

    void Draw(const FrameData& f, RenderStats& stats) {
        int w = std::max(f.width, 1), h = std::max(f.height, 1);
        if (!EnsureTargets(w, h)) return;
        PassClock clock{f.timePasses, {}};
        clock.Start();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces are clockwise in the engine's left-handed frame.
        glFrontFace(GL_CW);
        glDepthFunc(GL_LEQUAL);

        UnbindTextures();
        clock.Charge(stats.sceneMs);
        if (f.shadow.active) {
            ResizeShadowMap(std::clamp(f.shadow.mapSize, 256, configuredShadowSize));
            ShadowPass(f, stats);
        }
        clock.Charge(stats.shadowMs);
        GLuint shadowSampler = f.shadow.mode == LightShadows::Soft ? samplerSoft : samplerHard;

        // Without post-processing anywhere the cameras draw straight into the final picture;
        // the composite would only have copied it. One camera with post-processing takes the
        // whole frame through the floating-point buffer, as cameras share the scene buffer.
        bool anyPost =
            std::any_of(f.views.begin(), f.views.end(), [](const CameraView& v) { return v.postProcess; });
        window.width = w;
        window.height = h;
        out = toWindow && (anyPost || windowDepth) ? &window : &final;
        Target& scene = anyPost ? hdr : *out;
        finalCleared = false;
        if (!anyPost) ClearFinalOnce(w, h);
        for (const CameraView& v : f.views) {
            ++stats.cameras;
            glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
            int vx = static_cast<int>(v.pixelRect.x), vy = static_cast<int>(v.pixelRect.y);
            int vw = static_cast<int>(v.pixelRect.width), vh = static_cast<int>(v.pixelRect.height);
            glViewport(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            switch (v.clearFlags) {
                case CameraClearFlags::Skybox:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::SolidColor:
                    glClearColor(v.background.r, v.background.g, v.background.b, 1);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::Depth:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::Nothing:
                    break;
            }
            // Unit 1 holds the shadow map with its comparing sampler only while meshes draw;
            // the composite reads the bloom texture through the same unit.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            glBindSampler(1, shadowSampler);
            glActiveTexture(GL_TEXTURE0);
            // The sky goes between the opaque and the transparent queues, at the far plane, so
            // it is only shaded where no opaque surface covers it.
            size_t opaqueEnd = 0;
            while (opaqueEnd < v.items.size() && !v.items[opaqueEnd].state.Transparent()) ++opaqueEnd;
            DrawItems(f, v, 0, opaqueEnd, stats);
            if (v.clearFlags == CameraClearFlags::Skybox) DrawSky(f, v);
            DrawItems(f, v, opaqueEnd, v.items.size(), stats);
            DrawParticles(v, stats);
            glBindSampler(1, 0);
            clock.Charge(stats.sceneMs);
            if (anyPost) Composite(v, w, h, stats);
            clock.Charge(stats.postMs);
        }
        ClearFinalOnce(w, h);
        DrawOverlay(*f.overlay, w, h, stats);
        clock.Charge(stats.overlayMs);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (++frames % 120 == 0) CollectGarbage();
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it. The context has to be
// current, as Impl frees its GL objects.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const RenderSettings& settings, std::string& error) {
    Impl& m = *impl_;
    struct ProgramSource {
        Program* p;
        const char* vs;
        const char* fs;
        const char* defines = nullptr;
    };
    const char* cutout = "#define ALPHA_TEST 1\n";
    const ProgramSource sources[] = {
        {&m.shadow, kShadowVertex, kShadowFragment},
        {&m.shadowCutout, kShadowVertex, kShadowFragment, cutout},
        {&m.sky, kSkyVertex, kSkyFragment},
        {&m.bright, kFullscreenVertex, kBrightFragment},
        {&m.blur, kFullscreenVertex, kBlurFragment},
        {&m.particle, kParticleVertex, kParticleFragment},
        {&m.overlay, kOverlayVertex, kOverlayFragment},
        {&m.overlayFlat, kOverlayVertex, kOverlayFragment, "#define UNTEXTURED 1\n"},
    };
    for (const ProgramSource& s : sources)
        if (!s.p->Build(s.vs, s.fs, error, s.defines)) return false;
    // The variants build on first use; the fullest of each is built now, so that a driver
    // that cannot take them fails here and the service can fall back.
    using I = Impl;
    const uint32_t all = I::kCutout | I::kTextured | I::kFog | I::kPointLights | I::kVertexColor;
    for (uint32_t key : {all | I::kSoftShadows, all | I::kHardShadows, I::kUnlit | all, 0u})
        if (!m.MeshProgram(key, error)) return false;
    if (!m.CompositeProgram(I::kBloom | I::kToneMap | I::kVignette, error)) return false;
    if (!m.MakeShadowMap(settings.shadowMapSize, error)) return false;
    glGenVertexArrays(1, &m.emptyVao);

    glGenVertexArrays(1, &m.particleVao);
    glGenBuffers(1, &m.particleVbo);
    glBindVertexArray(m.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

    glGenVertexArrays(1, &m.overlayVao);
    glGenBuffers(1, &m.overlayVbo);
    glGenBuffers(1, &m.overlayEbo);
    glBindVertexArray(m.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.overlayEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

void GlRenderer::DrawIntoDefaultFramebuffer() {
    Impl& m = *impl_;
    m.toWindow = true;
    // Frames without post-processing draw the cameras into it, so it needs a depth buffer;
    // without one they still go through the internal target and are copied.
    GLint bits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &bits);
    m.windowDepth = glGetError() == GL_NO_ERROR && bits >= 16;
}

void GlRenderer::Draw(const FrameData& frame, RenderStats& stats) {
    impl_->Draw(frame, stats);
}

std::vector<uint8_t> GlRenderer::ReadPixels() {
    Impl& m = *impl_;
    if (!m.final.fbo) return {};
    // The window's back buffer holds the frame until it is swapped.
    const Target& from = *m.out;
    int w = from.width, h = from.height;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, from.fbo);
    if (from.fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    std::vector<uint8_t> out(px.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&px[static_cast<size_t>(h - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
    return out;
}

// Blocks until the GPU has completed the commands given so far.
void GlRenderer::Finish() {
    glFinish();
}

void GlRenderer::BlitToDefault(int width, int height) {
    Impl& m = *impl_;
    // A frame drawn into the window is there already.
    if (!m.final.fbo || m.out == &m.window) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.final.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m.final.width, m.final.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
