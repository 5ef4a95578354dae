// A stream of molten metal along the drawn strip: UV.x runs down the stream,
// UV.y across it. `flow_time` moves the bright veins, `heat` takes the colour
// from dull red to white-yellow, `mask_width_scale` widens the stream and
// the start fades in between `start_fade_begin` and `start_fade_end`.
uniform float active_ = 0.0;  // the parameter "active" (a GLSL reserved word)
uniform float flow_strength = 0.0;
uniform float heat = 1.0;
uniform float flow_time = 0.0;
uniform float mask_width_scale = 1.0;
uniform float start_fade_begin = 0.0;
uniform float start_fade_end = 0.045;

float flow_hash(vec2 p) {
  uvec2 v = uvec2(ivec2(floor(p)) + ivec2(4096));
  v = v * 1664525u + 1013904223u;
  v.x += v.y * 1664525u;
  v.y += v.x * 1664525u;
  v ^= v >> 16u;
  return float(v.x & 0xffffu) / 65535.0;
}

float flow_noise(vec2 p) {
  vec2 c = floor(p);
  vec2 f = p - c;
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(flow_hash(c), flow_hash(c + vec2(1.0, 0.0)), f.x),
             mix(flow_hash(c + vec2(0.0, 1.0)), flow_hash(c + vec2(1.0, 1.0)), f.x), f.y);
}

void fragment() {
  float along = UV.x;
  float across = UV.y - 0.5;
  float wobble = (flow_noise(vec2(along * 9.0 - flow_time * 1.3, 3.0)) - 0.5) * 0.08;
  float half_width = clamp(0.16 * mask_width_scale * (0.55 + 0.45 * flow_strength), 0.02, 0.5);
  // Falling metal narrows as it speeds up.
  half_width *= mix(1.0, 0.72, smoothstep(0.0, 1.0, along));
  float d = abs(across + wobble) / half_width;
  float body = 1.0 - smoothstep(0.78, 1.0, d);
  float veins = flow_noise(vec2(along * 14.0 - flow_time * 3.4, across * 10.0)) * 0.6 +
                flow_noise(vec2(along * 31.0 - flow_time * 5.1, across * 23.0)) * 0.4;
  float core = (1.0 - smoothstep(0.0, 0.7, d)) * (0.5 + 0.5 * veins);
  float h = clamp(heat, 0.0, 1.0);
  vec3 crust = vec3(0.32, 0.05, 0.02);
  vec3 glow = mix(vec3(0.78, 0.16, 0.03), vec3(1.0, 0.55, 0.1), h);
  vec3 hot = mix(vec3(1.0, 0.62, 0.16), vec3(1.0, 0.93, 0.62), h);
  vec3 rgb = mix(crust, glow, smoothstep(0.15, 0.55, 1.0 - d * 0.8));
  rgb = mix(rgb, hot, core * (0.4 + 0.6 * h));
  // A thin dark rim ties the stream to the ink of the drawing around it.
  float rim = smoothstep(0.7, 0.9, d) * (1.0 - smoothstep(0.9, 1.0, d));
  rgb = mix(rgb, vec3(0.16, 0.05, 0.02), rim * 0.6);
  float fade = smoothstep(start_fade_begin, max(start_fade_end, start_fade_begin + 0.0001), along);
  float a = body * fade * step(0.5, active_) * clamp(0.35 + flow_strength, 0.0, 1.0);
  COLOR = vec4(rgb, COLOR.a * a);
}
