#include "DrawingTestSupport.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/OffscreenCanvas.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Viewport.h"

#include <algorithm>

using namespace eng;

namespace {
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 3) {
    auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
}

struct Probe {
    int x, y;
    Color4B want;
};

void expectPixels(const OffscreenCanvas& canvas, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(canvas.pixelAt(p.x, p.y), p.want)) << "at (" << p.x << ", " << p.y << ")";
    }
}

// The box around every pixel brighter than the background inside `area`.
Rect litBox(const OffscreenCanvas& canvas, Rect area) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y) {
        for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
            Color4B c = canvas.pixelAt(x, y);
            if (c.r + c.g + c.b > 60) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? Rect() : Rect(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1));
}
} // namespace

class RenderTest : public DrawingTest {};

TEST_F(RenderTest, SpritesLandWhereTheirTransformsPutThem) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(100, 200);
    scene->addChild(red);
    // "turned" is stored rotated in the sheet; upright it is green on the left, blue on the right.
    Sprite* upright = Sprite::createWithSpriteFrameName("turned.png");
    upright->setPosition(300, 300);
    scene->addChild(upright);
    Sprite* quarter = Sprite::createWithSpriteFrameName("turned.png");
    quarter->setPosition(400, 400);
    quarter->setRotation(90); // clockwise: the left half ends up on top
    scene->addChild(quarter);
    Sprite* flipped = Sprite::createWithSpriteFrameName("turned.png");
    flipped->setPosition(500, 500);
    flipped->setFlipX(true);
    scene->addChild(flipped);
    // A 45-degree square: its corner reaches out along the axis.
    Sprite* diamond = solidSprite(40, 40, kWhite, {650, 650});
    diamond->setRotation(45);
    scene->addChild(diamond);
    Sprite* faded = solidSprite(20, 20, kWhite, {100, 900});
    faded->setOpacity(128);
    scene->addChild(faded);

    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.drawScene();
    expectPixels(canvas, {
                             {100, 200, kRed},
                             {85, 215, kRed},
                             {120, 200, kBlack},
                             {100, 220, kBlack},
                             {292, 300, kGreen},
                             {308, 300, kBlue},
                             {300, 310, kBlack},
                             {400, 410, kGreen},
                             {400, 390, kBlue},
                             {410, 400, kBlack},
                             {492, 500, kBlue},
                             {508, 500, kGreen},
                             {650, 650 + 26, kWhite},
                             {650 + 26, 650, kWhite},
                             {650 + 18, 650 + 18, kBlack},
                             {100, 900, {128, 128, 128, 255}},
                         });
}

TEST_F(RenderTest, TheWholeDesignScreenIsDrawnCentredAtAnyCanvasSize) {
    LayerColor* screen = LayerColor::create({0, 255, 0, 255});
    scene->addChild(screen);
    scene->addChild(solidSprite(10, 10, kRed, {100, 200}));
    // The design's own shape at half, one and two times; wide frames get bars at the sides, tall
    // ones above and below.
    for (Size frame : {Size(427, 569), Size(854, 1138), Size(1708, 2276), Size(1200, 1138), Size(900, 600),
                       Size(1920, 1080), Size(854, 2276), Size(600, 1600)}) {
        OffscreenCanvas canvas(int(frame.width), int(frame.height));
        canvas.drawScene();
        Viewport v = Viewport::fit(Size(854, 1138), frame);
        // Canvas pixels with y from the bottom, as pixelAt takes them.
        auto at = [&](Vec2 design) {
            Vec2 p = v.toPixels(design);
            return canvas.pixelAt(int(p.x), canvas.height() - 1 - int(p.y));
        };
        std::string shown = std::to_string(int(frame.width)) + " x " + std::to_string(int(frame.height));
        EXPECT_TRUE(near(at({100, 200}), kRed)) << shown;
        EXPECT_TRUE(near(at({100 + 8, 200}), kGreen)) << shown;
        // Just inside each corner of the design screen, and just outside it.
        float in = 2 / v.scaleX;
        for (Vec2 corner :
             {Vec2{in, in}, Vec2{854 - in, in}, Vec2{in, 1138 - in}, Vec2{854 - in, 1138 - in}}) {
            EXPECT_TRUE(near(at(corner), kGreen)) << shown << " at " << corner.x << ", " << corner.y;
        }
        if (v.x > 2) {
            EXPECT_TRUE(near(canvas.pixelAt(v.x - 2, canvas.height() / 2), kBlack)) << shown;
            EXPECT_TRUE(near(canvas.pixelAt(v.x + v.width + 1, canvas.height() / 2), kBlack)) << shown;
        }
        if (v.y > 2) {
            EXPECT_TRUE(near(canvas.pixelAt(canvas.width() / 2, v.y - 2), kBlack)) << shown;
            EXPECT_TRUE(near(canvas.pixelAt(canvas.width() / 2, v.y + v.height + 1), kBlack)) << shown;
        }
    }
}

