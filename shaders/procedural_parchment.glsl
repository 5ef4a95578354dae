// Aged paper for a world rectangle: broad clouds, drawn fibres and soft
// stains from `seed`, and, with `terrain_enabled`, the terrain drawn over it.
// The terrain mask (R ink, G wash, B highlight, A water) covers the world
// rectangle from `terrain_origin` of size `terrain_scale`, the same rectangle
// the hex tiles use, so painted land and tiles stay together. Without a mask
// texture a faint seeded contour pattern stands in for the terrain.
uniform vec4 base_color = vec4(0.886, 0.839, 0.757, 1.0);
uniform vec4 fiber_color = vec4(0.718, 0.589, 0.373, 1.0);
uniform vec4 stain_color = vec4(0.49, 0.34, 0.17, 1.0);
uniform float seed = 20260617.0;
uniform bool terrain_enabled = false;
uniform float terrain_seed = 20260618.0;
uniform vec2 terrain_origin = vec2(0.0, 0.0);
uniform vec2 terrain_scale = vec2(1600.0, 520.0);
uniform vec4 terrain_ink_color = vec4(0.2, 0.12, 0.07, 1.0);
uniform vec4 terrain_wash_color = vec4(0.44, 0.27, 0.13, 1.0);
uniform vec4 terrain_water_color = vec4(0.23, 0.3, 0.31, 1.0);
uniform float terrain_strength = 0.0;
uniform bool terrain_use_mask_texture = false;
uniform sampler2D terrain_mask_texture;
// The radius of the hex tiles laid over the terrain, in world units.
uniform float terrain_hex_radius = 240.0;

// Hex radii past the terrain rectangle that are painted in full: the
// outermost tiles' corners lie up to two radii out. Beyond that the terrain
// fades out over TERRAIN_FADE_HEXES, so plain paper begins well within one
// hex of the outer tiles.
const float TERRAIN_MARGIN_HEXES = 2.0;
const float TERRAIN_FADE_HEXES = 0.6667;
const float TERRAIN_INK_FADE = 32.0;

// Integer hash of a lattice point: the same paper on every GPU.
float lattice_hash(vec2 cell, float salt) {
  uvec3 v = uvec3(ivec3(int(cell.x), int(cell.y), int(salt)));
  v ^= uvec3(uint(mod(seed, 65521.0)) * 2654435761u);
  v = v * 1664525u + 1013904223u;
  v.x += v.y * v.z;
  v.y += v.z * v.x;
  v.z += v.x * v.y;
  v ^= v >> 16u;
  v.x += v.y * v.z;
  return float(v.x & 0xffffffu) / 16777215.0;
}

float value_noise(vec2 p, float scale, float salt) {
  vec2 q = p / scale;
  vec2 c = floor(q);
  vec2 f = q - c;
  vec2 w = f * f * (3.0 - 2.0 * f);
  float a = lattice_hash(c, salt);
  float b = lattice_hash(c + vec2(1.0, 0.0), salt);
  float d = lattice_hash(c + vec2(0.0, 1.0), salt);
  float e = lattice_hash(c + vec2(1.0, 1.0), salt);
  return mix(mix(a, b, w.x), mix(d, e, w.x), w.y);
}

float stains(vec2 p) {
  float cell = 1024.0;
  vec2 k = floor(p / cell);
  float s = 0.0;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      vec2 c = k + vec2(dx, dy);
      for (int i = 0; i < 2; ++i) {
        float salt = 100.0 + 13.0 * float(i);
        vec2 centre = (c + vec2(lattice_hash(c, salt), lattice_hash(c, salt + 1.0))) * cell;
        float radius = cell * (0.16 + 0.22 * lattice_hash(c, salt + 2.0));
        float d = distance(p, centre);
        if (d < radius) {
          float f = 1.0 - d / radius;
          // A darker tide line at the rim, as where a spill dried.
          float rim = smoothstep(0.0, 0.08, f) * (1.0 - smoothstep(0.08, 0.2, f));
          s += f * f * (3.0 - 2.0 * f) * (0.035 + 0.08 * lattice_hash(c, salt + 3.0)) + rim * 0.03;
        }
      }
    }
  }
  return clamp(s, 0.0, 0.18);
}

