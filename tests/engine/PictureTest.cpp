#include "DrawingTestSupport.h"

#include "engine/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

using namespace eng;

class PictureTest : public DrawingTest {};

TEST_F(PictureTest, PngAndJpegLoadOnceAndMissingOnesArePlaceholders) {
    // A JPEG made here: SDL_image writes them too.
    std::string dir = std::filesystem::temp_directory_path().string() + "/tweebloom-picture-test";
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SaveJPG(s, (dir + "/blue.jpg").c_str(), 90), 0);
    SDL_FreeSurface(s);
    FileUtils::getInstance()->addSearchPath(dir + "/");

    TextureCache* cache = TextureCache::getInstance();
    Texture* png = cache->addImage("sheet.png");
    Texture* jpg = cache->addImage("blue.jpg");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(64, 32));
    EXPECT_FALSE(png->isPlaceholder());
    EXPECT_EQ(jpg->getContentSize(), Size(24, 16));
    EXPECT_GT(jpg->getPixels()[2], 200); // blue
    EXPECT_EQ(cache->addImage("sheet.png"), png);

    Texture* missing = cache->addImage("material/none.png");
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(Assets::missing(), std::set<std::string>{"material/none.png"});

    // Only pictures nothing else holds are dropped.
    RefPtr<Texture> held = jpg;
    step(); // lets the frame's release pool go
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->textureForKey("blue.jpg"), jpg);
    std::filesystem::remove_all(dir);
}

TEST_F(PictureTest, SheetsGiveFramesAndUnusedFramesCanBeDropped) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* turned = frames->spriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    EXPECT_EQ(frames->count(), 2u);

    // The sprite keeps its frame; the other goes, and so does nothing else's picture.
    RefPtr<Sprite> keep = sprite;
    step();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->count(), 1u);
    EXPECT_NE(frames->spriteFrameByName("turned.png"), nullptr);
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(TextureCache::getInstance()->textureForKey("sheet.png"), nullptr);
    // Loading the sheet again brings the dropped frame back.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_NE(frames->spriteFrameByName("red.png"), nullptr);

    // A name nobody has is reported once and drawn as a placeholder.
    Sprite* none = Sprite::createWithSpriteFrameName("none.png");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getTexture()->isPlaceholder());
    EXPECT_EQ(Assets::missing(), std::set<std::string>{"none.png"});
    EXPECT_FALSE(frames->addSpriteFramesWithFile("none.plist"));
}

TEST_F(PictureTest, TexturesUploadToEveryRendererThatDrawsThem) {
    // Two canvases alive together, and one destroyed before the picture: no stale copies.
    RefPtr<Texture> pic = TextureCache::getInstance()->addImage("sheet.png");
    Sprite* s = Sprite::createWithTexture(pic);
    s->setPosition(100, 100);
    scene->addChild(s);
    {
        OffscreenCanvas first;
        first.drawScene();
        OffscreenCanvas second;
        second.drawScene();
        EXPECT_EQ(first.pixelAt(80, 100).r, 255);
        EXPECT_EQ(second.pixelAt(80, 100).r, 255);
    }
    OffscreenCanvas third;
    third.drawScene();
    EXPECT_EQ(third.pixelAt(80, 100).r, 255);
}
