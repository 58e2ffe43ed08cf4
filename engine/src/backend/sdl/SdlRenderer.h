#pragma once

#include "engine/Renderer.h"
#include "engine/Viewport.h"

#include "backend/sdl/PictureCoverage.h"

#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

// Draws the design screen onto an SDL_Renderer (a window's, or a software one on a surface),
// letterboxed through the director's viewport: the whole design screen, scaled to fit and centred,
// black bars around it.
//
// Quads that are upright rectangles of one colour (sprites, labels, colour layers, the parts of a
// nine-slice picture) are drawn as SDL copies and fills, which SDL's software renderer does with
// its blitters; everything else (turned pictures, radial progress) goes to SDL_RenderGeometry in
// batches that share a texture, a blend mode and a clip. In the software renderer, pictures are
// drawn at the design scale (into a design-sized picture stretched onto the target once a frame
// when the target has another size), opaque parts without blending, clear or hidden parts not at
// all. Textures are uploaded when they are made, before they are first drawn.
class SdlRenderer : public Renderer {
public:
    // Does not take ownership of `target`; it must outlive this renderer.
    explicit SdlRenderer(SDL_Renderer* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                       size_t indexCount) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;
    void setBlendAdditive(bool on) override;

    // Runs after the scene and before the frame ends (the statistics overlay).
    void setOverlay(std::function<void(Renderer&)> overlay) { overlay_ = std::move(overlay); }
    // Presents the frame at endFrame (a window); off-screen targets leave it as it is.
    void setPresent(bool on) { present_ = on; }
    SDL_Renderer* target() const { return target_; }
    bool isSoftware() const { return software_; }
    // SDL draw calls (copies, fills and geometry batches) made in the last frame.
    size_t drawCallsLastFrame() const { return callsLast_; }

    // The SDL copy of a texture for this renderer, uploaded on first use.
    SDL_Texture* textureFor(const Texture* texture);

private:
    struct PixelRect {
        int x, y, w, h;
    };
    // An upright rectangle in target pixels with its texture coordinates at its edges.
    struct Rectangle {
        float x0, y0, x1, y1; // left, top, right, bottom
        float uLeft, uRight, vTop, vBottom;
        Color4B color;
    };

    bool rectangleOf(const int corners[6], Rectangle& out) const;
    void drawRectangle(const Texture* texture, const Rectangle& r);
    void copyPart(SDL_Texture* tex, const PixelRect& src, const PixelRect& dst, int flip, bool blend);
    void addGeometry(const Texture* texture, const int* corners, size_t count);
    void addTriangle(int a, int b, int c, float detail);
    void flush();
    void applyClip();
    const PixelRect& clip() const { return clips_.empty() ? base_ : clips_.back(); }
    int blendMode(bool blend) const;

    SDL_Renderer* target_;
    bool software_ = false;
    // Design units to target pixels for this frame, and where the picture goes on the target.
    Viewport mapping_;
    Viewport picture_;
    // The design-sized picture a software renderer draws into when the target has another size.
    SDL_Texture* canvas_ = nullptr;
    bool onCanvas_ = false;
    Color4B clear_{0, 0, 0, 255};

    // This call's vertices in target pixels, and where each went in the geometry batch.
    std::vector<SDL_Vertex> mapped_;
    std::vector<int> batchIndex_;
    // The geometry batch.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const Texture* batchTexture_ = nullptr;
    bool additive_ = false;
    PixelRect base_{0, 0, 0, 0};
    std::vector<PixelRect> clips_;
    std::vector<PictureCoverage::Piece> pieces_;
    size_t calls_ = 0, callsLast_ = 0;
    bool present_ = false;
    bool inOverlay_ = false;
    std::function<void(Renderer&)> overlay_;
};

} // namespace eng
