// The SVG gate lets through what the game's pictures draw and refuses, before
// the SVG library sees it, every drawing that once aborted the process, took
// gigabytes or ran for minutes inside it (the fixtures under data/svg), in
// whatever spelling; the library is handed the gate's own document, and what
// it lets through is bounded by the raster work it asks for at its size.
#include "engine/image/svg_gate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/files.h"
#include "engine/image/svg.h"

namespace vellicor::engine {
namespace {

// Left unclosed so that each case can append its body and `</svg>`. It is 61 bytes long, and a
// byte offset expected further down counts on that. At 8 x 8 with no viewBox, a rect of side 8
// covers the whole picture at whatever size it is drawn.
const std::string OPEN = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>";

// Reads by absolute path from the VELLICOR_SOURCE_DIR macro, so the working directory does not
// matter. A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value. The caller then goes on with whatever text came back.
std::string fixture(const std::string& name) {
  const TextFile f =
      read_text_file(std::string(VELLICOR_SOURCE_DIR) + "/tests/engine/image/data/svg/" + name);
  EXPECT_TRUE(f.ok) << name << ": " << f.error;
  return f.text;
}

// Zero or fewer times gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// One line of printable ASCII, as a warning in the log must be.
bool one_plain_line(const std::string& text) {
  // A byte of 0x80 or more fails here whether char is signed (it is negative, so below 0x20) or
  // unsigned (it is above 0x7e).
  for (const char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  // Empty text fails too, since an empty refusal means the drawing was accepted.
  return !text.empty();
}

// Each fixture is put to the gate alone and then to the rasteriser, both at size 0 x 0, which
// stands for the drawing's own size. The second call proves that the rasteriser really asks the
// gate and passes its reason on.
TEST(SvgGate, DrawingsThatHurtTheLibraryAreRefusedNamingWhat) {
  struct Case {
    const char* file;
    const char* names;  // part of the refusal
  };
  // The text expected is what the gate reports, which need not be what the file is named for:
  // use_doubled_blurred_rect.svg is turned away for its `<filter>`. In the CSS escape case the
  // value holds a backslash followed by 72. The refusal writes that backslash as \x5c, which gives
  // the odd-looking u\x5c72.
  const Case cases[] = {
      {"text_font_size_1e7.svg", "the element <text>"},
      {"filter_image_of_empty_group.svg", "the element <filter>"},
      {"filter_ten_results_8192.svg", "the element <filter>"},
      {"pattern_under_huge_scale.svg", "the element <pattern>"},
      {"use_doubled_blurred_rect.svg", "the element <filter>"},
      {"text_under_scale_1e10.svg", "transform scale"},
      {"morphology_radius_100.svg", "the element <filter>"},
      {"round_dashes_over_huge_view_box.svg", "the value 1e+09 in viewBox"},
      {"turbulence_octaves_1e20.svg", "the element <filter>"},
      {"path_under_scale_1e5.svg", "a transform scale of 100000"},
      {"dashes_past_the_budget.svg", "dashed strokes of about"},
      {"groups_nested_40_deep.svg", "nested deeper than 32"},
      {"entity_expansion.svg", "a document type declaration"},
      {"style_sheet.svg", "the attribute style on <rect>"},
      // url( in every spelling CSS reads as url(, naming a drawing of its own.
      {"url_spelled_upper_case.svg", "the reference \"URL(data:"},
      {"url_spelled_mixed_case.svg", "the reference \"Url(data:"},
      {"url_spelled_with_character_reference.svg", "the reference \"URL(data:"},
      {"url_spelled_with_css_escape.svg", "the paint \"u\\x5c72 l(data:"},
      {"url_naming_data_quoted.svg", "the reference \"url('data:"},
      // Markup hidden in another encoding.
      {"encoding_utf7.svg", "the declared encoding \"UTF-7\" (only UTF-8)"},
      // Odd bytes are quoted escaped.
      {"value_with_line_break.svg", "the paint \"red\\x0ablue\" in fill on <rect>"},
      {"value_with_raw_byte.svg", "the paint \"rouge-\\xc3\\xa9\" in fill on <rect>"},
      // Within the counts, too much work at their own size.
      {"huge_circles_under_tiny_view_box.svg", "a <circle> reaching 3.2e+08 pixels out"},
      {"wide_round_capped_dashes.svg", "of one <path>'s outline (2000 dashes)"},
      {"translucent_layers_large.svg", "100 translucent layers the size of the picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string doc = fixture(c.file);
    const std::string why = svg_refusal(doc, 0, 0);
    EXPECT_NE(why.find(c.names), std::string::npos) << why;
    EXPECT_TRUE(one_plain_line(why)) << why;
    const ImageResult r = rasterize_svg(doc, 0, 0);
    EXPECT_FALSE(r.ok);
    // An exact match, so rewording the prefix in the rasteriser breaks this test, while the gate's
    // own wording is pinned only by the part in names.
    EXPECT_EQ(r.error, "cannot rasterise SVG: refused " + why);
  }
}

TEST(SvgGate, MarkupOutsideTheGameContentsShapesIsRefused) {
  const std::string rect = "<rect width='8' height='8' ";
  struct Case {
    std::string doc;
    const char* names;
  };
  // The case full of \0 is `<svg/>` in UTF-16, six characters of two bytes. Its length of 12 must
  // be given, because a std::string made from the bare literal would end at the first zero byte.
  // The byte 0xff is expected at 68 because OPEN fills bytes 0 to 60 and `<title>` bytes 61 to 67,
  // so a change to OPEN moves that number.
  const Case cases[] = {
      {OPEN + "<use href='#a'/></svg>", "the element <use>"},
      {OPEN + "<image href='x.png' width='8' height='8'/></svg>", "the element <image>"},
      {OPEN + "<style>rect{fill:red}</style></svg>", "the element <style>"},
      {OPEN + "<RECT width='8' height='8'/></svg>", "the element <RECT>"},
      {OPEN + rect + "fill='url(file:///etc/passwd)'/></svg>", "reference"},
      {OPEN + rect + "fill='u&#114;l(x.svg)'/></svg>", "the reference \"url(x.svg)\""},
      {OPEN + rect + "fill='url(#a)'/><rect id='a'/></svg>", "(no gradient of that id)"},
      {OPEN + rect + "fill='url(#nowhere)'/></svg>", "(no gradient of that id)"},
      {OPEN + rect + "fill='red;stroke:url(x.svg)'/></svg>", "the paint \"red;stroke:url"},
      {OPEN + rect + "clip-path='url(#c)'/></svg>", "attribute clip-path"},
      {OPEN + "<linearGradient id='a' href='#b'/></svg>", "attribute href"},
      {OPEN + "<linearGradient id='a' xlink:href='#b' xmlns:xlink='http://www.w3.org/1999/xlink'/>"
              "</svg>",
       "the attribute xlink:href on <linearGradient>"},
      {OPEN + "<s:rect xmlns:s='urn:other' width='8' height='8'/></svg>", "another namespace"},
      {OPEN + "<rect id='a'/><circle id='a'/></svg>", "the id \"a\" twice"},
      {OPEN + "<rect width='1e7' height='8'/></svg>", "the value 1e+07 in width"},
      {OPEN + "<rect width='inf' height='8'/></svg>", "the length \"inf\""},
      {OPEN + "<path d='M0 0 L 5 nan'/></svg>", "path data"},
      {OPEN + "<g transform='skewX(89.99999)'><rect width='1' height='1'/></g></svg>",
       "transform scale"},
      {OPEN + "<svg width='4' height='4'/></svg>", "a nested <svg>"},
      {OPEN + "<stop offset='0'/></svg>", "outside a gradient"},
      {OPEN + "<title><rect/></title></svg>", "the element <rect> inside <title>"},
      {OPEN + "<?xml-stylesheet href='a.css'?></svg>", "processing instruction"},
      {OPEN + "<title><![CDATA[<text>]]></title></svg>", "a CDATA section"},
      {OPEN + "<title>&ent;</title></svg>", "entity reference &ent;"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?>" + OPEN + "</svg>",
       "the declared encoding \"ISO-8859-1\""},
      {std::string("<\0s\0v\0g\0/\0>\0", 12), "not UTF-8"},
      {OPEN + "<title>\xff</title></svg>", "not UTF-8 (byte 68 is 0xff)"},
      {"<html><svg/></html>", "root is not <svg>"},
      {OPEN + "<rect width='8'></svg>", "malformed markup"},
      {OPEN + "<rect width='8' width='9'/></svg>", "malformed markup (Attribute width redefined"},
      {OPEN + "<rect width='8'/>", "malformed markup"},
  };
  for (const Case& c : cases) {
    const std::string why = svg_refusal(c.doc, 8, 8);
    EXPECT_NE(why.find(c.names), std::string::npos) << c.doc << "\n  -> " << why;
    EXPECT_TRUE(one_plain_line(why)) << why;
  }
  std::string stops = OPEN + "<linearGradient id='g'>";
  // Counting up to and including the limit writes one stop too many. Since it is built from the
  // constant, the case stays just over the limit if the limit changes.
  for (int i = 0; i <= SVG_MAX_GRADIENT_STOPS; ++i) stops += "<stop offset='0.5'/>";
  EXPECT_NE(svg_refusal(stops + "</linearGradient></svg>", 8, 8).find("stops"), std::string::npos);
}

TEST(SvgGate, RefusedValuesAreQuotedEscapedAndCut) {
  // 200 characters, of which the refusal quotes the first 40 before the dots.
  const std::string long_value = repeated("0123456789", 20);
  const std::string why =
      svg_refusal(OPEN + "<rect width='8' height='8' fill='" + long_value + "'/></svg>", 8, 8);
  EXPECT_EQ(why, "the paint \"0123456789012345678901234567890123456789...\" in fill on <rect>");
  // An escape is never cut in two, and a quote in the value cannot end the quote.
  const std::string tabs = svg_refusal(
      OPEN + "<rect width='8' height='8' fill='&quot;" + repeated("&#9;", 20) + "'/></svg>", 8, 8);
  // The cut counts characters as written, after escaping: \x22 and nine times \x09 are ten escapes
  // of four characters, 40 in all. The tabs go in as `&#9;` because an XML parser turns a literal
  // tab in an attribute into a space.
  EXPECT_EQ(tabs,
            "the paint \"\\x22\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09...\" in fill on "
            "<rect>");
}

TEST(SvgGate, TheLibraryIsHandedOnlyTheGatesOwnDocument) {
  // Accepted, with refused spellings where the library could once have read
  // them: in a comment, in a title, as references the document type would
  // have made, and through the parser's own decoding of a colour.
  const std::string doc =
      "<?xml version='1.0' encoding='utf-8'?>\n<!-- fill='URL(data:image/png;base64,AAAA)' -->\n"
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:x='http://www.w3.org/2000/svg' width='16' "
      "height='16' viewBox='0 0 16 16'><title>u\\72 l(data:x) &amp; &#x55;RL(data:y)</title>"
      "<defs><linearGradient id='g'><stop offset='0' stop-color='&#x23;f00'/>"
      "<stop offset='1' stop-color='#00f'/></linearGradient></defs>"
      "<x:rect width='16' height='8' fill='URL(#g)'/>"
      "<path d='M0,8h16v8H0z' fill='  rgb( 0 , 128 , 0 )  ' stroke-width='.5e1'/></svg>";
  const SvgGateResult gated = svg_gate(doc);
  // ASSERT, because the comparisons below mean nothing for a refused drawing.
  ASSERT_TRUE(gated.accepted()) << gated.refusal;
  // Pins the exact form the gate writes. The XML declaration, the comment and the title are gone,
  // and x:rect has lost its prefix because x is bound to the SVG namespace. The reference `&#x23;`
  // has become #, URL is in lower case, and path data has one space between its parts. Numbers
  // keep their spelling, as .5e1 shows.
  EXPECT_EQ(gated.document,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
            "viewBox=\"0 0 16 16\"><defs><linearGradient id=\"g\"><stop offset=\"0\" "
            "stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
            "</defs><rect width=\"16\" height=\"8\" fill=\"url(#g)\"/><path d=\"M0 8 h16 v8 H0 "
            "z\" fill=\"rgb(0,128,0)\" stroke-width=\".5e1\"/></svg>");
  // Its own writing reads back as itself, and draws as the original does.
  EXPECT_EQ(svg_gate(gated.document).document, gated.document);
  const ImageResult from_original = rasterize_svg(doc, 16, 16);
  const ImageResult from_gate = rasterize_svg(gated.document, 16, 16);
  ASSERT_TRUE(from_original.ok) << from_original.error;
  ASSERT_TRUE(from_gate.ok) << from_gate.error;
  // Byte for byte, so rewriting the drawing may not shift even one pixel.
  EXPECT_EQ(from_original.image.get_data(), from_gate.image.get_data());
  // One unit is one pixel here, and the path fills rows 8 to 15. Its rgb(0,128,0) is 0x008000 with
  // full alpha in the last byte.
  EXPECT_EQ(from_original.image.get_rgba8(8, 12), 0x008000ffu);
  // The centre of the first pixel lies 0.5 / 16, about 0.03, along the gradient, so red is still
  // near 0.97.
  EXPECT_GT(from_original.image.get_pixel(0, 2).r, 0.9f);  // the gradient's red end
}

// Most refused drawings are paired with a smaller one of the same kind that must pass. Raising or
// lowering a budget in the gate therefore shows up here as a failure on one side or the other.
TEST(SvgGate, WorkIsBoundedAtTheSizeADrawingIsDrawn) {
  // Each accepted drawing here draws in well under half a second and 256 MB
  // on one core, as measured; the refused ones took seconds or gigabytes.
  const std::string sized = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='20' ";
  const std::string radial =
      "<defs><radialGradient id='r'><stop offset='0' stop-color='#fff'/>"
      "<stop offset='1' stop-color='#000'/></radialGradient></defs>";
  // The rects all lie on the same spot, so with a size of 8 in OPEN each one adds another full
  // picture of work.
  auto rects = [](int n, const std::string& size, const std::string& paint) {
    return repeated("<rect width='" + size + "' height='" + size + "' " + paint + "/>", n);
  };
  // A thousand lines to scattered points, crossing one another all over;
  // ten thousand round a ring, crossing nothing.
  std::string scattered = "M0 0", ring = "M990 500";
  // The factors share no divisor with 1000, so the remainders jump about and each coordinate takes
  // every value from 0 to 999 once. The first points are (919, 729) and (838, 458). The largest
  // product, 104729000, still fits an int.
  for (int i = 1; i <= 1000; ++i)
    scattered += " L" + std::to_string(i * 7919 % 1000) + " " + std::to_string(i * 104729 % 1000);
  // Runs from angle 0 once round to the start at (990, 500), in steps of about 0.3 units. It has
  // ten times the lines of the scattered path and must still pass, so a check that merely counted
  // lines would fail here.
  for (int i = 1; i <= 10000; ++i)
    ring += " L" + std::to_string(500 + 490 * std::cos(i * 6.2831853 / 10000)) + " " +
            std::to_string(500 + 490 * std::sin(i * 6.2831853 / 10000));
  // These two drawings are 1000 units wide but drawn at 300, to match the coordinates made above.
  const std::string thousand =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
  struct Case {
    const char* name;
    std::string doc;
    int side;           // drawn at side x side; 0: at its own size
    const char* names;  // part of the refusal; empty when accepted
  };
  // Where the numbers come from. A 0.0625 view box in 24 x 20 scales by 20 / 0.0625 = 320, so a
  // radius of 1e6 reaches 3.2e8 pixels; with a 24 x 20 view box it stays at 1e6. The flat arc has
  // a chord of 1 and a radius of 1e-9, so SVG grows both radii by 0.5 / 1e-9 and the other one
  // becomes 5e8. A lone dash length of 0.5 is also the gap, so H2000 makes 2000 dashes and H200
  // makes 200. At four bytes a pixel, 8192 x 8192 is 256 MB and 4096 x 4096 is 64 MB.
  const Case cases[] = {
      {"huge circles under a tiny view box",
       sized + "viewBox='0 0 0.0625 0.0625'>" + repeated("<circle r='1e6'/>", 100) + "</svg>", 0,
       "a <circle> reaching"},
      {"huge circles",
       sized + "viewBox='0 0 24 20'>" + repeated("<circle r='1e6'/>", 10) + "</svg>", 0, ""},
      {"a flat arc swollen to fit its chord",
       sized + "><path d='M0 0 A1 1e-9 0 1 0 0 1' stroke='#000'/></svg>", 0, "a <path> reaching"},
      {"wide round-capped dashes",
       sized + "><path d='M0 0 H2000' stroke='#000' stroke-width='1e6' stroke-linecap='round' "
               "stroke-dasharray='0.5'/></svg>",
       0, "(2000 dashes)"},
      {"fewer wide round-capped dashes",
       sized + "><path d='M0 0 H200' stroke='#000' stroke-width='1e6' stroke-linecap='round' "
               "stroke-dasharray='0.5'/></svg>",
       0, ""},
      {"translucent layers at 8192", OPEN + rects(100, "8", "opacity='0.5'") + "</svg>", 8192,
       "MB to draw at 8192 x 8192"},
      {"translucent layers at 2048", OPEN + rects(100, "8", "opacity='0.5'") + "</svg>", 2048,
       "100 translucent layers"},
      {"a few translucent layers at 2048", OPEN + rects(8, "8", "opacity='0.5'") + "</svg>", 2048,
       ""},
      {"nested translucent layers at 2048",
       OPEN + repeated("<g opacity='0.9'>", 12) + "<rect width='8' height='8'/>" +
           repeated("</g>", 12) + "</svg>",
       2048, "12 translucent layers nested in one another"},
      {"radial gradients over 2048", OPEN + radial + rects(20, "8", "fill='url(#r)'") + "</svg>",
       2048, "filling and stroking"},
      {"a radial gradient over 2048", OPEN + radial + rects(1, "8", "fill='url(#r)'") + "</svg>",
       2048, ""},
      {"lines crossing one another in one path", thousand + "<path d='" + scattered + "'/></svg>",
       300, "pairs of pieces of one shape that may cross"},
      {"a ring of lines crossing nothing", thousand + "<path d='" + ring + "'/></svg>", 300, ""},
      {"a plain picture at 8192", OPEN + "</svg>", 8192, "most of it the picture itself"},
      {"a plain picture at 4096", OPEN + rects(1, "8", "") + "</svg>", 4096, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = svg_refusal(c.doc, c.side, c.side);
    // Acceptance needs a branch of its own, because searching for an empty string succeeds in any
    // refusal.
    if (std::string(c.names).empty()) {
      EXPECT_EQ(why, "");
      // An accepted drawing is really drawn, so a budget set too loose also shows as a slow or
      // failing run.
      const ImageResult r = rasterize_svg(c.doc, c.side, c.side);
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_NE(why.find(c.names), std::string::npos) << why;
      EXPECT_TRUE(one_plain_line(why)) << why;
      EXPECT_EQ(rasterize_svg(c.doc, c.side, c.side).error, "cannot rasterise SVG: refused " + why);
    }
  }
}

TEST(SvgGate, WhatTheGamesPicturesDrawPassesAndStillDraws) {
  // The second drawing mixes units (in, cm, %), commas and spaces, and path data packed as tightly
  // as SVG allows: numbers with no separator (l2-2), commands with no space between them, and arc
  // flags written as 0,1.
  const char* const accepted[] = {
      // A relief symbol body as the map wraps it.
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 100 "
      "100\">"
      "<path d=\"M48.4 94.0 L49.4 66.0 L36.4 44.0\" fill=\"none\" stroke=\"#3a2414\" "
      "stroke-width=\"3.4\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>"
      "<path d=\"M10 37.7 C14 23.7 86 21.7 90 35.7 C80 45.7 20 45.7 10 37.7 Z\" fill=\"#bab270\"/>"
      "</svg>",
      // Every shape, a gradient, groups with transforms, a modest dash pattern.
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn by hand -->\n"
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "width='1in' height='2cm' viewBox='0 0 96 75'><title>Shapes &amp; ink</title>"
      "<defs><radialGradient id='r' cx='50%' cy='50%' r='50%' "
      "gradientTransform='rotate(30 0.5 0.5)'><stop offset='0' stop-color='#fff'/>"
      "<stop offset='100%' stop-color='rgb(0,0,0)' stop-opacity='.5'/></radialGradient></defs>"
      "<g transform='translate(4,4) scale(0.5) rotate(-10) skewX(5) matrix(1 0 0 1 2 2)' "
      "opacity='0.9'><rect x='0' y='0' width='40' height='30' rx='3' fill='url(#r)'/>"
      "<circle cx='60' cy='20' r='10' stroke='#123' stroke-dasharray='2,1'/>"
      "<ellipse cx='20' cy='60' rx='10' ry='5'/><line x1='0' y1='0' x2='90' y2='70' "
      "stroke='black'/><polyline points='1,1 5,9 9,1'/><polygon points='0 0 4 0 2 3'/>"
      "<path d='M10,10h5v5H10zm1 1l2-2q1 1 2 0t2 0c1 1 2 1 3 0s1-1 2 0a3 2 0 1 0 4 0"
      "A5 5 30 0,1 40 40z' fill-rule='evenodd'/></g></svg>",
  };
  for (const char* doc : accepted) {
    EXPECT_EQ(svg_refusal(doc, 32, 32), "") << doc;
    const ImageResult r = rasterize_svg(doc, 32, 32);
    ASSERT_TRUE(r.ok) << r.error;
    // A blank picture would also come back ok, so this asks that at least some pixel was painted.
    EXPECT_NE(r.image.get_used_rect(), Rect2i()) << doc;
  }
}

}  // namespace
}  // namespace vellicor::engine
