#pragma once

// Reading the text values of layout attributes. Every reader returns false on anything that is not
// exactly the expected form (no trailing words, no missing numbers).

#include <string>

namespace eng {

// "a", "a,b", ... : exactly `count` numbers separated by commas (spaces allowed). With `percent`,
// each number may end in '%' and percent[i] tells which did.
bool layoutParseFloats(const std::string& text, float* out, int count, bool* percent = nullptr);
// "s" or "sx,sy".
bool layoutParseScale(const std::string& text, float& sx, float& sy);
bool layoutParseBool(const std::string& text, bool& out);
bool layoutParseInt(const std::string& text, int& out);
// Numbers 0..255, `count` of them.
bool layoutParseBytes(const std::string& text, int* out, int count);

} // namespace eng
