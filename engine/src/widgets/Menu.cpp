/*
 * Turns a touch into the highlighting and activation of child items. onTouchBegan claims a touch
 * that lands on a usable item, onTouchMoved lets the highlight follow the finger or hands the
 * touch to an enclosing scroll view, and onTouchEnded activates the item last highlighted.
 * selected_, touchId_ and draggedView_ carry the gesture between these calls. The align methods
 * lay the children out about the menu's origin.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/ScrollView.h"

#include <algorithm>

namespace eng {

Menu* Menu::create() {
    return createWithArray({});
}
Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    Size visible = Director::getInstance()->getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(visible);
    setPosition(visible.width / 2, visible.height / 2);
    // Null entries are skipped and use up no z value. Rising z keeps the array order, so where
    // items overlap the later one wins in itemForTouch.
    int z = 0;
    for (MenuItem* item : items) {
        if (item) {
            addChild(item, z++);
        }
    }
    return true;
}

namespace {
// A press that moves further than this (design units) becomes a drag of the enclosing scroll view.
constexpr float kDragStart = 12;
} // namespace

ScrollView* Menu::enclosingScrollView() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p)) {
            return view;
        }
    }
    return nullptr;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Items scrolled out of sight are still children with a position, so a touch outside the
    // view's rectangle is refused before they are tested.
    if (ScrollView* view = enclosingScrollView()) {
        Size vs = view->getViewSize();
        if (!Rect(0, 0, vs.width, vs.height).containsPoint(view->convertToNodeSpace(touch->getLocation()))) {
            return nullptr;
        }
    }
    const std::vector<Node*>& kids = getChildren();
    // Topmost first: later children are drawn above earlier ones.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isVisible() || selected_) {
        return false;
    }
    // An item's own visible flag says nothing about a hidden ancestor, so the whole parent chain
    // is checked.
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    selected_ = item;
    touchId_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) {
        return;
    }
    if (draggedView_) {
        draggedView_->onTouchMoved(touch);
        return;
    }
    ScrollView* view = enclosingScrollView();
    // A move of 13 units from the start counts as a drag, one of exactly 12 does not.
    // view->onTouchBegan comes last because it starts the drag as a side effect; if it refuses,
    // the touch goes on choosing items.
    if (view && touch->getLocation().distance(touch->getStartLocation()) > kDragStart &&
        view->onTouchBegan(touch)) {
        if (selected_) {
            selected_->unselected();
            selected_.reset();
        }
        draggedView_ = view;
        view->onTouchMoved(touch);
        return;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == selected_.get()) {
        return;
    }
    if (selected_) {
        selected_->unselected();
    }
    selected_ = item;
    if (item) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) {
        return;
    }
    // The item's callback may drop the last reference to this menu, so self holds it until the
    // method returns. The gesture state is cleared before that callback, which therefore finds the
    // menu ready for a new touch.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    touchId_ = -1;
    if (draggedView_) {
        RefPtr<ScrollView> view = std::move(draggedView_);
        view->onTouchEnded(touch);
        return;
    }
    if (item) {
        item->unselected();
        // An item taken out of this menu during the press loses its highlight but is not
        // activated.
        if (enabled_ && item->getParent() == this) {
            item->activate();
        }
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (touch->getId() != touchId_) {
        return;
    }
    if (draggedView_) {
        RefPtr<ScrollView> view = std::move(draggedView_);
        view->onTouchCancelled(touch);
    }
    if (selected_) {
        selected_->unselected();
    }
    selected_.reset();
    touchId_ = -1;
}

void Menu::onExit() {
    draggedView_.reset();
    if (selected_) {
        selected_->unselected();
        selected_.reset();
    }
    touchId_ = -1;
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding leaves one gap fewer than there are items. Two items 40 high with
    // padding 10 give -10 + 50 + 50 = 90, so their centres land at 25 and -25, the first child on
    // top.
    float height = -padding;
    for (Node* n : getChildren()) {
        height += n->getContentSize().height * n->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* n : getChildren()) {
        float h = n->getContentSize().height * n->getScaleY();
        n->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* n : getChildren()) {
        width += n->getContentSize().width * n->getScaleX() + padding;
    }
    float x = -width / 2;
    for (Node* n : getChildren()) {
        float w = n->getContentSize().width * n->getScaleX();
        n->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace eng
