// A screen-wide overlay: a warm vignette that darkens the corners like the
// worn edge of a sheet, and a fine film grain that moves with TIME.
uniform vec4 vignette_color = vec4(0.05, 0.035, 0.022, 1.0);
uniform float vignette_strength = 0.16;
uniform float vignette_inner = 0.46;
uniform float vignette_outer = 1.18;
uniform float grain_strength = 0.026;
uniform float grain_speed = 18.0;
uniform float grain_scale = 1.35;
// uint(mod(seed, 65521.0)) of the overlay's seed, worked out once by the
// overlay instead of at every pixel (this is the default seed's).
uniform float seed_offset = 14632.0;

float grain_hash(vec2 p, float frame) {
  uvec3 v = uvec3(ivec3(ivec2(floor(p)), int(frame))) + uvec3(uint(seed_offset));
  v = v * 1664525u + 1013904223u;
  v.x += v.y * v.z;
  v.y += v.z * v.x;
  v.z += v.x * v.y;
  v ^= v >> 16u;
  return float(v.x & 0xffffu) / 65535.0;
}

void fragment() {
  vec2 d = (SCREEN_UV - vec2(0.5)) * 2.0;
  // Corners of a 16:9 frame reach about 1.41, past the default outer ring.
  float r = length(d * vec2(1.0, 0.82));
  float v = smoothstep(vignette_inner, max(vignette_outer, vignette_inner + 0.001), r);
  float frame = floor(TIME * grain_speed);
  float g = grain_hash(FRAGMENT_POSITION / max(grain_scale, 0.1), frame) - 0.5;
  float a_vignette = clamp(v * vignette_strength, 0.0, 1.0);
  float a_grain = abs(g) * 2.0 * grain_strength;
  vec3 grain_rgb = g > 0.0 ? vec3(1.0, 0.96, 0.86) : vignette_color.rgb;
  float a = a_vignette + a_grain * (1.0 - a_vignette);
  vec3 rgb = a > 0.0 ? (vignette_color.rgb * a_vignette + grain_rgb * a_grain * (1.0 - a_vignette)) / a
                     : vignette_color.rgb;
  // The rectangle's own colour, not COLOR: reading COLOR samples its
  // texture, which a software rasteriser pays for at every pixel.
  COLOR = vec4(rgb, VERTEX_COLOR.a * a);
}
