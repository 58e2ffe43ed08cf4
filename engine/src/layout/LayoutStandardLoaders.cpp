/*
 * Builds the plain nodes of a layout: bare nodes, layers, colour layers and sprites. A loader
 * first creates its node with neutral content and then takes the attributes one by one, answering
 * Unknown for a name it does not own and Invalid for a value it cannot read. Layers copy the
 * parent's size at creation, so the parent must have its size by then.
 */
#include "engine/LayoutStandardLoaders.h"

#include "LayoutText.h"
#include "engine/Assets.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/Sprite.h"

namespace eng {

namespace {
// The loader comes back autoreleased, so whoever keeps it must retain it.
template <class T> T* newLoader() {
    T* loader = new T();
    loader->autorelease();
    return loader;
}
} // namespace

BasicNodeLoader* BasicNodeLoader::loader() {
    return newLoader<BasicNodeLoader>();
}

Node* BasicNodeLoader::createNode(Node*, LayoutReader*) {
    return Node::create();
}

LayerLoader* LayerLoader::loader() {
    return newLoader<LayerLoader>();
}

Node* LayerLoader::createNode(Node* parent, LayoutReader* reader) {
    Layer* layer = Layer::create();
    sizeToParent(layer, parent, reader);
    return layer;
}

void LayerLoader::sizeToParent(Node* layer, Node* parent, LayoutReader* reader) {
    if (layer) {
        // Without a parent node the size comes from the reader instead.
        layer->setContentSize(parent ? parent->getContentSize() : reader->getParentSize());
    }
}

LayerColorLoader* LayerColorLoader::loader() {
    return newLoader<LayerColorLoader>();
}

Node* LayerColorLoader::createNode(Node* parent, LayoutReader* reader) {
    // Black with zero opacity, so the layer stays invisible unless a color attribute follows.
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 0});
    sizeToParent(layer, parent, reader);
    return layer;
}

LayoutAttribute LayerColorLoader::onHandleAttribute(Node* node, const std::string& name,
                                                    const std::string& value, LayoutReader*) {
    if (name != "color") {
        return LayoutAttribute::Unknown;
    }
    int c[4];
    // All four numbers are required: "255,128,0,64" sets the colour and an opacity of 64, while
    // "255,128,0" is Invalid.
    if (!layoutParseBytes(value, c, 4)) {
        return LayoutAttribute::Invalid;
    }
    node->setColor({uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
    node->setOpacity(uint8_t(c[3]));
    return LayoutAttribute::Handled;
}

SpriteLoader* SpriteLoader::loader() {
    return newLoader<SpriteLoader>();
}

Node* SpriteLoader::createNode(Node*, LayoutReader*) {
    return Sprite::create();
}

LayoutAttribute SpriteLoader::onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                                LayoutReader* reader) {
    auto* sprite = static_cast<Sprite*>(node);
    if (name == "file") {
        if (value.empty()) {
            return LayoutAttribute::Invalid;
        }
        Texture* texture = TextureCache::getInstance()->addImage(value);
        sprite->setTexture(texture);
        sprite->setTextureRect(Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
        return LayoutAttribute::Handled;
    }
    if (name == "frame") {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(value);
        if (!frame) {
            reader->reportError("no sprite frame \"%s\" (is its sheet listed?)", value.c_str());
            Assets::reportMissing("sprite frame", value);
            // Handled, since the missing frame has just been reported by name; the sprite keeps
            // what it showed.
            return LayoutAttribute::Handled;
        }
        sprite->setDisplayFrame(frame);
        return LayoutAttribute::Handled;
    }
    return LayoutAttribute::Unknown;
}

} // namespace eng
