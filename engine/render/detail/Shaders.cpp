#include "render/detail/Shaders.h"

namespace shadeon::detail {

// Per-vertex colour (white for meshes without colours) times the per-instance tint. Per-instance
// data: the model matrix and the tint, so that objects of one mesh and material
// draw in one instanced call. (The instance's light list is not read here: objects sharing a
// light list draw together and get it as uniforms.)
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
invariant gl_Position;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = iColor * aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Lights: uLightPosition.w is the kind (0 directional, 1 point, 2 spot); uLightDirection.xyz
// where the light shines and .w the cosine of the cone's half angle; uLightColor.rgb colour
// times intensity and .w the range; uLightShadow.x 1 for the light with the shadow map.
// Colours are linear; the result is tone mapped (lit surfaces) and sRGB encoded.
const char* const kWorldFragment = R"(
#define MAX_LIGHTS 32
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform int uLit;
uniform int uObjectLightCount;  // the lights of the objects in this call, at most 8
uniform int uObjectLights[8];
uniform int uTextured;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec4 uLightDirection[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec4 uLightShadow[MAX_LIGHTS];
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // start, end, on (1) or off (0)
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

float shadowAt(vec4 p, float ndotl) {
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (p.w <= 0.0 || s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = 0.0006 + 0.002 * (1.0 - ndotl);
    // Linear filtering of the depth comparison already softens the edge over 2 x 2 texels.
    return texture(uShadowMap, vec3(s.xy, s.z - bias));
}

vec3 lightAt(int i, vec3 n, vec3 view, vec3 albedo) {
    vec4 pos = uLightPosition[i];
    vec4 col = uLightColor[i];
    vec3 toLight;
    float attenuation = 1.0;
    if (pos.w < 0.5) {
        toLight = -uLightDirection[i].xyz;
    } else {
        vec3 d = pos.xyz - vWorld;
        float dist = length(d);
        toLight = d / max(dist, 1e-4);
        float r = dist / max(col.w, 1e-4);
        float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
        attenuation = window * window / (1.0 + 25.0 * r * r);
        if (pos.w > 1.5) {
            float c = dot(-toLight, uLightDirection[i].xyz);
            float outer = uLightDirection[i].w;
            float inner = mix(outer, 1.0, 0.3);
            attenuation *= smoothstep(outer, inner, c);
        }
    }
    float ndotl = max(dot(n, toLight), 0.0);
    if (ndotl <= 0.0 || attenuation <= 0.0) return vec3(0.0);
    if (uLightShadow[i].x > 0.5) attenuation *= shadowAt(vShadow, ndotl);
    // A faint highlight, (n.h)^32 by five squarings (cheaper than pow on software GL).
    float s = max(dot(n, normalize(toLight + view)), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    float specular = s * 0.15;
    return col.rgb * attenuation * (albedo * ndotl + vec3(specular));
}

void main() {
    vec4 base = vColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 view = normalize(uCameraPosition - vWorld);
        c = uAmbient * base.rgb;
        // One light list for the whole call: every pixel reads the same array entries, which
        // keeps software GL fast.
        for (int k = 0; k < 8; k++) {
            if (k >= uObjectLightCount) break;
            c += lightAt(uObjectLights[k], n, view, base.rgb);
        }
        c = c * (1.0 + c / 16.0) / (1.0 + c);
    }
    if (uFog.z > 0.5) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    c = clamp(c, 0.0, 1.0);
    vec3 encoded = mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
    outColor = vec4(encoded, base.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
    // The same expression as the world shader's, so the depth pre-pass matches it exactly.
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// uMode: 0 flat colour, 1 an RGBA picture, 2 a coverage bitmap (its red channel is alpha).
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
    outColor = c;
}
)";

}  // namespace shadeon::detail
