// The impact frame of a critical hit, drawn from the screen behind it: the
// picture is pushed into stark ink (high contrast, sepia), radial speed lines
// burst from `impact_center` (0..1, y down), the centre flares pale, and a
// warm flash tint (`flash_color` at `flash_alpha`) lies over everything.
uniform float impact = 0.0;
uniform float flash_alpha = 0.0;
uniform vec2 impact_center = vec2(0.58, 0.55);
uniform vec4 flash_color = vec4(1.0, 0.92, 0.7, 1.0);
uniform float seed = 20260620.0;

float line_hash(float x) {
  uint v = uint(int(floor(x)) + 100000) * 747796405u + uint(mod(seed, 65521.0)) * 2891336453u;
  v ^= v >> 16u;
  v *= 2246822519u;
  v ^= v >> 13u;
  return float(v & 0xffffu) / 65535.0;
}

// Where the speed lines lie (r) and how much the centre flares (g): the
// same for every frame of one impact, so the renderer paints it once (an
// atan, a hash and three smoothsteps a pixel) and the frames read it back.
vec4 pattern() {
  // SCREEN_UV has y up; the centre comes with y down.
  vec2 centre = vec2(impact_center.x, 1.0 - impact_center.y);
  vec2 aspect = vec2(SCREEN_PIXEL_SIZE.y / SCREEN_PIXEL_SIZE.x, 1.0);
  vec2 d = (SCREEN_UV - centre) * aspect;
  float r = length(d);
  float angle = atan(d.y, d.x) / 6.2831853 + 0.5;
  float slot = angle * 96.0;
  float lines = step(0.55, line_hash(slot)) * smoothstep(0.08, 0.3, r) *
                (1.0 - smoothstep(0.0, 0.08, abs(fract(slot) - 0.5) - 0.3));
  return vec4(lines, 1.0 - smoothstep(0.0, 0.12, r), 0.0, 1.0);
}

void fragment() {
  // The texel under this pixel as it stands: a filtered read at a texel's
  // centre gives the same, at a software rasteriser's far higher price.
  vec3 behind = texelFetch(SCREEN_TEXTURE, ivec2(gl_FragCoord.xy), 0).rgb;
  vec2 at = texelFetch(PATTERN, ivec2(gl_FragCoord.xy), 0).rg;
  float k = clamp(impact, 0.0, 1.0);
  float lum = dot(behind, vec3(0.2126, 0.7152, 0.0722));
  float inked = smoothstep(0.32, 0.5, lum);
  vec3 stark = mix(vec3(0.12, 0.07, 0.04), vec3(0.98, 0.93, 0.8), inked);
  vec3 rgb = mix(behind, stark, k * 0.85);
  rgb = mix(rgb, vec3(0.1, 0.06, 0.03), at.r * k * 0.8);
  rgb = mix(rgb, vec3(1.0, 0.96, 0.86), k * at.g * 0.8);
  rgb = mix(rgb, flash_color.rgb, clamp(flash_alpha, 0.0, 1.0));
  float a = clamp(max(k, clamp(flash_alpha, 0.0, 1.0)), 0.0, 1.0);
  // The rectangle's own colour, not COLOR: reading COLOR samples its
  // texture, which a software rasteriser pays for at every pixel.
  COLOR = vec4(rgb, VERTEX_COLOR.a * (a > 0.0 ? 1.0 : 0.0));
}