TEST_F(RenderTest, LabelsDrawInsideTheirContentBox) {
    LabelTTF* text = LabelTTF::create("Hello", "Helvetica", 40);
    text->setAnchorPoint({0, 0});
    text->setPosition(200, 700);
    scene->addChild(text);
    LabelBMFont* digits = LabelBMFont::create("012", "blocks.fnt");
    digits->setAnchorPoint({0, 0});
    digits->setPosition(100, 900);
    scene->addChild(digits);

    OffscreenCanvas canvas;
    canvas.drawScene();
    Rect box = text->boundingBox();
    Rect lit =
        litBox(canvas, Rect(box.minX() - 20, box.minY() - 20, box.size.width + 40, box.size.height + 40));
    ASSERT_GT(lit.size.width, 0);
    EXPECT_GE(lit.minX(), box.minX() - 1);
    EXPECT_LE(lit.maxX(), box.maxX() + 1);
    EXPECT_GE(lit.minY(), box.minY() - 1);
    EXPECT_LE(lit.maxY(), box.maxY() + 1);
    EXPECT_GT(lit.size.width, box.size.width * 0.7f);

    // 14 + 14 - 2 (kerning of "12") + 12: glyph boxes of 12 x 16, 2 below the top of a 20-high line.
    EXPECT_EQ(digits->getContentSize(), Size(40, 20));
    expectPixels(canvas, {{105, 910, kWhite},
                          {113, 910, kBlack},
                          {119, 910, kWhite},
                          {130, 910, kWhite},
                          {137, 910, kWhite},
                          {139, 910, kBlack},
                          {105, 919, kBlack},
                          {105, 901, kBlack}});
}

TEST_F(RenderTest, ScrollViewClipsItsContainer) {
    Node* content = Node::create();
    content->setContentSize(Size(100, 400));
    content->addChild(solidSprite(100, 400, kRed, {50, 200}));
    ScrollView* view = ScrollView::create(Size(100, 100), content);
    view->setPosition(600, 100);
    scene->addChild(view);

    OffscreenCanvas canvas;
    canvas.drawScene();
    expectPixels(
        canvas,
        {{650, 150, kRed}, {605, 195, kRed}, {650, 250, kBlack}, {650, 95, kBlack}, {595, 150, kBlack}});
}

TEST_F(RenderTest, ProgressAndNineSliceDrawTheirShapes) {
    ProgressTimer* bar = ProgressTimer::create(solidSprite(100, 20, kGreen, {}));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    bar->setPosition(200, 300);
    scene->addChild(bar);
    ProgressTimer* dial = ProgressTimer::create(solidSprite(100, 100, kBlue, {}));
    dial->setPercentage(25); // the top-right quarter
    dial->setPosition(400, 300);
    scene->addChild(dial);
    Scale9Sprite* panel = Scale9Sprite::createWithSprite(solidSprite(30, 30, kWhite, {}));
    panel->setContentSize(Size(200, 60));
    panel->setPosition(600, 700);
    scene->addChild(panel);

    OffscreenCanvas canvas;
    canvas.drawScene();
    expectPixels(canvas, {{155, 300, kGreen},
                          {175, 300, kGreen},
                          {185, 300, kBlack},
                          {430, 330, kBlue},
                          {370, 330, kBlack},
                          {430, 270, kBlack},
                          {505, 700, kWhite},
                          {695, 725, kWhite},
                          {600, 735, kBlack}});
}

