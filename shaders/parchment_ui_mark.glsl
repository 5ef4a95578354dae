// Gives whatever it draws the look of ink on paper: muted, sepia-tinted
// colour, a seeded paper grain, worn edges and an optional worn alpha. COLOR
// already holds the drawn TEXTURE (white for shapes) times the vertex colour;
// the result keeps that alpha shape, so sprites, panels and marks all read as
// one hand-inked sheet.
uniform float seed = 20260620.0;
uniform float grain_strength = 0.16;
uniform float edge_wear = 0.16;
uniform float ink_tint_strength = 0.36;
uniform float paper_tint_strength = 0.2;
uniform float saturation_strength = 0.72;
uniform float brightness_limit = 0.86;
uniform float alpha_wear_strength = 0.0;

const vec3 INK = vec3(0.23, 0.14, 0.075);
const vec3 PAPER = vec3(0.93, 0.87, 0.74);

float mark_hash(vec2 p) {
  uvec2 v = uvec2(ivec2(floor(p))) + uvec2(uint(mod(seed, 65521.0)) * 747796405u);
  v = v * 1664525u + 1013904223u;
  v.x += v.y * 1664525u;
  v.y += v.x * 1664525u;
  v ^= v >> 16u;
  v.x += v.y * 1664525u;
  return float(v.x & 0xffffu) / 65535.0;
}

float mark_noise(vec2 p) {
  vec2 c = floor(p);
  vec2 f = p - c;
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mark_hash(c), mark_hash(c + vec2(1.0, 0.0)), f.x),
             mix(mark_hash(c + vec2(0.0, 1.0)), mark_hash(c + vec2(1.0, 1.0)), f.x), f.y);
}

void fragment() {
  vec4 c = COLOR;
  float lum = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
  vec3 rgb = mix(vec3(lum), c.rgb, clamp(saturation_strength, 0.0, 1.0));
  // Dark parts turn to brown ink, light parts to the paper they sit on.
  rgb = mix(rgb, INK * (0.6 + lum), clamp(ink_tint_strength, 0.0, 1.0) * (1.0 - lum));
  rgb = mix(rgb, PAPER * max(lum, 0.5), clamp(paper_tint_strength, 0.0, 1.0) * lum);
  float top = max(max(rgb.r, rgb.g), rgb.b);
  float limit = clamp(brightness_limit, 0.05, 1.0);
  if (top > limit) rgb *= limit / top;
  // Grain in screen pixels, so it stays one pen-width fine at any scale.
  vec2 gp = FRAGMENT_POSITION;
  float grain = mark_noise(gp * 0.7) * 0.6 + mark_noise(gp * 0.19) * 0.4;
  rgb *= 1.0 - grain_strength * (grain - 0.35);
  // Worn edges: where the shape's alpha falls off, the ink breaks up.
  float edge = 1.0 - smoothstep(0.35, 1.0, c.a);
  float wear = mark_noise(gp * 0.33 + vec2(17.0, 5.0));
  float a = c.a * (1.0 - clamp(edge_wear, 0.0, 1.0) * edge * wear);
  a *= 1.0 - clamp(alpha_wear_strength, 0.0, 1.0) * 0.35 * smoothstep(0.62, 0.95, wear);
  COLOR = vec4(clamp(rgb, 0.0, 1.0), a);
}
