// A lens: shows what was drawn behind it with its colours inverted.
void fragment() {
  vec4 behind = texture(SCREEN_TEXTURE, SCREEN_UV);
  COLOR = vec4(1.0 - behind.rgb, COLOR.a);
}
