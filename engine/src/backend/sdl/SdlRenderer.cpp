/*
 * Draws the engine's triangles with SDL. A frame runs from beginFrame, which picks the target and
 * the mapping to pixels, through the draw calls to endFrame. drawTriangles splits its input two
 * ways: upright rectangles become direct SDL copies or fills, and other triangles gather in one
 * batch that flush sends out. Whatever changes texture, blending or clip, or draws directly, has
 * to flush first, so that the drawing order holds. Textures are uploaded once per renderer, and
 * lists shared by all renderers keep those copies in step with the lives of textures and
 * renderers.
 */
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

// ARGB8888 is the format SDL's software blitters are fastest at, and a native one for the
// accelerated renderers.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Pictures at least this many texels large are drawn part by part in the software renderer.
constexpr int kSplitArea = 4 * PictureCoverage::kCell * PictureCoverage::kCell;

// A texture can be drawn by several renderers over its life (the window, an off-screen
// screenshot), so its backend handle holds one SDL copy per renderer. A renderer that goes away
// destroys its copies first: SDL frees them with the renderer, and a stale pointer must not stay.
struct Uploads {
    // The first member is a key that is only compared; a null second member marks an upload that
    // failed.
    std::vector<std::pair<const SdlRenderer*, SDL_Texture*>> copies;
    // Depends on the pixels alone, so software renderers share one measurement.
    PictureCoverage coverage;
};

// Lets a renderer's destructor reach its copies in textures that outlive it.
std::set<Uploads*>& liveUploads() {
    // Never destroyed: textures in static caches release their uploads during exit.
    static auto* s = new std::set<Uploads*>();
    return *s;
}

// The renderers that a newly announced texture is uploaded to; constructor and destructor keep the
// list.
std::vector<SdlRenderer*>& liveRenderers() {
    static auto* v = new std::vector<SdlRenderer*>();
    return *v;
}

// Runs when a texture gives up its backend handle. Copies of renderers already gone were removed
// by their destructors, so what is left here can still be destroyed.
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

// A new texture goes to every renderer at once, so that no frame waits for an upload.
void uploadEverywhere(const Texture* texture) {
    for (SdlRenderer* r : liveRenderers()) {
        // Called for its side effect: it makes the copy if this renderer has none yet.
        r->textureFor(texture);
    }
}

// In pixels: a hundredth absorbs rounding from the mapping without joining separate corners.
bool near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}
// In texture coordinates: across 4096 texels this is about 0.04 of a texel.
bool nearUv(float a, float b) {
    return std::fabs(a - b) < 1e-5f;
}

// The pixels whose centres lie in [a, b), as the triangle rasteriser fills them.
int pixelEdge(float a) {
    // Pixel i has its centre at i + 0.5, so an edge at 10.5 gives 10 and one at 10.6 gives 11. Two
    // shapes sharing an edge get the same number and so neither overlap nor leave a gap.
    return int(std::ceil(a - 0.5f));
}

} // namespace

// The target stays the caller's: it is not destroyed here and must outlive this object. The
// Texture hooks are static and the same for every renderer, so setting them again changes nothing.
SdlRenderer::SdlRenderer(SDL_Renderer* target) : target_(target) {
    Texture::destroyBackendHandle = &destroyUploads;
    Texture::announce = &uploadEverywhere;
    SDL_RendererInfo info{};
    // If the query fails, the renderer is treated as accelerated.
    software_ = SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(4096);
    indices_.reserve(6144);
    liveRenderers().push_back(this);
}

SdlRenderer::~SdlRenderer() {
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Only this renderer's copies go; the Uploads records stay, because textures still point to
    // them.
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
    if (canvas_) {
        SDL_DestroyTexture(canvas_);
    }
}

