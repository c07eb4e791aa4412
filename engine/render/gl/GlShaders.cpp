/*
 * Holds the GLSL text for the renderer's programs and turns a vertex and fragment pair into a
 * linked program. BuildProgram picks the pair by kind, puts one shared preamble and the caller's
 * defines in front of both, compiles each stage and links them. The first step that fails ends the
 * build with a status carrying the driver's log. Nothing is cached here: each call compiles afresh
 * and the caller owns the result. A GL context must be current.
 */
#include "engine/render/gl/GlShaders.h"

#include <string>
#include <vector>

#include "engine/render/Quality.h"

namespace engine::gl {
namespace {

// Lit meshes. Per-pixel sun with an optional shadow map, a few point/spot lights, a
// hemisphere-tinted ambient and linear fog; nothing heavier, because the software
// rasteriser pays for every instruction per pixel.
const char* MeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec4 vShadowCoord;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // Per vertex: a square root per pixel is a real share of a software rasteriser's frame,
    // and the fog only ramps far from the camera, where triangles are small on screen.
    vFog = clamp((length(world.xyz - uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColour = aColour;
    vShadowCoord = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// Variants by define, so each preset's program carries no code it never runs: UNLIT (colour
// and fog only), SHADOWS (the sun's shadow map, SOFT_SHADOWS with four taps), LIGHTS (how
// many point and spot lights the loop runs over).
const char* MeshFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vShadowCoord;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform vec3 uFogColour;
#if !UNLIT
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
#endif
#if !UNLIT && SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
#endif
#if !UNLIT && LIGHTS > 0
uniform vec4 uLightPosRange[LIGHTS];
uniform vec4 uLightColour[LIGHTS];
uniform vec4 uLightSpot[LIGHTS];
#endif
layout(location = 0) out vec4 fragColour;

#if !UNLIT && SHADOWS
float SunShadow() {
    vec3 c = vShadowCoord.xyz / vShadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SOFT_SHADOWS
    // Four bilinear compare taps: a soft 3x3-ish edge for the price of four fetches.
    float s = texture(uShadowMap, vec3(c.xy + vec2(-0.5, -0.5) * uShadowTexel, c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(0.5, -0.5) * uShadowTexel, c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(-0.5, 0.5) * uShadowTexel, c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(0.5, 0.5) * uShadowTexel, c.z));
    return mix(1.0, s * 0.25, uShadowStrength);
#else
    // One bilinear compare tap: a 2x2 filtered edge, a quarter of the fetches.
    return mix(1.0, texture(uShadowMap, c), uShadowStrength);
#endif
}
#endif

void main() {
    vec4 base = texture(uTexture, vUv) * vColour * uColour;
    vec3 colour = base.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient * (0.7 + 0.3 * n.y);
    float ndl = max(dot(n, uSunDir), 0.0);
#if SHADOWS
    if (ndl > 0.0 && uShadowStrength > 0.0) ndl *= SunShadow();
#endif
    light += uSunColour * ndl;
#if LIGHTS > 0
    // A fixed count per variant and no early exits: the software rasteriser runs every
    // iteration of a loop for every pixel anyway, so a draw picks the variant for the lamps
    // that reach it, and a spare slot holds a black lamp.
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosRange[i].xyz - vWorldPos;
        float d2 = dot(toLight, toLight);
        float r2 = uLightPosRange[i].w * uLightPosRange[i].w;
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        float window = max(1.0 - d2 / r2, 0.0);
        float att = window * window / (1.0 + d2);
        float cone = clamp((dot(-l, uLightSpot[i].xyz) - uLightSpot[i].w) * uLightColour[i].w, 0.0, 1.0);
        light += uLightColour[i].rgb * (max(dot(n, l), 0.0) * att * cone);
    }
#endif
    colour *= light;
#endif
    colour += uEmissive;
    fragColour = vec4(mix(colour, uFogColour, vFog), base.a);
}
)";

// Position sits at location 0 as in the mesh shader, so a mesh's vertex array serves both
// programs. The matrices are applied one after the other to the vector, which spares a matrix
// product per vertex.
const char* DepthVs = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The colour is a constant because the depth value comes from the rasteriser. No texture is read,
// so a texture's transparent texels still write depth.
const char* DepthFs = R"(
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Full-screen triangle at the far plane; drawn after opaque geometry so covered pixels are
// rejected by the depth test before shading.
const char* SkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds a view ray per pixel: the far-plane point is unprojected, divided by w, and the camera
// position taken off. The square root makes the zenith colour come in fast above the horizon: at
// dir.y 0.25 the mix is already half. The fog band ends at dir.y 0.18 and is half gone at 0.09;
// below the horizon only fog colour is left. The sun is added last, as a tight disc (power 400)
// and a wide glow (power 12), so the fog band does not dim it.
const char* SkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColour;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));
    // Fog colour hugs the horizon so distant terrain melts into the sky.
    sky = mix(uFogColour, sky, smoothstep(0.0, 0.18, dir.y));
    float sun = max(dot(dir, uSunDir), 0.0);
    sky += uSunColour * (pow(sun, 400.0) * 1.5 + pow(sun, 12.0) * 0.18);
    fragColour = vec4(sky, 1.0);
}
)";

