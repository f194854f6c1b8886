/*
 * Supplies the GLSL text for drawing meshes, shadows, the overlay and the finishing passes, as
 * string constants that the driver compiles at run time. Stages meet by name: an `in` of a
 * fragment stage needs an `out` of the same name and type in the vertex stage linked with it, so
 * MeshVertex can feed the lit, unlit and gradient stages, and FinishVertex those that read only
 * vUV. Attribute locations are fixed in the vertex stages, and vertex buffers have to follow them.
 * A mistake in a string shows only when a driver compiles it, not when the C++ is built.
 */
#pragma once
// Sources of the built-in shaders, in the GLSL that 3.30 core and ES 3.00 share: each
// program is the prelude of the GL in use (GlApi.h), Common, then its stage. Colours
// arrive linear (the CPU and the vertex stage decode sRGB); every target is an sRGB
// framebuffer, so blending happens in linear light and the hardware writes sRGB bytes.

namespace rivulet::engine::gl::ShaderSources {

// Both branches of each curve are computed, and step() picks one per channel: 0.02 takes the
// straight part and becomes 0.0015, 0.5 takes the power part and becomes about 0.214. LinearToSrgb
// clamps first because lit colours may exceed 1 and pow() of a negative base is undefined.
inline constexpr const char* Common = R"(
vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
)";

// The normal is made unit length before it is used, so uShadowNormalOffset is a distance in world
// units whatever the scale of the model. Only the shadow position is shifted by it; the drawn
// position is not. Vertex colours are decoded here, before interpolation, so they blend across a
// triangle in linear light; alpha is no colour and passes unchanged.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vShadowPosition;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = vec4(SrgbToLinear(aColor.rgb), aColor.a);
    vUV = aUV;
    // Sampling the shadow map a little along the normal keeps flat faces free of acne
    // without the peter-panning a large depth bias gives.
    vShadowPosition = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The tints are laid over the base colour in order, bottom bleed, snow, then stripes, so stripes
// cover snow. Back faces flip the normal and are lit like front ones. The wrapped diffuse gives
// 0.2 / 1.2, about 0.17, to a face edge-on to the light and reaches zero at a dot product of -0.2.
// Points outside the shadow map count as lit. uBottomBleed holds two heights and a strength; while
// the strength is above 0 the first height must be below the second, as smoothstep needs. Equal x
// and y in uTransparencyY switch the height fade off, which also avoids dividing by zero.
inline constexpr const char* LitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vShadowPosition;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uHasLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform bool uShadows;
uniform bool uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uAOStrength;
uniform float uLightAttenuation;
uniform vec4 uTransparencyY;
uniform bool uWinter;
uniform vec3 uSnowColor;
uniform vec3 uColorBottom;
uniform vec3 uBottomBleed;
uniform bool uStripes;
uniform vec4 uStripeColor;
uniform float uStripeScale;

out vec4 fragColor;

float ShadowFactor() {
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // 3 x 3 comparisons a texel and a half apart, each bilinearly filtered by the
    // hardware: the penumbra of a 5 x 5 kernel for a third of the taps, which matters
    // where the GPU is the CPU.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * (uShadowTexel * 1.5), p.z));
    return lit / 9.0;
}

void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUV);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;

    if (uBottomBleed.z > 0.0)
        base.rgb = mix(base.rgb, uColorBottom,
                       uBottomBleed.z * (1.0 - smoothstep(uBottomBleed.x, uBottomBleed.y, vWorldPosition.y)));
    if (uWinter) base.rgb = mix(base.rgb, uSnowColor, smoothstep(0.55, 0.85, n.y) * 0.9);
    if (uStripes) {
        // Diagonal bands across the world's ground plane, softened over a pixel so they
        // do not shimmer; only on faces that look up.
        float band = fract((vWorldPosition.x + vWorldPosition.z) * uStripeScale);
        float width = fwidth((vWorldPosition.x + vWorldPosition.z) * uStripeScale);
        float on = smoothstep(0.5 - width, 0.5 + width, band) * (1.0 - smoothstep(1.0 - width, 1.0, band));
        base.rgb = mix(base.rgb, uStripeColor.rgb, on * uStripeColor.a * smoothstep(0.55, 0.85, n.y));
    }

    // Hemisphere ambient: sky from above, warm ground bounce from below.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * uAOStrength;
    vec3 lighting = ambient * 0.55;
    if (uHasLight) {
        vec3 toLight = -uLightDirection;
        // Slightly wrapped diffuse: faces turned a little away still catch some light,
        // which keeps low-poly shapes soft instead of harsh.
        float diffuse = clamp((dot(n, toLight) + 0.2) / 1.2, 0.0, 1.0);
        float shadow = (uShadows && uReceiveShadows) ? ShadowFactor() : 1.0;
        lighting += uLightColor * diffuse * mix(1.0, shadow, uShadowStrength) * 0.75 * uLightAttenuation;
    }
    vec3 color = base.rgb * lighting;

    // A gentle rim of sky light lifts silhouettes off the background.
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), 3.0);
    color += uAmbientSky * rim * 0.12;

    float alpha = base.a;
    if (uTransparencyY.x != uTransparencyY.y)
        alpha *= clamp((vWorldPosition.y - uTransparencyY.x) / (uTransparencyY.y - uTransparencyY.x), 0.0, 1.0);
    fragColor = vec4(color, alpha);
}
)";

