// A soft warm halo behind a presented blade: a long glow along the blade's
// axis (UV.y), a round bloom at its centre and slow shimmering rays, brightest
// at the centre of the drawn rectangle and gone at its edges.
uniform vec4 glow_color = vec4(1.0, 0.66, 0.18, 0.42);
uniform float intensity = 1.0;
uniform float pulse_speed = 1.6;
uniform float ray_count = 9.0;

void fragment() {
  vec2 p = UV - vec2(0.5);
  float along = exp(-pow(p.x * 5.5, 2.0)) * (1.0 - smoothstep(0.36, 0.5, abs(p.y)));
  float bloom = exp(-dot(p, p) * 14.0);
  float angle = atan(p.y, p.x);
  float rays = pow(0.5 + 0.5 * sin(angle * ray_count + TIME * 0.7), 6.0) * exp(-length(p) * 5.0);
  float pulse = 0.86 + 0.14 * sin(TIME * pulse_speed);
  float g = clamp((along * 0.7 + bloom * 0.8 + rays * 0.35) * pulse * intensity, 0.0, 1.0);
  vec3 rgb = mix(glow_color.rgb, vec3(1.0, 0.95, 0.78), bloom * 0.6);
  COLOR = vec4(rgb, COLOR.a * g * clamp(glow_color.a * 2.0, 0.0, 1.0));
}
