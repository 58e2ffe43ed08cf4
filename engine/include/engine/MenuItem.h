#pragma once

#include "engine/Node.h"

#include <functional>
#include <string>

namespace eng {

// A button of a Menu. The call-back runs on activation (the touch ended on the item) with the item.
// Its name (the game names it after the function it runs, a layout file after its selector) lets
// tools find the button without knowing where it is.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override { return init(nullptr); }
    virtual bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setCallbackName(const std::string& name) { callbackName_ = name; }
    const std::string& getCallbackName() const { return callbackName_; }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's space (what a touch must hit).
    Rect rect() const { return boundingBox(); }

protected:
    Callback callback_;
    std::string callbackName_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace eng
