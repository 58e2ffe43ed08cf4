#pragma once

#include "engine/LayoutNodeLoader.h"

namespace eng {

// Loaders of the engine's own node types. Game loaders derive from the one whose attributes their
// class takes (a role layer is read like a Layer).

class BasicNodeLoader : public NodeLoader {
public:
    static BasicNodeLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

// Content size defaults to the parent's (the visible screen for a root).
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;

protected:
    // Gives a freshly made layer its default size.
    static void sizeToParent(Node* layer, Node* parent, LayoutReader* reader);
};

// "color" is r,g,b,a here (the fill and its opacity).
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
};

// "file" (a picture path) or "frame" (a sprite-frame name); the sprite takes the picture's size.
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    Vec2 defaultAnchor() const override { return {0.5f, 0.5f}; }
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
};

} // namespace eng

namespace eng {

// Placed at its parent's origin (not the screen centre) and as big as its parent.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

// "normal", "selected", "disabled": picture paths, or sprite-frame names written "frame:NAME";
// "selector": the call-back, resolved through the root (or the owner with target="owner").
class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    Vec2 defaultAnchor() const override { return {0.5f, 0.5f}; }
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
};

// "text", "font", "fontSize" of its system-font label, and "selector".
class MenuItemLabelLoader : public NodeLoader {
public:
    static MenuItemLabelLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    Vec2 defaultAnchor() const override { return {0.5f, 0.5f}; }
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
    void onNodeLoaded(Node* node, LayoutReader* reader) override;
};

// "text", "font", "fontSize", "dimensions" (w,h) and "align" (left, center, right).
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    Vec2 defaultAnchor() const override { return {0.5f, 0.5f}; }
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
};

// "fnt" (the .fnt file, needed to make the label) and "text".
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    Vec2 defaultAnchor() const override { return {0.5f, 0.5f}; }
    LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                      LayoutReader* reader) override;
};

} // namespace eng
