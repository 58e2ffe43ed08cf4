#pragma once

#include "engine/Node.h"

#include <functional>
#include <vector>

// The drawing order of a world layer by height, once a frame: the lower an object stands, the
// nearer it is drawn (the lowest gets the highest z-order; of two at one height, the later in the
// list). The candidates are the layer's children that the scene counts in, gathered again only when
// the number of children changes; between gatherings their order is that of the last sort.
class DepthSort {
public:
    using CountsIn = std::function<bool(const eng::Node* child)>;

    // The layer (held) and which of its children take part.
    void setLayer(eng::Node* layer) { layer_ = layer; }
    void setCountsIn(CountsIn countsIn) { countsIn_ = std::move(countsIn); }

    void sort();

private:
    eng::RefPtr<eng::Node> layer_;
    CountsIn countsIn_;
    std::vector<eng::RefPtr<eng::Node>> candidates_;
    size_t gatheredFrom_ = size_t(-1);
};