// Returns this renderer's copy, making it on the first request. The handle is only a cache, hence
// the const_cast. The result may be null, and callers have to test for it.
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
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    SDL_Texture* tex = SDL_CreateTexture(target_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        // Remembered as failed (a null copy) so that the log line comes once, not every frame.
        logWarning("SdlRenderer: cannot upload %s (%d x %d): %s", texture->getPath().c_str(), w, h,
                   SDL_GetError());
    } else {
        // The engine's pixels are bytes in R, G, B, A order, with no padding between rows; SDL
        // gets them in the texture's own format.
        std::vector<uint8_t> converted(size_t(w) * size_t(h) * 4);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture->getPixels().data(), w * 4, kPixelFormat,
                          converted.data(), w * 4);
        SDL_UpdateTexture(tex, nullptr, converted.data(), w * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (!u) {
        u = new Uploads();
        liveUploads().insert(u);
        mutableTexture->backendHandle = u;
    }
    if (software_ && !u->coverage.measured()) {
        u->coverage.measure(texture->getPixels().data(), w, h);
    }
    u->copies.emplace_back(this, tex);
    return tex;
}

void SdlRenderer::beginFrame(Color4B clear) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    // Where the picture lies in the target, in pixels; endFrame needs it again for the stretch.
    picture_ = director->viewportIn(Size(float(w), float(h)));
    // Pictures blit fastest at their own size: a software renderer draws at the design scale, and
    // the frame is stretched onto the target once.
    int canvasW = int(std::lround(visible.width)), canvasH = int(std::lround(visible.height));
    // With a visible size of 960 x 640 shown at 1920 x 1280, drawing goes to a 960 x 640 canvas
    // that endFrame doubles. At equal sizes the canvas would only add a copy.
    onCanvas_ = software_ && (picture_.width != canvasW || picture_.height != canvasH);
    if (onCanvas_ && canvas_) {
        int cw = 0, ch = 0;
        SDL_QueryTexture(canvas_, nullptr, nullptr, &cw, &ch);
        // The canvas is kept between frames and remade only when the size changes.
        if (cw != canvasW || ch != canvasH) {
            SDL_DestroyTexture(canvas_);
            canvas_ = nullptr;
        }
    }
    if (onCanvas_ && !canvas_) {
        canvas_ = SDL_CreateTexture(target_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
        if (canvas_) {
            SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
            // The final copy replaces what is under it, so alpha in the canvas must not blend.
            SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        }
    }
    // If the canvas cannot be made or selected, the frame is drawn straight onto the target with
    // picture_ as its mapping.
    onCanvas_ = onCanvas_ && canvas_ && SDL_SetRenderTarget(target_, canvas_) == 0;
    mapping_ = onCanvas_ ? Viewport::fit(visible, Size(float(canvasW), float(canvasH))) : picture_;
    base_ = {mapping_.x, mapping_.y, mapping_.width, mapping_.height};
    calls_ = 0;
    // Clips and additive blending left on by the last frame do not carry over.
    clips_.clear();
    additive_ = false;
    clear_ = clear;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(target_);
    applyClip();
}

// Without indices the vertices are taken in order, three to a triangle. Indices are tested in
// groups of six counted from the start: 9 indices make one group and one single triangle.
void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                const int* indices, size_t indexCount) {
    if (vertexCount == 0) {
        return;
    }
    mapped_.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        Vec2 p = mapping_.toPixels(v.position);
        mapped_[i] = {{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }
    // For each vertex of this call, its place in the batch, or -1 while it has none.
    batchIndex_.assign(vertexCount, -1);
    // Declared out here because `indices` points into it until the end of the call.
    std::vector<int> plain;
    if (!indices) {
        plain.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) {
            plain[i] = int(i);
        }
        indices = plain.data();
        indexCount = vertexCount;
    }
    // Two triangles in a row that make an upright rectangle are one copy.
    size_t i = 0;
    for (; i + 6 <= indexCount; i += 6) {
        Rectangle r;
        if (rectangleOf(indices + i, r)) {
            drawRectangle(texture, r);
        } else {
            addGeometry(texture, indices + i, 6);
        }
    }
    if (i + 3 <= indexCount) {
        addGeometry(texture, indices + i, indexCount - i);
    }
}

