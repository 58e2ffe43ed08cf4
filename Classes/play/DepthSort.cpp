/*
 * Selects the lowest remaining candidate for each place from the end of the list and uses that
 * place as its z-order.
 */
#include "play/DepthSort.h"

#include <utility>

void DepthSort::sort() {
    if (!layer_) {
        return;
    }
    const auto& children = layer_->getChildren();
    // The initial count cannot match a real one, so the first call gathers.
    if (children.size() != gatheredFrom_) {
        gatheredFrom_ = children.size();
        candidates_.clear();
        for (eng::Node* child : children) {
            if (!countsIn_ || countsIn_(child)) {
                candidates_.emplace_back(child);
            }
        }
    }
    for (size_t last = candidates_.size(); last-- > 0;) {
        size_t lowest = 0;
        for (size_t i = 1; i <= last; ++i) {
            // With `<=` the later of two equal heights is taken and drawn in front.
            if (candidates_[i]->getPositionY() <= candidates_[lowest]->getPositionY()) {
                lowest = i;
            }
        }
        std::swap(candidates_[lowest], candidates_[last]);
        eng::Node* node = candidates_[last].get();
        // The list holds references, so a candidate may have left the layer since the gathering.
        if (node->getParent() == layer_.get()) {
            layer_->reorderChild(node, int(last));
        }
    }
}