// Expands one instance into a camera-facing quad. Corners run from -0.5 to 0.5, as the uv offsets
// imply, so aInstance.w is the full side length: with size 2, corner x 0.5 lies 1 unit to the
// right of the centre. V is flipped so that the top corner reads v 0. uFogRange holds the start
// distance and one over the ramp length: with (50, 0.01), a corner 100 away gets fog 0.5.
const char* BillboardVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aInstance;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec2 vUv;
out vec4 vColour;
out float vFog;
void main() {
    vec3 world = aInstance.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aInstance.w;
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColour = aColour;
    vFog = clamp((length(world - uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* BillboardFs = R"(
in vec2 vUv;
in vec4 vColour;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
uniform float uAdditive;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 c = texture(uTexture, vUv) * vColour;
    float fog = vFog;
    // Additive light fades out in fog; alpha smoke takes the fog colour.
    if (uAdditive > 0.5) fragColour = vec4(c.rgb * c.a * (1.0 - fog), 1.0);
    else fragColour = vec4(mix(c.rgb, uFogColour, fog), c.a);
}
)";

// FXAA over the scene target, one full-screen triangle drawn at the target's own size (the
// window gets it through a scaled blit after): a luma-guided blend along the edge from four
// diagonal taps plus two along it.
const char* PostVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The diagonal lumas give a direction along the edge. With the left taps at 1 and the right ones
// at 0, dir is (0, 2), reduce is 0.0625 and scale 16, so (0, 32) is clamped to 8 texels; the two
// blend taps then land 1.33 texels above and below the pixel. reduce also keeps the division
// finite when both components are 0. The contrast threshold is an eighth of the brightest luma but
// at least 0.04, so dark noise is left alone. FXAA must be defined as 0 or 1, since GLSL does not
// read an undefined name in #if as 0.
const char* PostFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the scene target in uv
layout(location = 0) out vec4 fragColour;
#if FXAA
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    vec3 nw = texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 ne = texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    vec3 sw = texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 se = texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    vec2 dir = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    // Only the short blend along the edge: the wider one's two taps cost the software
    // rasteriser a fifth of the pass for a little more smoothing on long edges.
    vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    // Flat areas keep their pixel.
    vec3 c = (hi - lo < max(0.04, hi * 0.125)) ? m : a;
    fragColour = vec4(c, 1.0);
}
#else
void main() { fragColour = vec4(texture(uScene, vUv).rgb, 1.0); }
#endif
)";

// Maps pixels to clip space, with uInvHalfSize being 2 / size: at a width of 1280 it is 1/640, so
// x 0 gives -1, 640 gives 0 and 1280 gives 1. There is no flip here, so y 0 lands on the bottom
// edge of the target.
const char* UiVs = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uInvHalfSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition * uInvHalfSize - 1.0, 0.0, 1.0);
}
)";

// One program can draw both images and single-channel coverage textures: the latter are swizzled
// to white with coverage in alpha, so the product is the vertex colour cut to shape.
const char* UiFs = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

