// The SVG gate lets through what the game's pictures draw and refuses, before
// the SVG library sees it, every drawing that once aborted the process, took
// gigabytes or ran for minutes inside it (the fixtures under data/svg).
#include "engine/image/svg_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/files.h"
#include "engine/image/svg.h"

namespace vellicor::engine {
namespace {

std::string fixture(const std::string& name) {
  const TextFile f =
      read_text_file(std::string(VELLICOR_SOURCE_DIR) + "/tests/engine/image/data/svg/" + name);
  EXPECT_TRUE(f.ok) << name << ": " << f.error;
  return f.text;
}

TEST(SvgGate, DrawingsThatHurtTheLibraryAreRefusedNamingWhat) {
  struct Case {
    const char* file;
    const char* names;  // part of the refusal
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string doc = fixture(c.file);
    const std::string why = svg_refusal(doc);
    EXPECT_NE(why.find(c.names), std::string::npos) << why;
    const ImageResult r = rasterize_svg(doc, 16, 16);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "cannot rasterise SVG: refused " + why);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(SvgGate, MarkupOutsideTheGameContentsShapesIsRefused) {
  const std::string open = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>";
  struct Case {
    std::string doc;
    const char* names;
  };
  const Case cases[] = {
      {open + "<use href='#a'/></svg>", "the element <use>"},
      {open + "<image href='x.png' width='8' height='8'/></svg>", "the element <image>"},
      {open + "<style>rect{fill:red}</style></svg>", "the element <style>"},
      {open + "<rect width='8' height='8' fill='url(file:///etc/passwd)'/></svg>", "reference"},
      {open + "<rect width='8' height='8' fill='u&#114;l(x.svg)'/></svg>", "reference"},
      {open + "<rect width='8' height='8' clip-path='url(#c)'/></svg>", "attribute clip-path"},
      {open + "<linearGradient id='a' href='#b'/></svg>", "attribute href"},
      {open + "<rect width='1e7' height='8'/></svg>", "the value 1e+07 in width"},
      {open + "<rect width='inf' height='8'/></svg>", "the length \"inf\""},
      {open + "<path d='M0 0 L 5 nan'/></svg>", "path data"},
      {open + "<g transform='skewX(89.99999)'><rect width='1' height='1'/></g></svg>",
       "transform scale"},
      {open + "<svg width='4' height='4'/></svg>", "a nested <svg>"},
      {open + "<stop offset='0'/></svg>", "outside a gradient"},
      {open + "<?xml-stylesheet href='a.css'?></svg>", "processing instruction"},
      {open + "<title>&ent;</title></svg>", "entity reference &ent;"},
      {"<html><svg/></html>", "root is not <svg>"},
      {open + "<rect width='8'></svg>", "malformed markup"},
      {open + "<rect width='8' width='9'/></svg>", "malformed markup"},
      {open + "<rect width='8'/>", "malformed markup"},
  };
  for (const Case& c : cases) {
    const std::string why = svg_refusal(c.doc);
    EXPECT_NE(why.find(c.names), std::string::npos) << c.doc << "\n  -> " << why;
  }
  std::string stops = open + "<linearGradient id='g'>";
  for (int i = 0; i <= SVG_MAX_GRADIENT_STOPS; ++i) stops += "<stop offset='0.5'/>";
  EXPECT_NE(svg_refusal(stops + "</linearGradient></svg>").find("stops"), std::string::npos);
}

TEST(SvgGate, WhatTheGamesPicturesDrawPassesAndStillDraws) {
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
    EXPECT_EQ(svg_refusal(doc), "") << doc;
    const ImageResult r = rasterize_svg(doc, 32, 32);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.image.get_used_rect(), Rect2i()) << doc;
  }
}

}  // namespace
}  // namespace vellicor::engine
