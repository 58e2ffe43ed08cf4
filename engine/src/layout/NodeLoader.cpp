/*
 * Supplies the loaders' defaults: no attribute is known, and loading needs no finishing step.
 */
#include "engine/LayoutNodeLoader.h"

namespace eng {

LayoutAttribute NodeLoader::onHandleAttribute(Node*, const std::string&, const std::string&, LayoutReader*) {
    return LayoutAttribute::Unknown;
}

void NodeLoader::onNodeLoaded(Node*, LayoutReader*) {}

} // namespace eng
