// Draws 2,000 sprites with varied transforms off-screen through the scene graph, then the same quads
// with a plain loop of SDL_RenderGeometry calls, and prints both times and their ratio.
// Goal: the scene graph within 1.3 times the plain loop.
//
//   bench_scene_draw [frames]

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/OffscreenCanvas.h"
#include "engine/Sprite.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace eng;

namespace {

// Should stay a multiple of kGroups (here 250 sprites a group): the division below drops a
// remainder, while the printed count is this constant.
constexpr int kSprites = 2000;
constexpr int kGroups = 8;

// A small fixed sequence: the same scene every run.
struct Lcg {
    uint32_t s = 12345;
    float next() {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift keeps the top 24 bits,
        // which a float holds exactly, so the result is at least 0 and always below 1.
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
};

// A disc with hard edges on a transparent square, centred between the middle pixels at 15.5. Pixel
// (0, 15) is opaque (240.25 + 0.25 is under 256), corner (0, 0) is not (480.5). The colour ramps
// peak at 252 and 250, within a byte.
Texture* ballTexture() {
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = uint8_t(128 + x * 4);
            p[1] = uint8_t(64 + y * 6);
            p[2] = 200;
            p[3] = dx * dx + dy * dy < 16 * 16 ? 255 : 0;
        }
    }
    return Texture::createWithPixels(n, n, std::move(px), "bench:ball");
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 60;
    // atoi gives 0 for text that is not a number, so that falls back to 60 as well.
    if (frames <= 0) {
        frames = 60;
    }
    Director* director = Director::getInstance();
    director->setFrameSize(Size(854, 1138));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // Held for the whole run, because the pixels are read again below for the plain loop's
    // texture.
    RefPtr<Texture> texture = ballTexture();

    Lcg rng;
    std::vector<Sprite*> sprites;
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        group->setPosition(rng.next() * 100, rng.next() * 100);
        group->setRotation(rng.next() * 10 - 5);
        scene->addChild(group, g % 3);
        for (int i = 0; i < kSprites / kGroups; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(rng.next() * 760, rng.next() * 1040);
            s->setRotation(rng.next() * 360);
            s->setScaleX(0.5f + rng.next() * 1.5f);
            s->setScaleY(0.5f + rng.next() * 1.5f);
            s->setOpacity(uint8_t(128 + rng.next() * 127));
            s->setFlipX(rng.next() < 0.5f);
            // Gives a z order from 0 to 3, so many siblings share one.
            group->addChild(s, int(rng.next() * 4));
            sprites.push_back(s);
        }
    }
    director->step();

    OffscreenCanvas canvas;
    if (!canvas.isValid()) {
        std::fprintf(stderr, "no software renderer\n");
        return 1;
    }
    SDL_Renderer* sdl = canvas.sdlRenderer();

    // The plain loop draws the same quads, in the same order, already in pixels.
    std::vector<SDL_Vertex> quads;
    for (Node* group : scene->getChildren()) {
        for (Node* child : group->getChildren()) {
            auto* s = static_cast<Sprite*>(child);
            AffineTransform t = s->nodeToWorldTransform();
            Color4B c{255, 255, 255, s->getOpacity()};
            // A flipped sprite swaps the left and right texture edges: u0 is 1 and u1 is 0.
            float u0 = s->isFlipX() ? 1.0f : 0.0f, u1 = 1.0f - u0;
            Vec2 corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
            // The sprite's local y grows upwards while texture rows run downwards, so the bottom
            // corners take v = 1.
            Vec2 uvs[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
            for (int k = 0; k < 4; ++k) {
                Vec2 p = t.apply(corners[k]);
                // Turns y over for SDL, using the frame height set above: world y 0 lands at pixel
                // 1138, the bottom edge.
                quads.push_back({{p.x, 1138.0f - p.y}, {c.r, c.g, c.b, c.a}, {uvs[k].x, uvs[k].y}});
            }
        }
    }
    SDL_Texture* plainTexture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    // The engine's pixels are passed on unconverted, 4 bytes a texel, which fits the RGBA32 format
    // chosen above.
    SDL_UpdateTexture(plainTexture, nullptr, texture->getPixels().data(), 32 * 4);
    SDL_SetTextureBlendMode(plainTexture, SDL_BLENDMODE_BLEND);
    const int indices[6] = {0, 1, 2, 0, 2, 3};

    auto sceneFrame = [&] { canvas.drawScene(); };
    auto plainFrame = [&] {
        // This renderer is the canvas's own, shared with sceneFrame, so the clip and draw colour
        // cannot be assumed and are set again.
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // One call per quad, not one large batch: 2000 sprites make 8000 vertices and 2000 calls.
        for (size_t q = 0; q < quads.size(); q += 4) {
            SDL_RenderGeometry(sdl, plainTexture, &quads[q], 4, indices, 6);
        }
    };
    // Returns the mean seconds per frame. Three frames run untimed first, so that one-off work and
    // cold caches stay out of the figure.
    auto timeIt = [&](auto&& frame) {
        for (int i = 0; i < 3; ++i) {
            frame();
        }
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            frame();
        }
        return seconds(std::chrono::steady_clock::now() - start) / frames;
    };
    // Alternate the two to even out the machine's moods.
    double sceneTime = 0, plainTime = 0;
    for (int round = 0; round < 2; ++round) {
        // Each of the two rounds adds half its time, so the sums are averages over both.
        sceneTime += timeIt(sceneFrame) / 2;
        plainTime += timeIt(plainFrame) / 2;
    }
    // The transforms alone: the scene graph's own cost without any rasterising.
    NullRenderer null;
    double walkTime = timeIt([&] { director->drawScene(null); });

    double ratio = sceneTime / plainTime;
    std::printf("sprites: %d, frames: %d\n", kSprites, frames);
    std::printf("scene graph: %.3f ms a frame\n", sceneTime * 1000);
    std::printf("plain loop:  %.3f ms a frame\n", plainTime * 1000);
    // A missed goal only shows in this line; the exit status is 0 either way.
    std::printf("ratio: %.3f (goal: at most 1.3) %s\n", ratio, ratio <= 1.3 ? "met" : "MISSED");
    std::printf("scene walk with the null renderer: %.3f ms a frame\n", walkTime * 1000);
    // The texture belongs to the canvas's renderer, so it is destroyed while the canvas still
    // exists; that goes when main returns.
    SDL_DestroyTexture(plainTexture);
    director->reset();
    return 0;
}