TEST_F(RenderTest, FullScreenPicturesDrawWholeAtAnySize) {
    // A picture the size of the design screen with red following x and green following y: large
    // triangles must not come out shifted.
    const int w = 854, h = 1138;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t((h - 1 - y) * 255 / (h - 1)); // rows run from the top
            p[2] = 0;
            p[3] = 255;
        }
    }
    Sprite* picture = Sprite::createWithTexture(Texture::createWithPixels(w, h, std::move(px), "gradient"));
    picture->setAnchorPoint({0, 0});
    scene->addChild(picture);
    for (float scale : {1.0f, 2.0f}) {
        OffscreenCanvas canvas(int(854 * scale), int(1138 * scale));
        canvas.drawScene();
        int bad = 0;
        for (int y = 5; y < h; y += 37) {
            for (int x = 5; x < w; x += 37) {
                Color4B c = canvas.pixelAt(int(float(x) * scale), int(float(y) * scale));
                bad +=
                    std::abs(int(c.r) - x * 255 / (w - 1)) > 3 || std::abs(int(c.g) - y * 255 / (h - 1)) > 3;
            }
        }
        EXPECT_EQ(bad, 0) << "scale " << scale;
    }
}

TEST_F(RenderTest, UprightPicturesCoverThePixelsTheTriangleRasteriserWould) {
    // The same picture at fractional positions, upright (drawn as a copy) and turned by a hair (drawn
    // as triangles): their edges fall on the same pixels, give or take one.
    for (Vec2 at : {Vec2{100.5f, 200.25f}, Vec2{300.25f, 400.75f}, Vec2{500.7f, 600.5f}}) {
        Sprite* upright = solidSprite(41, 23, kWhite, at);
        Sprite* turned = solidSprite(41, 23, kWhite, at + Vec2{0, 300});
        turned->setRotation(0.01f);
        scene->addChild(upright);
        scene->addChild(turned);
    }
    OffscreenCanvas canvas;
    canvas.drawScene();
    for (Vec2 at : {Vec2{100.5f, 200.25f}, Vec2{300.25f, 400.75f}, Vec2{500.7f, 600.5f}}) {
        Rect a = litBox(canvas, Rect(at.x - 40, at.y - 30, 80, 60));
        Rect b = litBox(canvas, Rect(at.x - 40, at.y + 300 - 30, 80, 60));
        EXPECT_NEAR(a.minX(), b.minX(), 1) << at.x << ", " << at.y;
        EXPECT_NEAR(a.maxX(), b.maxX(), 1) << at.x << ", " << at.y;
        EXPECT_NEAR(a.minY() + 300, b.minY(), 1) << at.x << ", " << at.y;
        EXPECT_NEAR(a.maxY() + 300, b.maxY(), 1) << at.x << ", " << at.y;
        EXPECT_NEAR(a.size.width, 41, 1);
        EXPECT_NEAR(a.size.height, 23, 1);
    }
}

TEST_F(RenderTest, LargePicturesDrawnPartByPartLookAsIfDrawnWhole) {
    // 300 x 300: an opaque blue border 40 wide, a half-clear green ring 40 wide inside it, a clear
    // middle; over a red screen. Drawn as it is, faded to half, and mirrored.
    const int n = 300;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int edge = std::min({x, y, n - 1 - x, n - 1 - y});
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            bool border = edge < 40, ring = !border && edge < 80;
            // The left half of the border is a lighter blue, to show which way it is mirrored.
            p[0] = 0;
            p[1] = ring ? 255 : 0;
            p[2] = border ? (x < n / 2 ? 255 : 128) : 0;
            p[3] = border ? 255 : ring ? 128 : 0;
        }
    }
    scene->addChild(LayerColor::create(kRed));
    Texture* texture = Texture::createWithPixels(n, n, std::move(px), "frame");
    Sprite* plain = Sprite::createWithTexture(texture);
    plain->setPosition(200, 200);
    Sprite* faded = Sprite::createWithTexture(texture);
    faded->setPosition(600, 200);
    faded->setOpacity(128);
    Sprite* mirrored = Sprite::createWithTexture(texture);
    mirrored->setPosition(200, 600);
    mirrored->setFlipX(true);
    scene->addChild(plain);
    scene->addChild(faded);
    scene->addChild(mirrored);

    OffscreenCanvas canvas;
    canvas.drawScene();
    const Color4B half{127, 128, 0, 255}; // green at half over red
    expectPixels(canvas, {
                             {200 - 130, 200, kBlue}, // the border's left, opaque
                             {200 + 130, 200, {0, 0, 128, 255}},
                             {200 - 90, 200, half},                // the ring
                             {200, 200, kRed},                     // the clear middle
                             {600 - 130, 200, {127, 0, 128, 255}}, // faded: even the opaque border blends
                             {600, 200, kRed},
                             {200 - 130, 600, {0, 0, 128, 255}}, // mirrored: the darker half on the left
                             {200 + 130, 600, kBlue},
                             {200 - 90, 600, half},
                             {200, 600, kRed},
                         });
}

