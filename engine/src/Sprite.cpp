/*
 * Reads sprite sheets from plist files into named frames and draws sprites from whole textures or
 * from such frames. SpriteFrameCache parses a sheet, gets its texture and stores a SpriteFrame for
 * each usable entry. setDisplayFrame copies a frame's texture, rectangle, rotation and trim offset
 * into the Sprite, and draw passes these to drawPicture, which handles upright and rotated frames
 * separately. The content size is the untrimmed size, so a trimmed picture keeps its place within
 * it. texCoordAt and pictureRect give the unflipped mapping to callers that do not draw.
 */
#include "engine/Sprite.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <tinyxml2.h>

#include <cstdio>

namespace eng {

// ---- SpriteFrame ----

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    return createRef<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // An original size with a zero or negative side is replaced by the rectangle's size. Sheets
    // that give no source size arrive here as 0 x 0.
    originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

// ---- SpriteFrameCache ----

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

namespace {

// "{{x,y},{w,h}}" or "{x,y}": the numbers in order.
int readNumbers(const char* text, float* out, int max) {
    int n = 0;
    const char* p = text;
    while (p && *p && n < max) {
        // Anything but a digit, minus or dot separates numbers, so "{{2,3},{40,50}}" fills out
        // with 2, 3, 40, 50 and returns 4. Reading stops at max, which keeps out from overrunning.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            out[n++] = std::strtof(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    return n;
}

// The value element that follows <key>name</key> in a plist dict.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* name) {
    for (const auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::string(k->GetText()) == name) {
            // Keys and values alternate as siblings in a plist dict, so the value is simply the
            // next element.
            return k->NextSiblingElement();
        }
    }
    return nullptr;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
    // path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // A sheet already read is not parsed again. Failed loads are not recorded, so a later call
    // tries anew.
    if (loadedSheets_.count(plistPath)) {
        return true;
    }
    std::string bytes;
    if (!FileUtils::getInstance()->getContents(plistPath, bytes)) {
        Assets::reportMissing("sprite sheet", plistPath);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        logWarning("SpriteFrameCache: %s:%d: %s", plistPath.c_str(), doc.ErrorLineNum(), doc.ErrorStr());
        return false;
    }
    const auto* plist = doc.FirstChildElement("plist");
    const auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const auto* frames = root ? dictValue(root, "frames") : nullptr;
    if (!frames) {
        logWarning("SpriteFrameCache: %s: no frames dictionary", plistPath.c_str());
        return false;
    }
    std::string textureName;
    if (const auto* meta = dictValue(root, "metadata")) {
        const auto* name = dictValue(meta, "textureFileName");
        if (!name) {
            name = dictValue(meta, "realTextureFileName");
        }
        if (name && name->GetText()) {
            textureName = name->GetText();
        }
    }
    if (textureName.empty()) {
        // The 6 is the length of ".plist", which the path is expected to end in: "ui/menu.plist"
        // becomes "ui/menu.png".
        textureName = plistPath.substr(0, plistPath.size() - 6) + ".png";
    } else if (textureName.find('/') == std::string::npos) {
        // A bare file name is taken to lie beside the sheet; one with a slash is used as it
        // stands.
        textureName = directoryOf(plistPath) + textureName;
    }
    Texture* texture = TextureCache::getInstance()->addImage(textureName);
    for (const auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const auto* d = k->NextSiblingElement("dict");
        if (!d || !k->GetText()) {
            continue;
        }
        // The zeros stand for entries the sheet leaves out: no offset, and a source size that
        // SpriteFrame::init replaces.
        float r[4] = {0, 0, 0, 0}, off[2] = {0, 0}, src[2] = {0, 0};
        const auto* rect = dictValue(d, "frame");
        if (!rect) {
            // Sheets name the same entry in two ways, so each lookup here falls back to the second
            // key.
            rect = dictValue(d, "textureRect");
        }
        // One bad frame is skipped with a warning, and the rest of the sheet still loads.
        if (!rect || !rect->GetText() || readNumbers(rect->GetText(), r, 4) != 4) {
            logWarning("SpriteFrameCache: %s:%d: frame %s has no rectangle", plistPath.c_str(),
                       k->GetLineNum(), k->GetText());
            continue;
        }
        const auto* offset = dictValue(d, "offset");
        if (!offset) {
            offset = dictValue(d, "spriteOffset");
        }
        if (offset && offset->GetText()) {
            readNumbers(offset->GetText(), off, 2);
        }
        const auto* source = dictValue(d, "sourceSize");
        if (!source) {
            source = dictValue(d, "spriteSourceSize");
        }
        if (source && source->GetText()) {
            readNumbers(source->GetText(), src, 2);
        }
        const auto* rot = dictValue(d, "rotated");
        if (!rot) {
            rot = dictValue(d, "textureRotated");
        }
        // A plist boolean is an empty element called true or false, so the element's name is
        // compared, not its text.
        bool rotated = rot && std::string(rot->Name()) == "true";
        // A rotated frame is stored turned a quarter clockwise: its rectangle in the sheet is h x w.
        Rect sheetRect(r[0], r[1], r[2], r[3]);
        addSpriteFrame(SpriteFrame::create(texture, sheetRect, rotated, {off[0], off[1]}, {src[0], src[1]}),
                       k->GetText());
    }
    loadedSheets_[plistPath] = true;
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // A later frame with the same name replaces the earlier one in the cache.
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that the cache itself is the only owner left.
        if (it->second->getReferenceCount() == 1) {
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // Cleared even for sheets whose frames survived: the next addSpriteFramesWithFile has to read
    // the file again to bring back what was erased.
    loadedSheets_.clear();
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

// ---- Sprite ----

Sprite* Sprite::create() {
    return createRef<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    auto* s = new Sprite();
    if (!s->initWithFile(path)) {
        delete s;
        return nullptr;
    }
    // The caller gets no reference of its own; the sprite must be retained or added to a parent
    // before the pool drains.
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // Checked here because the size is read from the texture before initWithTexture is reached.
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture,
                             Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) {
        Assets::reportMissing("sprite frame", name);
        // The placeholder keeps the game going with something visible.
        return createWithTexture(Texture::createPlaceholder("missing-frame:" + name));
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    // The position of a sprite refers to its centre.
    anchor_ = {0.5f, 0.5f};
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture* t = TextureCache::getInstance()->addImage(path);
    return initWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    init();
    // A null texture is accepted; draw then does nothing.
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    init();
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Rectangle and content size stay as they are; call setTextureRect as well if the new texture
    // has another layout.
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // A plain rectangle is upright and untrimmed, so what an earlier frame left behind is reset.
    // frame_ itself stays, and drawPicture then goes by rect_.size instead of size_.
    rotated_ = false;
    frameOffset_ = {};
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    // The frame's offset runs from the centre of the untrimmed frame to the centre of the trimmed
    // picture. For 100 x 80 trimmed to 60 x 40 with offset (5, -10), the lower left corner lies at
    // 20 + 5 = 25 and 20 - 10 = 10.
    Size orig = frame->getOriginalSize();
    // A rotated frame lies on its side in the sheet: a rectangle of 20 x 50 holds a picture of 50
    // x 20.
    Size trimmed = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    // Where the trimmed picture sits inside the untrimmed frame.
    frameOffset_ = {(orig.width - trimmed.width) / 2 + frame->getOffset().x,
                    (orig.height - trimmed.height) / 2 + frame->getOffset().y};
    // Using the untrimmed size keeps the anchor steady when animation frames are trimmed
    // differently.
    setContentSize(orig);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (!texture_ || opacity == 0) {
        return;
    }
    Color4B c{color.r, color.g, color.b, opacity};
    if (additive_) {
        renderer.setBlendAdditive(true);
    }
    drawPicture(renderer, toWorld, c);
    // The blend mode belongs to the renderer, so it is put back or later nodes would be drawn
    // additively too.
    if (additive_) {
        renderer.setBlendAdditive(false);
    }
}

void Sprite::drawPicture(Renderer& renderer, const AffineTransform& toWorld, Color4B c) {
    if (!rotated_) {
        // Without a frame the quad fills the content size, so changing that size stretches the
        // picture. With a frame the picture keeps the size of its rectangle.
        Size trimmed = frame_ ? rect_.size : size_;
        AffineTransform t = toWorld;
        if (frame_) {
            AffineTransform shift;
            // Flipping mirrors the margins as well as the picture: with width 100, offset 25 and a
            // trimmed width of 60, the picture starts at 100 - 25 - 60 = 15.
            shift.tx = flipX_ ? size_.width - frameOffset_.x - trimmed.width : frameOffset_.x;
            shift.ty = flipY_ ? size_.height - frameOffset_.y - trimmed.height : frameOffset_.y;
            // The shift is in the sprite's own coordinates, so it goes on the right and applies
            // before toWorld.
            t = toWorld.concat(shift);
        }
        renderer.drawQuad(texture_.get(), rect_, t, trimmed, c, flipX_, flipY_);
        return;
    }
    // Rotated in the sheet: the sheet rectangle (w x h) holds the picture (h x w) turned a quarter clockwise.
    float tw = float(texture_->getPixelsWide());
    float th = float(texture_->getPixelsHigh());
    float u0 = rect_.minX() / tw, u1 = rect_.maxX() / tw;
    float v0 = rect_.minY() / th, v1 = rect_.maxY() / th;
    // Width and height change places to give the upright picture. Going right in the picture runs
    // along v in the sheet, and going up runs along u.
    float w = rect_.size.height, h = rect_.size.width;
    float x0 = flipX_ ? size_.width - frameOffset_.x - w : frameOffset_.x;
    float y0 = flipY_ ? size_.height - frameOffset_.y - h : frameOffset_.y;
    // Picture corners: bottom-left, bottom-right, top-right, top-left -> sheet corners.
    Vec2 uvBL{u0, v0}, uvBR{u0, v1}, uvTR{u1, v1}, uvTL{u1, v0};
    // Exchanging corners mirrors the picture inside its quad; x0 and y0 have already moved the
    // quad to the mirrored margin.
    if (flipX_) {
        std::swap(uvBL, uvBR);
        std::swap(uvTL, uvTR);
    }
    if (flipY_) {
        std::swap(uvBL, uvTL);
        std::swap(uvBR, uvTR);
    }
    Vertex v[4] = {
        {toWorld.apply({x0, y0}), uvBL, c},
        {toWorld.apply({x0 + w, y0}), uvBR, c},
        {toWorld.apply({x0 + w, y0 + h}), uvTR, c},
        {toWorld.apply({x0, y0 + h}), uvTL, c},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture_.get(), v, 4, kIndices, 6);
}

} // namespace eng

namespace eng {

// fx and fy are fractions of the trimmed picture from its lower left corner. With a 100 x 100
// texture and the rectangle (10, 20, 40, 60), the point (0.5, 0.25) gives u = 0.1 + 0.5 * 0.4 =
// 0.3 and v = 0.8 - 0.25 * 0.6 = 0.65.
Vec2 Sprite::texCoordAt(float fx, float fy) const {
    if (!texture_) {
        // Without a texture the answer covers the unit square, still with v running downward.
        return {fx, 1 - fy};
    }
    float tw = float(texture_->getPixelsWide());
    float th = float(texture_->getPixelsHigh());
    float u0 = rect_.minX() / tw, u1 = rect_.maxX() / tw;
    float v0 = rect_.minY() / th, v1 = rect_.maxY() / th;
    if (rotated_) {
        // Here fy moves along u and fx along v, matching the corners in drawPicture. The same
        // point and rectangle give u = 0.1 + 0.25 * 0.4 = 0.2 and v = 0.2 + 0.5 * 0.6 = 0.5.
        return {u0 + fy * (u1 - u0), v0 + fx * (v1 - v0)};
    }
    return {u0 + fx * (u1 - u0), v1 - fy * (v1 - v0)};
}

// The area the picture covers inside the content size, in the sprite's own coordinates. flipX_ and
// flipY_ are not applied, so a caller that flips has to mirror the margins as drawPicture does.
Rect Sprite::pictureRect() const {
    if (!frame_) {
        return {0, 0, size_.width, size_.height};
    }
    Size trimmed = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    return {frameOffset_.x, frameOffset_.y, trimmed.width, trimmed.height};
}

} // namespace eng
