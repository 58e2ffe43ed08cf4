#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

// A named part of a texture (from a sprite sheet), possibly stored rotated or trimmed.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

// Frames by name. Sheets are added by the backend-independent plist reader (see SpriteFrameCache.cpp).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads a sheet (.plist) and its picture; returns false (with a log line) when it cannot.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, bool> loadedSheets_;
};

// A picture node; its content size is the picture's size.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame_.get() == frame; }
    void setBlendAdditive(bool on) { additive_ = on; }
    bool isBlendAdditive() const { return additive_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;

    // Texture coordinates (0..1) of a point of the picture given as a fraction of the drawn
    // (trimmed) picture, (0, 0) its bottom-left; follows rotated sheet frames. Flip is not applied.
    Vec2 texCoordAt(float fx, float fy) const;
    // Where the drawn (trimmed) picture sits in the content rectangle.
    Rect pictureRect() const;

protected:
    void drawPicture(Renderer& renderer, const AffineTransform& toWorld, Color4B color);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    bool additive_ = false;
};

} // namespace eng
