// Sprite sheets: frames packed into one picture plus the property list that names them.
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace ag {

struct SheetFrame {
    std::string name; // frame name, e.g. "Bird1.png"
    Image image;
    int x = 0, y = 0; // place in the sheet, set by packSheet
};

// Shelf packing with 2 pixels between frames; the sheet is as narrow as a power of two allows
// while staying roughly square. Frames keep their order of names in the property list.
Image packSheet(std::vector<SheetFrame>& frames);
// The property list: a dict "frames" (per frame "frame" {{x,y},{w,h}}, "offset", "rotated",
// "sourceSize") and "metadata" with "textureFileName".
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName, int sheetW,
                       int sheetH);

} // namespace ag
