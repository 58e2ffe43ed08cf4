/*
 * Turns a rectangle of a texture into four transformed, tinted vertices and two triangles, and
 * passes them to drawTriangles.
 */
#include "engine/Renderer.h"

#include "engine/Texture.h"

#include <utility>

namespace eng {

void Renderer::drawQuad(const Texture* texture, const Rect& texRect, const AffineTransform& toWorld, Size size,
                        Color4B color, bool flipX, bool flipY) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Without a texture or with an empty rectangle, the coordinates stay at 0 to 1, the whole
    // texture.
    if (texture && texRect.size.width > 0 && texRect.size.height > 0) {
        float tw = float(texture->getPixelsWide());
        float th = float(texture->getPixelsHigh());
        u0 = texRect.minX() / tw;
        u1 = texRect.maxX() / tw;
        // Texture rows run top to bottom; our y runs upward.
        v0 = texRect.minY() / th;
        v1 = texRect.maxY() / th;
    }
    // Flipping swaps only texture coordinates, so the quad stays where it is.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    // The bottom corners take v1. In a texture 64 high, a rectangle from y 16 to 48 gives 0.75 at
    // the bottom and 0.25 at the top.
    Vertex v[4] = {
        {toWorld.apply({0, 0}), {u0, v1}, color},
        {toWorld.apply({size.width, 0}), {u1, v1}, color},
        {toWorld.apply({size.width, size.height}), {u1, v0}, color},
        {toWorld.apply({0, size.height}), {u0, v0}, color},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, kIndices, 6);
}

} // namespace eng
