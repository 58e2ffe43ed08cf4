#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <functional>
#include <string>
#include <vector>

// One background layer of a scrolling world: a column of tiles stacked from height 0 upward. When
// the lowest tile has left the screen below, it goes and a new one is stacked on top, so the column
// never ends. Which picture a new tile shows is the scene's (a boss stage, a stage record).
class Backdrop {
public:
    using Picture = std::function<std::string()>;

    // The layer the tiles are in (held), and the picture of each new tile.
    void setLayer(eng::Node* layer) { layer_ = layer; }
    eng::Node* getLayer() const { return layer_.get(); }
    void setPicture(Picture picture) { picture_ = std::move(picture); }

    // Stacks a new tile on top of the column.
    void addTile();
    // Replaces the lowest tile by a new one on top once it has left the screen.
    void recycle();
    // Every tile takes the picture a new one would show now (the scene's theme changed).
    void repaint();
    const std::vector<eng::RefPtr<eng::Sprite>>& getTiles() const { return tiles_; }

private:
    eng::RefPtr<eng::Node> layer_;
    Picture picture_;
    std::vector<eng::RefPtr<eng::Sprite>> tiles_;
};