// Works on mapped_, so drawTriangles must have filled it. For corners 0, 1, 2 and 0, 2, 3 the
// shared ones are 0 and 2, and the fourth is 3. Any doubt gives false, and the triangles are then
// drawn as they are.
bool SdlRenderer::rectangleOf(const int corners[6], Rectangle& out) const {
    // The second triangle shares two corners with the first: the ends of the diagonal.
    int a = corners[0], b = corners[1], c = corners[2];
    if (a == b || b == c || a == c) {
        return false;
    }
    int shared[2] = {-1, -1}, sharedCount = 0, fourth = -1;
    for (int k = 3; k < 6; ++k) {
        int v = corners[k];
        if (v != a && v != b && v != c) {
            fourth = v;
        } else if (sharedCount < 2) {
            shared[sharedCount++] = v;
        } else {
            // All three corners shared: the same triangle again, not the other half.
            return false;
        }
    }
    if (sharedCount != 2 || fourth < 0 || shared[0] == shared[1]) {
        return false;
    }
    const SDL_Vertex* q[4] = {&mapped_[size_t(a)], &mapped_[size_t(b)], &mapped_[size_t(c)],
                              &mapped_[size_t(fourth)]};
    float x0 = q[0]->position.x, x1 = x0, y0 = q[0]->position.y, y1 = y0;
    for (const SDL_Vertex* v : q) {
        x0 = std::min(x0, v->position.x);
        x1 = std::max(x1, v->position.x);
        y0 = std::min(y0, v->position.y);
        y1 = std::max(y1, v->position.y);
    }
    if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) {
        return false;
    }
    // Each vertex on its own corner of the box, one colour, texture coordinates that follow x
    // across and y down.
    int seen = 0;
    float u[2] = {0, 0}, v[2] = {0, 0};
    bool uSet[2] = {false, false}, vSet[2] = {false, false};
    const SDL_Color& colour = q[0]->color;
    for (const SDL_Vertex* p : q) {
        bool left = near(p->position.x, x0), right = near(p->position.x, x1);
        bool top = near(p->position.y, y0), bottom = near(p->position.y, y1);
        int corner = (right ? 1 : 0) | (bottom ? 2 : 0);
        // A vertex must be on exactly one side in each direction, and corners 0 to 3 (1 for right,
        // 2 for bottom) may each be taken once.
        if (left == right || top == bottom || (seen & (1 << corner)) != 0) {
            return false;
        }
        seen |= 1 << corner;
        if (p->color.r != colour.r || p->color.g != colour.g || p->color.b != colour.b ||
            p->color.a != colour.a) {
            return false;
        }
        int column = right ? 1 : 0, row = bottom ? 1 : 0;
        // Both vertices of a column must agree on u, and both of a row on v; a turned or skewed
        // picture fails here.
        if (uSet[column] && !nearUv(u[column], p->tex_coord.x)) {
            return false;
        }
        if (vSet[row] && !nearUv(v[row], p->tex_coord.y)) {
            return false;
        }
        u[column] = p->tex_coord.x;
        v[row] = p->tex_coord.y;
        uSet[column] = vSet[row] = true;
    }
    const SDL_FPoint& s0 = mapped_[size_t(shared[0])].position;
    const SDL_FPoint& s1 = mapped_[size_t(shared[1])].position;
    if (near(s0.x, s1.x) || near(s0.y, s1.y)) {
        return false; // two triangles on one side: they overlap and leave the rest of the box empty
    }
    // uLeft may exceed uRight, and vTop may exceed vBottom: that is a mirrored picture, which
    // drawRectangle turns into a flip.
    out = {x0, y0, x1, y1, u[0], u[1], v[0], v[1], Color4B{colour.r, colour.g, colour.b, colour.a}};
    return true;
}

