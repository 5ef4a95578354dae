// A health bar inked on a strip of paper: a dark worn back, a fill that shows
// `hp_ratio` of the width, turns to `low_fill_color` at a third or less, is
// muted by ink and a brightness limit, and a ragged border. UV covers the
// drawn rectangle of `bar_size` pixels.
uniform float hp_ratio = 1.0;
uniform float current_hp = 1.0;
uniform float max_hp = 1.0;
uniform vec2 bar_size = vec2(54.0, 7.0);
uniform vec4 back_color = vec4(0.17, 0.07, 0.04, 0.92);
uniform vec4 fill_color = vec4(0.5, 0.68, 0.27, 0.96);
uniform vec4 low_fill_color = vec4(0.76, 0.22, 0.14, 0.96);
uniform vec4 border_color = vec4(0.08, 0.04, 0.02, 0.95);
uniform float paper_wear = 0.34;
uniform vec4 fill_ink_color = vec4(0.25, 0.18, 0.08, 1.0);
uniform float fill_ink_strength = 0.43;
uniform float fill_saturation_strength = 0.57;
uniform float fill_brightness_limit = 0.65;
uniform float seed = 20260620.0;

float bar_hash(vec2 p) {
  uvec2 v = uvec2(ivec2(floor(p)) + ivec2(1024)) + uvec2(uint(mod(seed, 65521.0)));
  v = v * 1664525u + 1013904223u;
  v.x += v.y * 1664525u;
  v.y += v.x * 1664525u;
  v ^= v >> 16u;
  return float(v.x & 0xffffu) / 65535.0;
}

void fragment() {
  vec2 px = UV * max(bar_size, vec2(1.0));
  float ratio = clamp(hp_ratio, 0.0, 1.0);
  float wear = bar_hash(px * vec2(0.5, 1.0));
  vec4 c = back_color;
  c.rgb *= 1.0 - paper_wear * 0.3 * (wear - 0.5);
  if (UV.x <= ratio && ratio > 0.0) {
    vec4 f = ratio <= 0.33 ? low_fill_color : fill_color;
    float lum = dot(f.rgb, vec3(0.2126, 0.7152, 0.0722));
    vec3 rgb = mix(vec3(lum), f.rgb, clamp(fill_saturation_strength, 0.0, 1.0));
    rgb = mix(rgb, fill_ink_color.rgb, clamp(fill_ink_strength, 0.0, 1.0) * 0.5);
    float top = max(max(rgb.r, rgb.g), rgb.b);
    float limit = clamp(fill_brightness_limit, 0.05, 1.0);
    if (top > limit) rgb *= limit / top;
    // A brush stroke: lighter along its middle, grain across it.
    float stroke = 1.0 - abs(UV.y - 0.45) * 0.6;
    rgb *= stroke * (1.0 - paper_wear * 0.35 * (bar_hash(px * vec2(0.34, 2.0) + 7.0) - 0.5));
    c = vec4(rgb, f.a);
  }
  // One pixel of ragged border all round.
  vec2 edge = min(px, max(bar_size, vec2(1.0)) - px);
  float border = 1.0 - smoothstep(0.6, 1.4 + wear * 0.5, min(edge.x, edge.y));
  c = mix(c, border_color, border);
  COLOR = vec4(c.rgb, COLOR.a * c.a);
}
