// SVG pictures: palette names are filled in, then librsvg draws the picture at the size
// its width and height attributes give (in pixels, one pixel per design unit).
#pragma once

#include "Image.h"

#include <map>
#include <string>

namespace ag {

using Palette = std::map<std::string, std::string>; // name -> "#rrggbb"

// Reads "name #rrggbb" lines ('#' at the start of a line begins a comment).
bool parsePalette(const std::string& text, const std::string& file, Palette& out, std::string& error);
// Replaces every "@name" with its colour; an unknown name is an error with its line.
bool applyPalette(const std::string& svg, const Palette& palette, const std::string& file, std::string& out,
                  std::string& error);
bool renderSvg(const std::string& svg, const std::string& file, Image& out, std::string& error);

} // namespace ag