// Builds the text that goes before either stage. The version line has to come first in a GLSL
// source, so the defines follow it. They may lack a final newline, because each shader text starts
// with one.
std::string Preamble(bool gles, const std::string& defines) {
    // GLSL ES gives sampler2DShadow no default precision, nor floats in a fragment shader, so
    // without these lines the ES build would not compile.
    std::string p = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           "precision mediump sampler2DShadow;\n"
                         : "#version 330 core\n";
    p += "#define MAX_LIGHTS " + std::to_string(MaxLocalLights) + "\n";
    return p + defines;
}

const char* KindName(ProgramKind k) {
    switch (k) {
        case ProgramKind::Mesh: return "mesh";
        case ProgramKind::Depth: return "shadow depth";
        case ProgramKind::Sky: return "sky";
        case ProgramKind::Billboard: return "billboard";
        case ProgramKind::Ui: return "ui";
        case ProgramKind::Post: return "post";
    }
    // Reached only by a value outside the listed kinds. With no default case above, a compiler
    // that checks enum switches can point out a kind that was not added.
    return "?";
}

// Compiles one stage and moves it into `out` only on success. On failure the local owner deletes
// the shader object and `out` keeps what it had.
RenderStatus Compile(GLenum stage, const std::string& source, const char* name, Shader& out) {
    Shader shader(glCreateShader(stage));
    const char* src = source.c_str();
    // The null length array tells GL the string ends at its terminator. GL copies the text, so
    // `source` need not outlive the call.
    glShaderSource(shader.Get(), 1, &src, nullptr);
    glCompileShader(shader.Get());
    GLint ok = 0;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    // A bad shader raises no GL error; the compile status is the only place it shows.
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zeroed char makes log.data() a valid empty string in that case.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(shader.Get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        return RenderStatus::Error(std::string("shader '") + name + "' (" +
                                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") failed to compile: " +
                                   log.data());
    }
    out = std::move(shader);
    return RenderStatus::Ok();
}

}  // namespace

// Attribute locations are fixed in the shader text, but uniform locations are not, so the caller
// must look them up again after each successful build.
RenderStatus BuildProgram(ProgramKind kind, bool gles, const std::string& defines, Program& out) {
    const char* vs = nullptr;
    const char* fs = nullptr;
    // Each kind needs a case here and in KindName: a kind without one would leave both pointers
    // null, and appending null to a string is undefined.
    switch (kind) {
        case ProgramKind::Mesh: vs = MeshVs; fs = MeshFs; break;
        case ProgramKind::Depth: vs = DepthVs; fs = DepthFs; break;
        case ProgramKind::Sky: vs = SkyVs; fs = SkyFs; break;
        case ProgramKind::Billboard: vs = BillboardVs; fs = BillboardFs; break;
        case ProgramKind::Ui: vs = UiVs; fs = UiFs; break;
        case ProgramKind::Post: vs = PostVs; fs = PostFs; break;
    }
    const std::string pre = Preamble(gles, defines);
    Shader v, f;
    // Both stages get the same preamble, so version and variant defines agree and the outputs of
    // one match the inputs of the other.
    if (RenderStatus s = Compile(GL_VERTEX_SHADER, pre + vs, KindName(kind), v); !s) return s;
    if (RenderStatus s = Compile(GL_FRAGMENT_SHADER, pre + fs, KindName(kind), f); !s) return s;
    Program program(glCreateProgram());
    glAttachShader(program.Get(), v.Get());
    glAttachShader(program.Get(), f.Get());
    glLinkProgram(program.Get());
    GLint ok = 0;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    // Linking is where the two stages are checked against each other, so it can fail even though
    // both compiled.
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program.Get(), GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program.Get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        return RenderStatus::Error(std::string("shader program '") + KindName(kind) + "' failed to link: " + log.data());
    }
    // The move deletes any program `out` held before, and only now that the new one has linked, so
    // a failed build leaves the old one in place. The two shader owners delete their objects on
    // return; GL keeps attached shaders alive until the program itself goes.
    out = std::move(program);
    return RenderStatus::Ok();
}

}  // namespace engine::gl