vec3 paper(vec2 p) {
  float broad = value_noise(p, 1350.0, 11.0);
  float cloudy = value_noise(p + vec2(173.0, -91.0), 360.0, 23.0);
  float fibre = value_noise(vec2(0.18 * p.x + 0.035 * p.y, 1.65 * p.y), 46.0, 37.0);
  float grain = value_noise(p, 2.3, 41.0);
  float variation = 0.12 * (broad - 0.5) + 0.06 * (cloudy - 0.5) + 0.03 * (grain - 0.5);
  vec3 c = clamp(base_color.rgb + vec3(variation), 0.0, 1.0);
  c = mix(c, fiber_color.rgb, clamp(0.16 * (fibre - 0.42), 0.0, 0.12));
  c = mix(c, stain_color.rgb, stains(p));
  return c;
}

// Seeded contours where no mask is given: rings of a smooth height field.
vec4 procedural_terrain(vec2 uv) {
  vec2 p = uv * vec2(1600.0, 520.0);
  float h = value_noise(p + vec2(terrain_seed * 0.013, 0.0), 260.0, 53.0) * 0.7 +
            value_noise(p, 90.0, 59.0) * 0.3;
  float ring = abs(fract(h * 9.0) - 0.5);
  float ink = 1.0 - smoothstep(0.0, 0.06, ring);
  float water = 1.0 - smoothstep(0.28, 0.32, h);
  return vec4(ink * 0.6, h * 0.3, 0.0, water);
}

// The terrain channels at uv in the unit square.
vec4 terrain_at(vec2 uv) {
  if (!terrain_use_mask_texture) return procedural_terrain(uv);
  // Mask pixel i stands at u = i / (W - 1), as the tiles sample it. The
  // mask's lines are stamped on whole pixels, and a map zoomed in shows a
  // mask pixel over several screen pixels, where a linear lookup would
  // draw each stamp's step: the lookup is a cubic B-spline over the 4 × 4
  // pixels around the point, made of four linear lookups, each placed
  // between a pair of pixels so that its own weights give theirs.
  vec2 mask_size = vec2(textureSize(terrain_mask_texture, 0));
  vec2 st = uv * (mask_size - 1.0);
  vec2 i = floor(st);
  vec2 f = st - i;
  vec2 f2 = f * f;
  vec2 f3 = f2 * f;
  vec2 w0 = (1.0 - 3.0 * f + 3.0 * f2 - f3) / 6.0;
  vec2 w1 = (4.0 - 6.0 * f2 + 3.0 * f3) / 6.0;
  vec2 w3 = f3 / 6.0;
  vec2 g0 = w0 + w1;
  vec2 g1 = 1.0 - g0;
  vec2 h0 = (i - 0.5 + w1 / g0) / mask_size;
  vec2 h1 = (i + 1.5 + w3 / g1) / mask_size;
  return g0.y * (g0.x * texture(terrain_mask_texture, h0) +
                 g1.x * texture(terrain_mask_texture, vec2(h1.x, h0.y))) +
         g1.y * (g0.x * texture(terrain_mask_texture, vec2(h0.x, h1.y)) +
                 g1.x * texture(terrain_mask_texture, h1));
}

void fragment() {
  vec3 c = paper(WORLD_POSITION);
  if (terrain_enabled && terrain_strength > 0.0) {
    vec2 scale = max(terrain_scale, vec2(1.0));
    vec2 uv = (WORLD_POSITION - terrain_origin) / scale;
    // The hex tiles reach past the rectangle (their centres by one radius),
    // so the paint does too: mirrored across the border, so it runs on
    // without a seam, with the contours and relief marks fading out just
    // past it, and all of it fading into plain paper beyond the outermost
    // tiles.
    vec2 outside = max(max(-uv, uv - 1.0), vec2(0.0)) * scale;
    float reach = length(outside);
    float hex = max(terrain_hex_radius, 1.0);
    float margin = TERRAIN_MARGIN_HEXES * hex;
    float fade = 1.0 - smoothstep(margin, margin + TERRAIN_FADE_HEXES * hex, reach);
    float inside = 1.0 - smoothstep(0.0, TERRAIN_INK_FADE, reach);
    if (fade > 0.0) {
      vec4 m = terrain_at(clamp(1.0 - abs(1.0 - abs(uv)), 0.0, 1.0));
      float k = clamp(terrain_strength, 0.0, 1.0) * fade;
      c = mix(c, terrain_water_color.rgb, m.a * 0.55 * k);
      c = mix(c, terrain_wash_color.rgb, m.g * 0.8 * k);
      c = mix(c, vec3(0.97, 0.93, 0.84), m.b * 0.7 * k * inside);
      c = mix(c, terrain_ink_color.rgb, m.r * k * inside);
    }
  }
  COLOR = vec4(c, COLOR.a);
}