// Additive drawing wins over the argument, so even an opaque part is added and not copied.
int SdlRenderer::blendMode(bool blend) const {
    return additive_ ? SDL_BLENDMODE_ADD : blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

void SdlRenderer::drawRectangle(const Texture* texture, const Rectangle& r) {
    PixelRect dst{pixelEdge(r.x0), pixelEdge(r.y0), 0, 0};
    dst.w = pixelEdge(r.x1) - dst.x;
    dst.h = pixelEdge(r.y1) - dst.y;
    const PixelRect& c = clip();
    // Leaving before the flush keeps invisible rectangles from breaking up the batch.
    if (dst.w <= 0 || dst.h <= 0 || r.color.a == 0 || dst.x >= c.x + c.w || dst.y >= c.y + c.h ||
        dst.x + dst.w <= c.x || dst.y + dst.h <= c.y) {
        return;
    }
    // Triangles already waiting were asked for earlier and must end up underneath.
    flush();
    bool opaque = r.color.a == 255;
    if (!texture) {
        SDL_SetRenderDrawBlendMode(target_, SDL_BlendMode(blendMode(!opaque)));
        SDL_SetRenderDrawColor(target_, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_Rect rect{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRect(target_, &rect);
        ++calls_;
        return;
    }
    SDL_Texture* tex = textureFor(texture);
    if (!tex) {
        return;
    }
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // The flip is kept apart so that the source rectangle below always runs from small to large.
    int flip = (r.uLeft > r.uRight ? SDL_FLIP_HORIZONTAL : 0) | (r.vTop > r.vBottom ? SDL_FLIP_VERTICAL : 0);
    // Rounded to whole texels: u from 0.25 to 0.5 of 128 texels gives 32 to 64. A source that
    // rounds to nothing is not drawn.
    int sx0 = int(std::lround(std::min(r.uLeft, r.uRight) * tw));
    int sx1 = int(std::lround(std::max(r.uLeft, r.uRight) * tw));
    int sy0 = int(std::lround(std::min(r.vTop, r.vBottom) * th));
    int sy1 = int(std::lround(std::max(r.vTop, r.vBottom) * th));
    if (sx1 <= sx0 || sy1 <= sy0) {
        return;
    }
    // SDL keeps these on the texture, so they are set for each rectangle, and flush sets them back
    // to neutral for its own drawing.
    SDL_SetTextureColorMod(tex, r.color.r, r.color.g, r.color.b);
    SDL_SetTextureAlphaMod(tex, r.color.a);
    const PictureCoverage* coverage =
        software_ ? &static_cast<const Uploads*>(texture->backendHandle)->coverage : nullptr;
    // kSplitArea is 4096 texels, as in a 64 x 64 picture. Smaller sources get one question and at
    // most one copy.
    if (!coverage || (sx1 - sx0) * (sy1 - sy0) < kSplitArea) {
        PictureCoverage::Kind kind =
            coverage ? coverage->kindOf(sx0, sy0, sx1, sy1) : PictureCoverage::kMixed;
        if (kind != PictureCoverage::kClear) {
            copyPart(tex, {sx0, sy0, sx1 - sx0, sy1 - sy0}, dst, flip,
                     !opaque || kind != PictureCoverage::kOpaque);
        }
        return;
    }
    // Part by part; the edges of the parts are mapped once each, so that neighbours meet exactly.
    coverage->pieces(sx0, sy0, sx1, sy1, pieces_);
    // Maps a texel edge to a pixel edge. With 256 texels drawn 128 pixels wide from x = 10, texel
    // 64 lands on 42, or on 106 when flipped.
    auto across = [&](int s) {
        float f = float(s - sx0) / float(sx1 - sx0);
        return dst.x + int(std::lround((flip & SDL_FLIP_HORIZONTAL ? 1 - f : f) * float(dst.w)));
    };
    auto down = [&](int s) {
        float f = float(s - sy0) / float(sy1 - sy0);
        return dst.y + int(std::lround((flip & SDL_FLIP_VERTICAL ? 1 - f : f) * float(dst.h)));
    };
    for (const PictureCoverage::Piece& p : pieces_) {
        int left = across(p.x0), right = across(p.x1), top = down(p.y0), bottom = down(p.y1);
        // When flipped, the left texel edge lands to the right, hence min and abs.
        PixelRect part{std::min(left, right), std::min(top, bottom), std::abs(right - left),
                       std::abs(bottom - top)};
        if (part.w <= 0 || part.h <= 0 || part.x >= c.x + c.w || part.y >= c.y + c.h ||
            part.x + part.w <= c.x || part.y + part.h <= c.y) {
            continue;
        }
        copyPart(tex, {p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0}, part, flip,
                 !opaque || p.kind != PictureCoverage::kOpaque);
    }
}

// The flip mirrors only the inside of the part; `dst` must already be at its mirrored place.
void SdlRenderer::copyPart(SDL_Texture* tex, const PixelRect& src, const PixelRect& dst, int flip,
                           bool blend) {
    SDL_SetTextureBlendMode(tex, SDL_BlendMode(blendMode(blend)));
    SDL_Rect s{src.x, src.y, src.w, src.h}, d{dst.x, dst.y, dst.w, dst.h};
    if (flip) {
        SDL_RenderCopyEx(target_, tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
    } else {
        SDL_RenderCopy(target_, tex, &s, &d);
    }
    ++calls_;
}

// Adds triangles to the waiting batch, which holds one texture at a time. `corners` index the
// vertices of the current drawTriangles call.
void SdlRenderer::addGeometry(const Texture* texture, const int* corners, size_t count) {
    if (texture != batchTexture_) {
        // Must come before the assignment, because flush draws with batchTexture_.
        flush();
        batchTexture_ = texture;
    }
    // The longer side of the texture, at least 256, as the factor for the size test in
    // addTriangle.
    float detail =
        texture ? float(std::max({texture->getPixelsWide(), texture->getPixelsHigh(), 256})) : 256.0f;
    const PixelRect& c = clip();
    for (size_t i = 0; i + 3 <= count; i += 3) {
        int local[3] = {corners[i], corners[i + 1], corners[i + 2]};
        // A triangle wholly outside the clip is not drawn.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int v : local) {
            const SDL_FPoint& p = mapped_[size_t(v)].position;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (x1 <= float(c.x) || y1 <= float(c.y) || x0 >= float(c.x + c.w) || y0 >= float(c.y + c.h)) {
            continue;
        }
        int batch[3];
        for (int k = 0; k < 3; ++k) {
            // A corner used by several triangles of the call enters the batch once; a flush in
            // between resets this to -1, so it is added again.
            int& at = batchIndex_[size_t(local[k])];
            if (at < 0) {
                at = int(vertices_.size());
                vertices_.push_back(mapped_[size_t(local[k])]);
            }
            batch[k] = at;
        }
        addTriangle(batch[0], batch[1], batch[2], detail);
    }
}

namespace {
// Halves position, colour and texture coordinates alike, so the cut triangles show the same
// picture; colours round up, 10 and 11 giving 11.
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
    // triangles (large turned pictures) are cut into four, which draws the same picture.
    const SDL_FPoint& pa = vertices_[size_t(a)].position;
    const SDL_FPoint& pb = vertices_[size_t(b)].position;
    const SDL_FPoint& pc = vertices_[size_t(c)].position;
    // This is twice the triangle's area. The references are used only up to here, since the
    // push_back calls below may move vertices_.
    float area = std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
    // At detail 1024 the limit is 262144: a right triangle with sides of 600 gives 360000 and is
    // cut into four of 90000, which pass. The lower bound of 4 stops the recursion on tiny
    // triangles.
    if (!software_ || area * 4.0f * detail < float(1 << 30) || area < 4.0f) {
        indices_.insert(indices_.end(), {a, b, c});
        return;
    }
    int ab = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(a)], vertices_[size_t(b)]));
    int bc = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(b)], vertices_[size_t(c)]));
    int ca = int(vertices_.size());
    vertices_.push_back(midpoint(vertices_[size_t(c)], vertices_[size_t(a)]));
    // Three corner triangles and the middle one, all keeping the winding of the original; each is
    // tested again.
    addTriangle(a, ab, ca, detail);
    addTriangle(ab, b, bc, detail);
    addTriangle(ca, bc, c, detail);
    addTriangle(ab, bc, ca, detail);
}

