#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <vector>

namespace eng {

class ScrollView;

// A layer of buttons. It takes single touches at priority -128 (before the scenes' own handlers)
// and swallows those that start on an enabled item; the item is activated when the touch ends on it.
// Placed by default at the centre of the visible screen, with its items around its origin.
// Inside a scroll view, only the visible part of the view can be touched, and a press that turns
// into a drag is handed to the scroll view (the item is not activated).
class Menu : public Layer {
public:
    static constexpr int kTouchPriority = -128;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items> static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray({first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    MenuItem* getSelectedItem() const { return selected_.get(); }

private:
    MenuItem* itemForTouch(Touch* touch) const;
    ScrollView* enclosingScrollView() const;

    bool enabled_ = true;
    RefPtr<MenuItem> selected_; // the item under the touch that is down
    int touchId_ = -1;
    RefPtr<ScrollView> draggedView_; // the scroll view a drag was handed to
};

} // namespace eng
