/*
 * Layers take their size from the Director's visible size and tie touch input to being on stage.
 * setTouchEnabled, onEnter and the other setters lead to refreshRegistration, which compares what
 * is wanted with registered_ and adds or removes the layer at the touch dispatcher. Mode, priority
 * and swallowing are handed over only when registering, so changing one of them on a registered
 * layer takes it off and puts it back. LayerColor adds a tinted quad that covers its content size.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

Scene* Scene::create() { return createRef<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer* Layer::create() { return createRef<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer::~Layer() {
    if (registered_) {
        Director::getInstance()->getTouchDispatcher()->removeHandler(static_cast<TouchHandler*>(this));
        Director::getInstance()->getTouchDispatcher()->removeHandler(static_cast<MultiTouchHandler*>(this));
    }
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) {
        return;
    }
    touchEnabled_ = on;
    refreshRegistration();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) {
        return;
    }
    touchMode_ = mode;
    // When not registered, storing the value is enough: the next registration reads it.
    if (registered_) {
        unregisterFromTouchDispatcher();
        refreshRegistration();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) {
        return;
    }
    touchPriority_ = priority;
    if (registered_) {
        unregisterFromTouchDispatcher();
        refreshRegistration();
    }
}

void Layer::setSwallowsTouches(bool on) {
    if (swallows_ == on) {
        return;
    }
    swallows_ = on;
    if (registered_) {
        unregisterFromTouchDispatcher();
        refreshRegistration();
    }
}

// Registration is wanted exactly while touch is enabled and the node is running. When registered_
// already agrees with that, a call changes nothing.
void Layer::refreshRegistration() {
    if (touchEnabled_ && running_ && !registered_) {
        registerWithTouchDispatcher();
        // The flag is set here but cleared inside unregisterFromTouchDispatcher, so the two sides
        // are not symmetrical.
        registered_ = true;
    } else if ((!touchEnabled_ || !running_) && registered_) {
        unregisterFromTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) {
        d->addTargetedHandler(this, touchPriority_, swallows_);
    } else {
        d->addMultiTouchHandler(this, touchPriority_);
    }
}

void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    // Both kinds are removed because touchMode_ cannot tell which one was added: setTouchMode
    // stores the new mode before it gets here.
    d->removeHandler(static_cast<TouchHandler*>(this));
    d->removeHandler(static_cast<MultiTouchHandler*>(this));
    registered_ = false;
}

void Layer::onEnter() {
    // This must come first, since it sets running_, which refreshRegistration tests. It also
    // enters the children, so they register before their parent.
    Node::onEnter();
    refreshRegistration();
}

void Layer::onExit() {
    // running_ is still true until Node::onExit, so refreshRegistration would not unregister here;
    // the removal is called directly.
    if (registered_) {
        unregisterFromTouchDispatcher();
    }
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) { return createRef<LayerColor>(color); }

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->init(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init(Color4B color) {
    Layer::init();
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool LayerColor::init(Color4B color, float width, float height) {
    init(color);
    // Layer::init, reached through init(color), sets the visible size, so the requested size has
    // to be set after it.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (opacity == 0) {
        return;
    }
    renderer.drawColorQuad(toWorld, size_, {color.r, color.g, color.b, opacity});
}

} // namespace eng