// Alpha is multiplied along with the colour, so each of the three factors can fade the result. The
// world position, normal and shadow position that MeshVertex also writes may go unread here.
inline constexpr const char* UnlitFragment = R"(
in vec4 vColor;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    fragColor = uColor * vColor * texture(uMainTex, vUV);
}
)";

// Two ramps meet at the middle colour, so no seam shows there: v = 0.25 is halfway from bottom to
// middle with no share of the top, 0.5 is exactly the middle colour, and 0.75 is halfway from
// middle to top.
inline constexpr const char* GradientFragment = R"(
in vec4 vColor;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uColorTop;
uniform vec3 uColorMid;
uniform vec3 uColorBot;
out vec4 fragColor;
void main() {
    float v = clamp(vUV.y, 0.0, 1.0);
    vec3 lower = mix(uColorBot, uColorMid, smoothstep(0.0, 0.5, v));
    vec3 gradient = mix(lower, uColorTop, smoothstep(0.5, 1.0, v));
    fragColor = vec4(gradient, 1.0) * uColor * vColor;
}
)";

// Position sits at location 0 as in MeshVertex, so the same vertex buffers serve both. The light
// matrix has to be the one MeshVertex gets, or the depths compared there belong to another
// projection. The normal offset is applied only on that reading side.
inline constexpr const char* ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Depth is written without any help from this stage, so it has no colour output. It still has to
// exist, because GL ES does not link a program without a fragment stage.
inline constexpr const char* ShadowFragment = R"(
void main() {}
)";

// Positions come in pixels from the top-left corner, while clip space has y pointing up, hence the
// flip: on 1280 x 720, (0, 0) becomes (-1, 1) and (640, 180) becomes (0, 0.5). Neither side of
// uScreenSize may be zero.
inline constexpr const char* OverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    vUV = aUV;
    vColor = vec4(SrgbToLinear(aColor.rgb), aColor.a);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// A one-channel texture samples as white with its value as alpha (GlTextureCache), so it takes the
// vertex colour, and masks and pictures share this one product.
inline constexpr const char* OverlayFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
)";

// Corners come from gl_VertexID alone, so three vertices are drawn without any attributes: ids 0,
// 1 and 2 give (0, 0), (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1, 3). Clipping
// leaves the part where vUV runs from 0 to 1.
inline constexpr const char* FinishVertex = R"(
out vec2 vUV;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge smoothing in one pass over the finished scene: along a luma edge, blend with the
// pixels across it, found from the luma of the four diagonal neighbours. Flat areas keep
// their pixel; the blend falls back to the nearer pair where the wider one overshoots
// the neighbourhood's luma (a thin line, a corner).
inline constexpr const char* SmoothFragment = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;

const float SpanMax = 8.0;
const float ReduceMin = 1.0 / 128.0;
const float ReduceMul = 1.0 / 8.0;

float Luma(vec3 linear) {
    // Perceptual: edges are judged as the eye sees them, not in linear light.
    return sqrt(dot(linear, vec3(0.299, 0.587, 0.114)));
}

void main() {
    vec3 centre = texture(uScene, vUV).rgb;
    float lumaNW = Luma(texture(uScene, vUV + vec2(-0.5, -0.5) * uTexel).rgb);
    float lumaNE = Luma(texture(uScene, vUV + vec2(0.5, -0.5) * uTexel).rgb);
    float lumaSW = Luma(texture(uScene, vUV + vec2(-0.5, 0.5) * uTexel).rgb);
    float lumaSE = Luma(texture(uScene, vUV + vec2(0.5, 0.5) * uTexel).rgb);
    float lumaM = Luma(centre);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
        fragColor = vec4(centre, 1.0);
        return;
    }

    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * ReduceMul, ReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SpanMax), vec2(SpanMax)) * uTexel;

    vec3 near = 0.5 * (texture(uScene, vUV + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uScene, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(uScene, vUV - dir * 0.5).rgb + texture(uScene, vUV + dir * 0.5).rgb);
    float lumaWide = Luma(wide);
    fragColor = vec4((lumaWide < lumaMin || lumaWide > lumaMax) ? near : wide, 1.0);
}
)";

// Pixels kept from the scene target drawn back into it where they were (GlBackdrop): the
// texture holds the rectangle whose lower-left corner is at uOrigin.
inline constexpr const char* KeptFragment = R"(
uniform sampler2D uKept;
uniform vec2 uOrigin;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uKept, ivec2(gl_FragCoord.xy - uOrigin), 0);
}
)";

// The finished picture into a window that is not sRGB (GL ES): sampling decodes the
// picture's bytes, and they are encoded again on the way out.
inline constexpr const char* PresentFragment = R"(
in vec2 vUV;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(LinearToSrgb(texture(uPicture, vUV).rgb), 1.0);
}
)";

} // namespace rivulet::engine::gl::ShaderSources
