#include "RogueSceneFixture.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Coin.h"
#include "engine/MenuItem.h"
#include "engine/OffscreenCanvas.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// What the frames of a climb look like where the goal sign, the goods' tags, the avatar's
// sparkles and the HUD overlap other things: drawn by the software renderer and read back.
class DrawingOrderTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        GlobalData::shareGlobalData()->initRougeItems();
    }
    static bool near(eng::Color4B c, int r, int g, int b, int tolerance = 24) {
        return std::abs(int(c.r) - r) <= tolerance && std::abs(int(c.g) - g) <= tolerance &&
               std::abs(int(c.b) - b) <= tolerance;
    }
    // Pixels of a world-space box (design units, which the 854 x 1138 canvas draws one to one).
    static int countIn(const eng::OffscreenCanvas& canvas, eng::Rect box,
                       const std::function<bool(eng::Color4B)>& is) {
        int n = 0;
        for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                n += is(canvas.pixelAt(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    static eng::Rect worldBox(const eng::Node* node) {
        return node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox());
    }
    Coin* coinOn(const std::vector<Stair*>& row, size_t column) { return row[column]->getCCoin(); }
};

TEST_F(DrawingOrderTest, TheGoalSignStandsInFrontOfItsCloudsWithItsStarsBehindIt) {
    playIntro();
    layRow(2, "00-0n0n0n0");
    std::vector<Stair*> row = layRow(3, "00-0n0n0n00800");
    layRow(4, "00-0n0n0n0");
    Coin* sign = coinOn(row, 1);
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->getCoinType(), STAGE_WIN);
    game->onSort();
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.drawScene();

    // The banner: green on both sides of its word, down to its lower edge, over the clouds of its
    // own row and the row above; and no star of its burst on it while it stands still.
    const eng::Node* look = nullptr;
    for (eng::Node* child : sign->getChildren()) {
        if (dynamic_cast<RoleAnimationLayer*>(child)) {
            look = child;
        }
    }
    ASSERT_NE(look, nullptr);
    eng::Vec2 at = sign->convertToWorldSpace(look->getPosition()) + eng::Vec2(0, 30);
    for (float dx : {-112.0f, 112.0f}) {
        for (float dy : {0.0f, -24.0f, 24.0f}) {
            eng::Color4B c = canvas.pixelAt(int(at.x + dx), int(at.y + dy));
            EXPECT_TRUE(near(c, 0x7e, 0xd6, 0x6b)) << "banner at (" << dx << ", " << dy << "): " << int(c.r)
                                                   << "," << int(c.g) << "," << int(c.b);
        }
    }
    eng::Rect banner(at.x - 120, at.y - 28, 240, 56);
    EXPECT_EQ(countIn(canvas, banner, [](eng::Color4B c) { return near(c, 0xff, 0xc2, 0x1f, 20); }), 0)
        << "a gold star lies on the sign";
}

TEST_F(DrawingOrderTest, TheTagsOfGoodsShowOverTheCloudRowInFrontOfThem) {
    playIntro();
    std::vector<Stair*> goods = layRow(3, "00-0n0n0n07070");
    layRow(2, "00-0n0n0n0");
    game->onSort();
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    for (size_t column : {size_t(0), size_t(2)}) {
        Coin* good = coinOn(goods, column);
        ASSERT_NE(good, nullptr);
        ASSERT_EQ(good->getCoinType(), ROGUE_ITEM);
        eng::Node* price = good->getChildByTag(711);
        eng::Node* name = good->getChildByTag(712);
        ASSERT_NE(price, nullptr);
        ASSERT_NE(name, nullptr);
        canvas.drawScene();
        // The price's sun-yellow letters and the name's white ones, each ringed in plum.
        int yellow =
            countIn(canvas, worldBox(price), [](eng::Color4B c) { return near(c, 0xff, 0xd8, 0x4d); });
        int plum = countIn(canvas, worldBox(name), [](eng::Color4B c) { return near(c, 0x4a, 0x3b, 0x5c); });
        EXPECT_GT(yellow, 60) << "the price of column " << column << " is hidden";
        EXPECT_GT(plum, 60) << "the name of column " << column << " is hidden";
    }
}

TEST_F(DrawingOrderTest, NothingShowsThroughTheCoinBoxAndTheHeartsKeepClearOfTheReturnButton) {
    // A scene made once the avatars are known wears the current one's effect.
    GlobalData::shareGlobalData()->initAvatars();
    eng::Director::getInstance()->reset();
    eng::Scene* scene = GameScene::scene();
    eng::Director::getInstance()->runWithScene(scene);
    game = dynamic_cast<GameScene*>(scene->getChildByTag(100));
    ASSERT_NE(game, nullptr);
    bird = game->getPlayerBird();
    playIntro();
    ASSERT_NE(game->getAvatarEffect(), nullptr);
    // Inside the box's rounded border, where the picture is opaque.
    eng::Rect outer = worldBox(game->getTotalGoldBox()->getChildren().front());
    eng::Rect box(outer.minX() + 30, outer.minY() + 10, outer.size.width - 60, outer.size.height - 20);
    eng::OffscreenCanvas withSparks, without;
    ASSERT_TRUE(withSparks.isValid() && without.isValid());
    // Through a whole loop of the sparkles: the box looks the same as when they are not there.
    for (int frame = 0; frame < 90; frame += 15) {
        step(15);
        withSparks.drawScene();
        game->getAvatarEffect()->setVisible(false);
        without.drawScene();
        game->getAvatarEffect()->setVisible(true);
        int differ = 0;
        for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                eng::Color4B a = withSparks.pixelAt(x, y), b = without.pixelAt(x, y);
                differ += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "sparkles show through the box at frame " << frame;
    }

    game->updateHpBox();
    eng::Rect button = worldBox(game->getReturnButton());
    ASSERT_FALSE(game->getHudLayer()->getChildren().empty());
    for (eng::Node* heart : game->getHudLayer()->getChildren()) {
        EXPECT_FALSE(worldBox(heart).intersectsRect(button)) << "a heart lies on the return button";
    }
}

} // namespace
