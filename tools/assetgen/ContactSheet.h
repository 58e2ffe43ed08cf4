// One picture of every picture under a directory, each labelled with its path and size,
// for reviewing the art as a whole.
#pragma once

#include <string>

namespace ag {

// cell: the largest side a picture is drawn at (bigger ones are scaled down, the label
// still gives the real size). filter: only paths containing this text (empty: all).
int contactSheet(const std::string& dir, const std::string& outPng, int cell, int columns,
                 const std::string& filter);

} // namespace ag
