#pragma once

#include "engine/Renderer.h"

#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

// Draws the design screen onto an SDL_Renderer (a window's or a software one on a surface).
// The visible part of the design space (Director::getVisibleSize) fills the target: the design
// height maps onto the target's pixel height, Y up. Triangles are gathered and handed to
// SDL_RenderGeometry in batches that share a texture, a blend mode and a clip.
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
    // SDL_RenderGeometry calls made in the last frame (batches).
    size_t batchesLastFrame() const { return batchesLast_; }

    // The SDL copy of a texture for this renderer, uploaded on first use.
    SDL_Texture* textureFor(const Texture* texture);

private:
    struct PixelRect {
        int x, y, w, h;
    };
    void flush();
    void addTriangle(int a, int b, int c, float detail);
    void applyClip();
    void updateMapping();

    SDL_Renderer* target_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const Texture* batchTexture_ = nullptr;
    bool additive_ = false;
    std::vector<PixelRect> clips_;
    float scale_ = 1;
    float pixelHeight_ = 0;
    size_t batches_ = 0, batchesLast_ = 0;
    bool present_ = false;
    bool inOverlay_ = false;
    std::function<void(Renderer&)> overlay_;
};

} // namespace eng
