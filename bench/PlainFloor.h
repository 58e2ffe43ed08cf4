/*
 * Captures the draw calls of one frame as a list, then replays that list directly through SDL onto
 * an off-screen surface. The scene is drawn into RecordingRenderer first; PlainFloor::prepare then
 * turns the engine textures in that recording into SDL ones, and PlainFloor::draw walks the items
 * in their recorded order. The order of calls matters: draw only looks textures up, so prepare
 * must have seen the same recording. Texture upkeep stays in prepare so that a caller can time
 * draw alone.
 */
#pragma once

// The floor for drawing a frame with SDL's software renderer: the quads the scene hands its
// renderer, recorded, then drawn by a plain SDL program, one SDL_RenderCopyF per upright quad
// (SDL_RenderGeometry for the turned ones), every picture blended, onto a canvas of the same size
// and format as the game's. Textures are made before the frame is timed.

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/Viewport.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <vector>

namespace bench {

// What the scene drew in one frame, as the renderer interface was given it.
class RecordingRenderer : public eng::Renderer {
public:
    struct Item {
        enum Kind { kTriangles, kPushClip, kPopClip } kind = kTriangles;
        // A bare pointer that keeps nothing alive: the texture must still exist when prepare reads
        // it. Null means plain coloured triangles.
        const eng::Texture* texture = nullptr;
        std::vector<eng::Vertex> vertices; // three per triangle
        bool additive = false;
        // In world coordinates, and set only for kPushClip.
        eng::Rect clip;
    };

