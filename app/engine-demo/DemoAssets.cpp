/*
 * Builds the demo's art in code: three methods compute textures pixel by pixel, and one rasterises
 * a font to disk. ball, panel and solid each fill a row-by-row RGBA buffer, four bytes to a pixel,
 * and move it into Texture::createWithPixels under a "demo:" name. writeBitmapFont goes through
 * files instead, saving a glyph page and its text description and then registering their
 * directory. It therefore has to succeed before anything looks the font up by file name. The
 * methods share no state of their own.
 */
#include "DemoAssets.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace eng;

bool DemoAssets::writeBitmapFont(const std::string& dir) {
    const char* fontPath = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
    // TTF_Init counts its calls, so a library that is already running is left alone instead of
    // being started once more.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log("DemoAssets: SDL_ttf: %s", TTF_GetError());
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fontPath, 48);
    if (!font) {
        log("DemoAssets: cannot open %s: %s", fontPath, TTF_GetError());
        return false;
    }
    const std::string chars = "0123456789+x%:. ";
    const int cell = 56, cols = 8;
    // Rounds up to whole rows: 16 characters in 8 columns give (16 + 7) / 8 = 2, so the page is
    // 448 by 112 pixels.
    int rows = int(chars.size() + cols - 1) / cols;
    SDL_Surface* page =
        SDL_CreateRGBSurfaceWithFormat(0, cell * cols, cell * rows, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
    std::string fnt = "info face=\"DemoDigits\" size=48\n";
    fnt += "common lineHeight=" + std::to_string(TTF_FontLineSkip(font)) +
           " base=" + std::to_string(TTF_FontAscent(font)) + " scaleW=" + std::to_string(page->w) +
           " scaleH=" + std::to_string(page->h) + " pages=1\n";
    fnt += "page id=0 file=\"demo_digits.png\"\n";
    fnt += "chars count=" + std::to_string(chars.size()) + "\n";
    for (size_t i = 0; i < chars.size(); ++i) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // The metrics are read with the outline at 0, which each pass restores below. Only the
        // advance goes into the font file.
        TTF_GlyphMetrics(font, Uint16(chars[i]), &minx, &maxx, &miny, &maxy, &advance);
        // Cells fill left to right, then down: the eleventh character, '+', has index 10 and lands
        // in column 2 of row 1, at x = 112, y = 56.
        int x = int(i % cols) * cell, y = int(i / cols) * cell;
        char text[2] = {chars[i], 0};
        int w = 0, h = 0;
        // A space paints nothing and keeps a size of 0 by 0, but its record is still written
        // because its advance moves the pen.
        if (chars[i] != ' ') {
            // White with a dark outline, the way score digits usually look.
            TTF_SetFontOutline(font, 2);
            SDL_Surface* outline = TTF_RenderText_Blended(font, text, SDL_Color{60, 30, 0, 255});
            TTF_SetFontOutline(font, 0);
            SDL_Surface* face = TTF_RenderText_Blended(font, text, SDL_Color{255, 255, 255, 255});
            if (outline && face) {
                SDL_Rect at{x, y, outline->w, outline->h};
                SDL_BlitSurface(outline, nullptr, page, &at);
                // The outline adds 2 pixels on every side, so the face goes 2 pixels in and down
                // to sit centred on it. The offsets of -2 in the record shift the glyph back by
                // the same amount when it is drawn.
                SDL_Rect inner{x + 2, y + 2, face->w, face->h};
                SDL_BlitSurface(face, nullptr, page, &inner);
                // The recorded size is capped at the cell, so a glyph's rectangle cannot take in
                // part of its neighbour.
                w = std::min(outline->w, cell);
                h = std::min(outline->h, cell);
            }
            // SDL_FreeSurface accepts null, so a glyph with only one successful rendering is
            // released the same way.
            SDL_FreeSurface(outline);
            SDL_FreeSurface(face);
        }
        char line[160];
        std::snprintf(
            line, sizeof line,
            "char id=%d x=%d y=%d width=%d height=%d xoffset=-2 yoffset=-2 xadvance=%d page=0 chnl=15\n",
            int(chars[i]), x, y, w, h, advance);
        fnt += line;
    }
    TTF_CloseFont(font);
    FileUtils::createDirectories(dir);
    bool ok = IMG_SavePNG(page, (dir + "/demo_digits.png").c_str()) == 0;
    SDL_FreeSurface(page);
    FILE* f = std::fopen((dir + "/demo_digits.fnt").c_str(), "wb");
    if (!ok || !f) {
        log("DemoAssets: cannot write the bitmap font into %s", dir.c_str());
        // The description file may have opened although saving the picture failed, so it is closed
        // on this path too.
        if (f) {
            std::fclose(f);
        }
        return false;
    }
    std::fwrite(fnt.data(), 1, fnt.size(), f);
    std::fclose(f);
    FileUtils::getInstance()->addSearchPath(dir + "/", true);
    return true;
}

// Samples each pixel at its centre. The shade is brightest a third of the radius up and left of
// the middle and falls with distance from there, held between 0.3 and 1 so that the far rim never
// goes black.
Texture* DemoAssets::ball(int d, Color3B c) {
    std::vector<uint8_t> px(size_t(d) * size_t(d) * 4);
    float r = float(d) / 2;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            float dist = std::sqrt(dx * dx + dy * dy);
            // Gives a soft edge one pixel wide: with r = 32, a pixel 31.75 from the centre is
            // covered by 0.25 and gets alpha 63.
            float cover = std::clamp(r - dist, 0.0f, 1.0f);
            // Light from the top-left.
            float shade = std::clamp(
                1.1f - std::sqrt((dx + r / 3) * (dx + r / 3) + (dy + r / 3) * (dy + r / 3)) / (1.6f * r),
                0.3f, 1.0f);
            uint8_t* p = &px[(size_t(y) * size_t(d) + size_t(x)) * 4];
            p[0] = uint8_t(float(c.r) * shade);
            p[1] = uint8_t(float(c.g) * shade);
            p[2] = uint8_t(float(c.b) * shade);
            p[3] = uint8_t(255 * cover);
        }
    }
    return Texture::createWithPixels(d, d, std::move(px), "demo:ball");
}

// Measures each pixel from the nearest point of the rectangle left after taking `radius` off every
// side, which rounds the corners and keeps the sides straight. std::clamp needs ordered bounds, so
// 2 * radius must not exceed n - 1.
Texture* DemoAssets::panel(int n, int radius, Color4B fill, Color4B border) {
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int cx = std::clamp(x, radius, n - 1 - radius), cy = std::clamp(y, radius, n - 1 - radius);
            float dist = std::hypot(float(x - cx), float(y - cy));
            // With n = 48 and radius 12, pixel (0, 0) is about 17 away and transparent, (2, 24) is
            // 10 away and border, and (3, 24) is 9 away and fill.
            Color4B c = dist > float(radius) ? Color4B{0, 0, 0, 0} : dist > float(radius) - 3 ? border : fill;
            if (dist <= float(radius) && (x < 3 || y < 3 || x >= n - 3 || y >= n - 3)) {
                c = border;
            }
            uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Texture::createWithPixels(n, n, std::move(px), "demo:panel");
}

Texture* DemoAssets::solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture::createWithPixels(w, h, std::move(px), "demo:solid");
}