TEST_F(RenderTest, OnTopNodesAreDrawnAfterEveryOtherNodeOfTheLayerThatGathersThem) {
    // Two overlapping actors in a world layer: the lower one (drawn last by its z) covers the
    // other, but a tag on the covered one is marked on top and shows over both.
    Layer* world = Layer::create();
    world->setGathersOnTop(true);
    scene->addChild(world);
    Sprite* back = solidSprite(100, 100, kRed, {200, 200});
    Sprite* front = solidSprite(100, 100, kGreen, {220, 200});
    world->addChild(back, 0);
    world->addChild(front, 1);
    Sprite* tag = solidSprite(20, 20, kBlue, {70, 50}); // at (220, 200) on the screen
    tag->setDrawnOnTop(true);
    back->addChild(tag);
    // Outside a gathering layer the mark changes nothing.
    Sprite* plain = solidSprite(100, 100, kRed, {600, 200});
    Sprite* cover = solidSprite(100, 100, kGreen, {600, 200});
    Sprite* hidden = solidSprite(20, 20, kBlue, {50, 50});
    hidden->setDrawnOnTop(true);
    plain->addChild(hidden);
    scene->addChild(plain, 0);
    scene->addChild(cover, 1);

    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.drawScene();
    expectPixels(canvas, {{220, 200, kBlue}, {250, 200, kGreen}, {160, 200, kRed}, {600, 200, kGreen}});
}

TEST_F(RenderTest, OutlinedLabelsRingTheirLettersInTheOutlineColour) {
    scene->addChild(solidSprite(854, 1138, kBlue, {427, 569}));
    LabelTTF* label = LabelTTF::create("HHH", "DejaVu Sans Bold", 60);
    label->setOutline({255, 0, 0}, 4);
    label->setShadow({0, 0, 0}, {0, -6}, 255);
    label->setPosition(427, 569);
    scene->addChild(label);
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.drawScene();
    // Along a row through the letters: white letters, each edged in red; blue outside them all.
    Rect box = label->boundingBox();
    int y = int(box.midY());
    int white = 0, red = 0;
    bool redBeforeFirstWhite = false;
    for (int x = int(box.minX()) - 8; x < int(box.maxX()) + 8; ++x) {
        Color4B c = canvas.pixelAt(x, y);
        if (near(c, kWhite, 40)) {
            ++white;
        } else if (near(c, kRed, 40)) {
            redBeforeFirstWhite = redBeforeFirstWhite || white == 0;
            ++red;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GE(red, 8);
    EXPECT_TRUE(redBeforeFirstWhite);
    EXPECT_TRUE(near(canvas.pixelAt(int(box.minX()) - 12, y), kBlue));
    // The shadow shows in black below the ring, and nowhere above the letters.
    auto blackIn = [&](int y0, int y1) {
        int n = 0;
        for (int yy = y0; yy < y1; ++yy) {
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                n += near(canvas.pixelAt(x, yy), kBlack, 40) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(blackIn(int(box.minY()) - 8, y), 20);
    EXPECT_EQ(blackIn(y, int(box.maxY()) + 8), 0);
}
