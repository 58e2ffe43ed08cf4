#pragma once

#include "engine/Types.h"

#include <cstddef>

namespace eng {

class Texture;

// A corner of a vertex in world space (design units) with its texture coordinate (0..1) and colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

// The drawing backend. Nodes hand it triangles in world space; the backend maps the design screen
// onto its target. The null backend only counts what it is given.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) = 0;
    // Triangles of a texture (or plain colour when texture is null). `indices` may be null for a
    // plain triangle list.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                               const int* indices, size_t indexCount) = 0;
    // Clipping to a world-space rectangle; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // Additive blending (glows, flashes) for the triangles that follow; normal alpha blending otherwise.
    virtual void setBlendAdditive(bool) {}

    // Draws a w x h quad of `texture` (texRect in pixels, or the whole texture when its size is 0)
    // mapped through `toWorld` from the rectangle (0, 0)-(w, h).
    void drawQuad(const Texture* texture, const Rect& texRect, const AffineTransform& toWorld, Size size,
                  Color4B color, bool flipX = false, bool flipY = false);
    void drawColorQuad(const AffineTransform& toWorld, Size size, Color4B color) {
        drawQuad(nullptr, Rect(), toWorld, size, color);
    }
};

// Counts quads and triangles; draws nothing.
class NullRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { triangles_ = 0; }
    void drawTriangles(const Texture*, const Vertex*, size_t vertexCount, const int*,
                       size_t indexCount) override {
        triangles_ += (indexCount ? indexCount : vertexCount) / 3;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    size_t trianglesLastFrame() const { return triangles_; }

private:
    size_t triangles_ = 0;
};

} // namespace eng
