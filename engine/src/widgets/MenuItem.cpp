#include "engine/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create(Callback callback) {
    return createRef<MenuItem>(std::move(callback));
}

bool MenuItem::init(Callback callback) {
    anchor_ = {0.5f, 0.5f};
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The call-back may remove this item (or its whole menu); keep it alive until it returns.
        RefPtr<MenuItem> self(this);
        Callback cb = callback_;
        cb(this);
    }
}

} // namespace eng
