#include "backend/sdl/SdlRenderer.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace eng {

namespace {

// A texture can be drawn by several renderers over its life (the window, an off-screen
// screenshot), so its backend handle holds one SDL copy per renderer. A renderer that goes away
// destroys its copies first: SDL frees them with the renderer, and a stale pointer must not stay.
struct Uploads {
    std::vector<std::pair<const SdlRenderer*, SDL_Texture*>> copies;
};

std::set<Uploads*>& liveUploads() {
    // Never destroyed: textures in static caches release their uploads during exit.
    static auto* s = new std::set<Uploads*>();
    return *s;
}

void destroyUploads(void* handle) {
    auto* u = static_cast<Uploads*>(handle);
    for (auto& [owner, tex] : u->copies) {
        if (tex) {
            SDL_DestroyTexture(tex);
        }
    }
    liveUploads().erase(u);
    delete u;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target) : target_(target) {
    Texture::destroyBackendHandle = &destroyUploads;
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    for (Uploads* u : liveUploads()) {
        auto& c = u->copies;
        for (auto it = c.begin(); it != c.end();) {
            if (it->first == this) {
                if (it->second) {
                    SDL_DestroyTexture(it->second);
                }
                it = c.erase(it);
            } else {
                ++it;
            }
        }
    }
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto* mutableTexture = const_cast<Texture*>(texture);
    auto* u = static_cast<Uploads*>(mutableTexture->backendHandle);
    if (u) {
        for (auto& [owner, tex] : u->copies) {
            if (owner == this) {
                return tex;
            }
        }
    }
    SDL_Texture* tex = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->getPixelsWide(), texture->getPixelsHigh());
    if (!tex) {
        // Remembered as failed (a null copy) so that the log line comes once, not every frame.
        log("SdlRenderer: cannot upload %s (%d x %d): %s", texture->getPath().c_str(),
            texture->getPixelsWide(), texture->getPixelsHigh(), SDL_GetError());
    } else {
        SDL_UpdateTexture(tex, nullptr, texture->getPixels().data(), texture->getPixelsWide() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (!u) {
        u = new Uploads();
        liveUploads().insert(u);
        mutableTexture->backendHandle = u;
    }
    u->copies.emplace_back(this, tex);
    return tex;
}

void SdlRenderer::updateMapping() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    pixelHeight_ = float(h);
    Size design = Director::getInstance()->getDesignResolution();
    scale_ = design.height > 0 ? float(h) / design.height : 1.0f;
}

void SdlRenderer::beginFrame(Color4B clear) {
    updateMapping();
    batches_ = 0;
    clips_.clear();
    additive_ = false;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(target_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                const int* indices, size_t indexCount) {
    if (vertexCount == 0) {
        return;
    }
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int base = int(vertices_.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = v.position.x * scale_;
        out.position.y = pixelHeight_ - v.position.y * scale_;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        vertices_.push_back(out);
    }
    float detail =
        texture ? float(std::max({texture->getPixelsWide(), texture->getPixelsHigh(), 256})) : 256.0f;
    size_t count = indices ? indexCount : vertexCount;
    for (size_t i = 0; i + 2 < count; i += 3) {
        int a = base + (indices ? indices[i] : int(i));
        int b = base + (indices ? indices[i + 1] : int(i + 1));
        int c = base + (indices ? indices[i + 2] : int(i + 2));
        addTriangle(a, b, c, detail);
    }
}

namespace {
SDL_Vertex midpoint(const SDL_Vertex& p, const SDL_Vertex& q) {
    auto mid = [](Uint8 x, Uint8 y) { return Uint8((unsigned(x) + unsigned(y) + 1) / 2); };
    return {{(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
            {mid(p.color.r, q.color.r), mid(p.color.g, q.color.g), mid(p.color.b, q.color.b),
             mid(p.color.a, q.color.a)},
            {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
}
} // namespace

void SdlRenderer::addTriangle(int a, int b, int c, float detail) {
    // SDL's software rasteriser interpolates in 32-bit fixed point: a triangle whose area (in
    // quarter pixels) times the texture size passes 2^31 comes out with its picture shifted. Such
    // triangles (full-screen pictures) are cut into four, which draws the same picture.
    const SDL_FPoint& pa = vertices_[size_t(a)].position;
    const SDL_FPoint& pb = vertices_[size_t(b)].position;
    const SDL_FPoint& pc = vertices_[size_t(c)].position;
    float area = std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
    if (area * 4.0f * detail < float(1 << 30) || area < 4.0f) {
        indices_.insert(indices_.end(), {a, b, c});
        return;
    }
    int ab = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(a)], vertices_[size_t(b)]));
    int bc = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(b)], vertices_[size_t(c)]));
    int ca = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(c)], vertices_[size_t(a)]));
    addTriangle(a, ab, ca, detail);
    addTriangle(ab, b, bc, detail);
    addTriangle(ca, bc, c, detail);
    addTriangle(ab, bc, ca, detail);
}

void SdlRenderer::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    SDL_BlendMode mode = additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = batchTexture_ ? textureFor(batchTexture_) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(target_, mode);
    }
    if (!batchTexture_ || tex) {
        SDL_RenderGeometry(target_, tex, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        ++batches_;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::setBlendAdditive(bool on) {
    if (on != additive_) {
        flush();
        additive_ = on;
    }
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    flush();
    int x0 = int(std::floor(worldRect.minX() * scale_ + 0.5f));
    int x1 = int(std::floor(worldRect.maxX() * scale_ + 0.5f));
    int y0 = int(std::floor(pixelHeight_ - worldRect.maxY() * scale_ + 0.5f));
    int y1 = int(std::floor(pixelHeight_ - worldRect.minY() * scale_ + 0.5f));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        int ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
        int ix1 = std::min(r.x + r.w, o.x + o.w), iy1 = std::min(r.y + r.h, o.y + o.h);
        r = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(target_, nullptr);
        return;
    }
    const PixelRect& r = clips_.back();
    // SDL treats an empty clip rectangle as "no clip"; a one-pixel rectangle far outside hides all.
    SDL_Rect rect = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(target_, &rect);
}

void SdlRenderer::endFrame() {
    if (overlay_ && !inOverlay_) {
        inOverlay_ = true;
        overlay_(*this);
        inOverlay_ = false;
    }
    flush();
    batchTexture_ = nullptr;
    batchesLast_ = batches_;
    if (present_) {
        SDL_RenderPresent(target_);
    }
}

} // namespace eng
