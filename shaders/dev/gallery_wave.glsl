// Bands of `tint` drifting across the drawn shape; `amount` sets how strong
// they are and `band_width` how wide, in canvas units.
uniform vec4 tint;
uniform float amount;
uniform float band_width;
uniform bool invert_bands;

void fragment() {
  float phase = WORLD_POSITION.x / max(band_width, 1.0) + TIME * 2.0;
  float w = 0.5 + 0.5 * sin(phase * 6.2831853);
  if (invert_bands) w = 1.0 - w;
  COLOR = vec4(mix(COLOR.rgb, tint.rgb, amount * w), COLOR.a);
}