// Sends the batch out under the current clip and blend mode, so it has to run before either
// changes. batchTexture_ stays, and triangles with the same texture can go on filling the next
// batch.
void SdlRenderer::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        // The old places refer to vertices that have just been dropped.
        std::fill(batchIndex_.begin(), batchIndex_.end(), -1);
        return;
    }
    // Vertices may carry any alpha, so a batch is never drawn as a plain copy.
    SDL_BlendMode mode = SDL_BlendMode(blendMode(true));
    SDL_Texture* tex = batchTexture_ ? textureFor(batchTexture_) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        // Colour and alpha come from the vertices here; values left by drawRectangle would tint
        // them a second time.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(target_, mode);
    }
    // A batch whose texture failed to upload is dropped, not drawn as plain colour.
    if (!batchTexture_ || tex) {
        SDL_RenderGeometry(target_, tex, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
    std::fill(batchIndex_.begin(), batchIndex_.end(), -1);
}

void SdlRenderer::setBlendAdditive(bool on) {
    if (on != additive_) {
        // flush reads additive_, so the waiting triangles must go out before it changes.
        flush();
        additive_ = on;
    }
}

// A new clip can only narrow the current one. Waiting triangles belong to the old clip and are
// drawn first.
void SdlRenderer::pushClip(const Rect& worldRect) {
    flush();
    // World y points up, so the top edge on screen is maxY.
    Vec2 topLeft = mapping_.toPixels({worldRect.minX(), worldRect.maxY()});
    Vec2 bottomRight = mapping_.toPixels({worldRect.maxX(), worldRect.minY()});
    int x0 = pixelEdge(topLeft.x), y0 = pixelEdge(topLeft.y);
    int x1 = pixelEdge(bottomRight.x), y1 = pixelEdge(bottomRight.y);
    const PixelRect& o = clip();
    int ix0 = std::max(x0, o.x), iy0 = std::max(y0, o.y);
    int ix1 = std::min(x1, o.x + o.w), iy1 = std::min(y1, o.y + o.h);
    // An outer clip of 0 to 100 and a new one of 80 to 150 leave 80 to 100. Without overlap the
    // size is held at 0, which applyClip turns into hiding everything.
    clips_.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    // A pop without a matching push leaves the stack alone.
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    const PixelRect& r = clip();
    // SDL treats an empty clip rectangle as "no clip"; a one-pixel rectangle far outside hides all.
    SDL_Rect rect = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(target_, &rect);
}

void SdlRenderer::endFrame() {
    // The overlay draws last and so on top, before any stretching. The flag stops it from being
    // started again if it ends a frame itself.
    if (overlay_ && !inOverlay_) {
        inOverlay_ = true;
        overlay_(*this);
        inOverlay_ = false;
    }
    flush();
    // Textures may be freed between frames, so no pointer to one is kept.
    batchTexture_ = nullptr;
    if (onCanvas_) {
        SDL_SetRenderTarget(target_, nullptr);
        SDL_RenderSetClipRect(target_, nullptr);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        // The picture may not fill the target, so the area around it gets the frame's clear
        // colour.
        SDL_SetRenderDrawColor(target_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderClear(target_);
        SDL_Rect where{picture_.x, picture_.y, picture_.width, picture_.height};
        SDL_RenderCopy(target_, canvas_, nullptr, &where);
        ++calls_;
        onCanvas_ = false;
    }
    // Includes the overlay's calls and the final stretch.
    callsLast_ = calls_;
    if (present_) {
        SDL_RenderPresent(target_);
    }
}

} // namespace eng