    // The clear colour is dropped because draw clears to opaque black whatever the scene asked
    // for.
    void beginFrame(eng::Color4B) override { items_.clear(); }
    void drawTriangles(const eng::Texture* texture, const eng::Vertex* vertices, size_t vertexCount,
                       const int* indices, size_t indexCount) override {
        Item item;
        item.texture = texture;
        item.additive = additive_;
        // Indexed and plain input both end up as a flat corner list. Four vertices with indices
        // 0,1,2,0,2,3 become six corners, the layout drawQuad takes.
        size_t count = indices ? indexCount : vertexCount;
        for (size_t i = 0; i < count; ++i) {
            item.vertices.push_back(vertices[indices ? size_t(indices[i]) : i]);
        }
        items_.push_back(std::move(item));
    }
    void pushClip(const eng::Rect& worldRect) override {
        Item item;
        item.kind = Item::kPushClip;
        item.clip = worldRect;
        items_.push_back(item);
    }
    void popClip() override {
        Item item;
        item.kind = Item::kPopClip;
        items_.push_back(item);
    }
    void endFrame() override {}
    // The flag is copied into items as they are recorded, so a change affects only the triangles
    // that come after it.
    void setBlendAdditive(bool on) override { additive_ = on; }

    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
    bool additive_ = false;
};

class PlainFloor {
public:
    PlainFloor(int width, int height) {
        // If the surface cannot be made, sdl_ stays null too, so isValid needs to test only the
        // renderer.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    // Goes from the dependent to what it depends on: textures belong to the renderer, and the
    // renderer draws into the surface.
    ~PlainFloor() {
        for (auto& [texture, made] : textures_) {
            SDL_DestroyTexture(made.tex);
        }
        if (sdl_) {
            SDL_DestroyRenderer(sdl_);
        }
        if (surface_) {
            SDL_FreeSurface(surface_);
        }
    }
    PlainFloor(const PlainFloor&) = delete;
    PlainFloor& operator=(const PlainFloor&) = delete;
    bool isValid() const { return sdl_ != nullptr; }

    // Makes the textures the frame needs and drops the ones it no longer draws (not part of the
    // time a frame takes).
    void prepare(const RecordingRenderer& frame) {
        // Mark and sweep: textures seen in this recording get the new number, and the loop at the
        // end drops the rest. One last drawn at generation 7 still says 7 when the count reaches
        // 8, and goes.
        ++generation_;
        for (const auto& item : frame.items()) {
            if (!item.texture) {
                continue;
            }
            if (auto found = textures_.find(item.texture); found != textures_.end()) {
                found->second.used = generation_;
            } else {
                const eng::Texture* t = item.texture;
                int w = t->getPixelsWide(), h = t->getPixelsHigh();
                std::vector<uint8_t> argb(size_t(w) * size_t(h) * 4);
                // Converted once here to the canvas's own pixel format, so that no format
                // conversion is left for the timed drawing. Rows are tightly packed, w * 4 bytes
                // each.
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, t->getPixels().data(), w * 4,
                                  SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
                SDL_Texture* tex =
                    SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
                SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
                textures_[t] = {const_cast<eng::Texture*>(t), tex, generation_};
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.used != generation_) {
                SDL_DestroyTexture(it->second.tex);
                // erase returns the following entry, so the iterator moves on only in the other
                // branch. Erasing does not free the SDL texture, hence the destroy call before it.
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void draw(const RecordingRenderer& frame, const eng::Viewport& v) {
        // The clip set last in an earlier draw would otherwise still apply if that recording
        // pushed more clips than it popped.
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        std::vector<SDL_Rect> clips;
        std::vector<SDL_Vertex> pixels;
        for (const auto& item : frame.items()) {
            if (item.kind == RecordingRenderer::Item::kPushClip) {
                // World y grows upwards and pixel y downwards, so the top left pixel corner comes
                // from the smallest x and the largest y.
                eng::Vec2 a = v.toPixels({item.clip.minX(), item.clip.maxY()});
                eng::Vec2 b = v.toPixels({item.clip.maxX(), item.clip.minY()});
                SDL_Rect r{int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x - a.x)),
                           int(std::lround(b.y - a.y))};
                // A nested clip can only narrow the one around it: x from 0 to 100 outside and 50
                // to 150 inside leaves 50 to 100. The stack holds these narrowed results, so a pop
                // just restores the one below.
                if (!clips.empty()) {
                    SDL_IntersectRect(&clips.back(), &r, &r);
                }
                clips.push_back(r);
                SDL_RenderSetClipRect(sdl_, &clips.back());
                continue;
            }
            if (item.kind == RecordingRenderer::Item::kPopClip) {
                if (!clips.empty()) {
                    clips.pop_back();
                }
                SDL_RenderSetClipRect(sdl_, clips.empty() ? nullptr : &clips.back());
                continue;
            }
            // Relies on prepare: for an unknown texture, operator[] would add an empty entry with
            // a null tex.
            SDL_Texture* tex = item.texture ? textures_[item.texture].tex : nullptr;
            SDL_BlendMode mode = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            pixels.clear();
            for (const eng::Vertex& vertex : item.vertices) {
                eng::Vec2 p = v.toPixels(vertex.position);
                pixels.push_back({{p.x, p.y},
                                  {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                                  {vertex.uv.x, vertex.uv.y}});
            }
            // Corners are taken six at a time as one quad. A leftover single triangle is drawn
            // below: of nine corners, 0 to 5 are a quad and 6 to 8 the triangle.
            for (size_t i = 0; i + 6 <= pixels.size(); i += 6) {
                drawQuad(item.texture, tex, mode, &pixels[i]);
            }
            if (pixels.size() % 6 == 3) {
                geometry(tex, mode, &pixels[pixels.size() - 3], 3);
            }
        }
        // SDL may queue commands; flushing makes the drawing happen before this returns, and so
        // within the caller's timing.
        SDL_RenderFlush(sdl_);
    }

private:
    // Two triangles, six corners; an upright rectangle is one copy.
    void drawQuad(const eng::Texture* texture, SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* t) {
        float x0 = t[0].position.x, x1 = x0, y0 = t[0].position.y, y1 = y0;
        for (int k = 0; k < 6; ++k) {
            x0 = std::min(x0, t[k].position.x);
            x1 = std::max(x1, t[k].position.x);
            y0 = std::min(y0, t[k].position.y);
            y1 = std::max(y1, t[k].position.y);
        }
        // Upright when every corner is on the box and the texture follows x across and y down.
        const SDL_Vertex *topLeft = nullptr, *bottomRight = nullptr;
        bool upright = true;
        for (int k = 0; k < 6 && upright; ++k) {
            // The tolerance is a hundredth of a pixel, to absorb rounding in the transforms. A
            // square turned by 45 degrees has its corners at the middle of the box's sides and
            // fails here.
            bool onX = std::fabs(t[k].position.x - x0) < 0.01f || std::fabs(t[k].position.x - x1) < 0.01f;
            bool onY = std::fabs(t[k].position.y - y0) < 0.01f || std::fabs(t[k].position.y - y1) < 0.01f;
            // A copy or fill takes one colour for the whole rectangle, so corners of differing
            // colours must go through geometry.
            upright = onX && onY && t[k].color.r == t[0].color.r && t[k].color.g == t[0].color.g &&
                      t[k].color.b == t[0].color.b && t[k].color.a == t[0].color.a;
            if (std::fabs(t[k].position.x - x0) < 0.01f && std::fabs(t[k].position.y - y0) < 0.01f) {
                topLeft = &t[k];
            }
            if (std::fabs(t[k].position.x - x1) < 0.01f && std::fabs(t[k].position.y - y1) < 0.01f) {
                bottomRight = &t[k];
            }
        }
        if (!upright || !topLeft || !bottomRight) {
            geometry(tex, mode, t, 6);
            return;
        }
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        const SDL_Color& c = t[0].color;
        if (!texture) {
            SDL_SetRenderDrawBlendMode(sdl_, mode);
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(sdl_, &dst);
            return;
        }
        float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        float u0 = topLeft->tex_coord.x, u1 = bottomRight->tex_coord.x;
        float v0 = topLeft->tex_coord.y, v1 = bottomRight->tex_coord.y;
        // Texture fractions become whole texels: u from 0.25 to 0.75 on a 64 texel width gives x
        // 16 and width 32. The rectangle cannot have a negative size, so a mirrored quad (u0 1, u1
        // 0) gets the same source as an unmirrored one plus a flip flag.
        SDL_Rect src{int(std::lround(std::min(u0, u1) * tw)), int(std::lround(std::min(v0, v1) * th)),
                     int(std::lround(std::fabs(u1 - u0) * tw)), int(std::lround(std::fabs(v1 - v0) * th))};
        int flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
        // Blend mode and modulation stay on the SDL texture between calls, and quads sharing it
        // may differ, so they are set for each copy.
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        if (flip) {
            SDL_RenderCopyExF(sdl_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        } else {
            SDL_RenderCopyF(sdl_, tex, &src, &dst);
        }
    }
    void geometry(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* t, int count) {
        // Colour comes from the vertices here, so the modulation left by drawQuad is put back to
        // neutral. Without a texture, SDL takes the blend mode from the renderer instead.
        if (tex) {
            SDL_SetTextureBlendMode(tex, mode);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, mode);
        }
        SDL_RenderGeometry(sdl_, tex, t, count, nullptr, 0);
    }

    struct Made {
        eng::RefPtr<eng::Texture> texture; // held, so that its address is not taken by another
        // Owned by PlainFloor and destroyed by hand, since a raw pointer frees nothing when its
        // entry goes.
        SDL_Texture* tex = nullptr;
        uint64_t used = 0;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::map<const eng::Texture*, Made> textures_;
    uint64_t generation_ = 0;
};

} // namespace bench
