/*
 * Turns the running scene into a list of pressable boxes and presses one of them by name. The list
 * joins the targets registered for the current screen's class with the menu items found by walking
 * the scene graph; only after the walk, when the pop-ups are known, is each button checked for
 * being covered. A press builds a fresh list, looks the name up and sends a touch down and up
 * through InputScript, or gives the reason why it can't.
 */
#include "driver/Buttons.h"

#include "driver/InputScript.h"
#include "driver/JsonLine.h"
#include "driver/SceneDumpers.h"
#include "driver/StateDump.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Transition.h"

#include <algorithm>
#include <cstdlib>

namespace {

// During a transition this is the scene coming in, not the transition wrapped around it. Null when
// no scene runs.
const eng::Scene* runningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        return transition->getInScene();
    }
    return scene;
}

bool shownWithParents(const eng::Node* node) {
    for (const eng::Node* p = node; p; p = p->getParent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    return true;
}

// A menu in a scroll view takes touches only inside the view's window: a button scrolled out of it
// is not shown.
bool insideItsScrollView(const eng::Menu* menu, const Button& b) {
    const eng::ScrollView* view = nullptr;
    for (const eng::Node* p = menu->getParent(); p && !view; p = p->getParent()) {
        view = dynamic_cast<const eng::ScrollView*>(p);
    }
    if (!view) {
        return true;
    }
    const eng::Size size = view->getViewSize();
    // Only the button's centre is tested, as that is where a press lands: a button half scrolled
    // out still counts while its centre is in the window.
    return eng::Rect(0, 0, size.width, size.height).containsPoint(view->convertToNodeSpace({b.x, b.y}));
}

// The box around the node's content on screen.
void placeOver(const eng::Node* node, Button& button) {
    eng::Size size = node->getContentSize();
    eng::AffineTransform toWorld = node->nodeToWorldTransform();
    // All four corners are needed because a rotated or mirrored node swaps its extremes: a 100 by
    // 40 node turned by 90 degrees gives a box 40 wide and 100 high.
    const eng::Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    eng::Vec2 lo = toWorld.apply(corners[0]);
    eng::Vec2 hi = lo;
    for (const eng::Vec2& corner : corners) {
        eng::Vec2 p = toWorld.apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    button.x = (lo.x + hi.x) / 2;
    button.y = (lo.y + hi.y) / 2;
    button.w = hi.x - lo.x;
    button.h = hi.y - lo.y;
}

struct Walk {
    std::vector<Button> buttons;
    std::vector<const eng::Layer*> popups;

    // Goes parent first, and hands the owner's name down: what lies under a modal layer carries
    // that layer's class name, up to the next modal layer inside it.
    void visit(const eng::Node* node, const std::string& owner) {
        std::string layer = owner;
        if (auto* popup = dynamic_cast<const eng::Layer*>(node); popup && popup->isModal()) {
            popups.push_back(popup);
            layer = StateDump::className(popup);
        }
        if (auto* item = dynamic_cast<const eng::MenuItem*>(node)) {
            if (auto* menu = dynamic_cast<const eng::Menu*>(item->getParent())) {
                Button b;
                b.name = item->getCallbackName();
                b.tag = item->getTag();
                placeOver(item, b);
                b.enabled = item->isEnabled() && menu->isEnabled() && Buttons::takesTouches(menu);
                // Reads the centre that placeOver stored in `b`, so the box has to be set first.
                b.visible = shownWithParents(item) && insideItsScrollView(menu, b);
                b.layer = layer;
                b.handler = menu;
                // An item that is neither enabled nor visible is left out altogether, so a press
                // on it reports that there is no such button.
                if (b.enabled || b.visible) {
                    buttons.push_back(b);
                }
            }
        }
        for (const eng::Node* child : node->getChildren()) {
            visit(child, layer);
        }
    }

    // A pop-up covers what gets touches after it: a one-by-one handler of a larger priority number,
    // and every all-at-once handler (those come after all one-by-one handlers).
    bool covered(const Button& button) const {
        for (const eng::Layer* popup : popups) {
            if (popup == button.handler || !Buttons::takesTouches(popup) ||
                popup->getTouchMode() != eng::Layer::TouchMode::OneByOne) {
                continue;
            }
            // The smaller priority number goes first, and the test is strict: a pop-up at -200
            // covers a menu at -128, but one at -128 does not. A button without a handler counts
            // as covered by any such pop-up.
            if (!button.handler || button.handler->getTouchMode() == eng::Layer::TouchMode::AllAtOnce ||
                popup->getTouchPriority() < button.handler->getTouchPriority()) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

bool Buttons::takesTouches(const eng::Layer* layer) {
    return layer && layer->isTakingTouches() &&
           eng::Director::getInstance()->getTouchDispatcher()->isDispatchEvents();
}

Buttons* Buttons::shareButtons() {
    static Buttons instance;
    return &instance;
}

// Runs while the static in shareButtons is still being built, so the registration gets `*this`;
// calling shareButtons from there would enter the unfinished initialisation again, which is
// undefined behaviour.
Buttons::Buttons() {
    addSceneTouchTargets(*this);
}

// A null lister is dropped, so list() can call what it finds without a check. A second lister for
// the same class replaces the first.
void Buttons::addTouchTargets(const std::string& className, Lister lister) {
    if (lister) {
        listers_[className] = lister;
    }
}

std::vector<Button> Buttons::list() const {
    const eng::Scene* scene = runningScene();
    if (!scene) {
        return {};
    }
    const eng::Node* screen = StateDump::currentScreen();
    std::string screenName = StateDump::className(screen);
    Walk walk;
    auto found = listers_.find(screenName);
    if (found != listers_.end() && screen) {
        std::vector<Button> targets;
        found->second(screen, targets);
        for (Button& target : targets) {
            target.layer = screenName;
        }
        // Screen targets go in ahead of the menu items, so find() prefers them when names are
        // equal and both can be pressed.
        walk.buttons = std::move(targets);
    }
    walk.visit(scene, screenName);
    for (Button& button : walk.buttons) {
        button.covered = walk.covered(button);
    }
    return walk.buttons;
}

bool Buttons::matches(const Button& button, const std::string& name) {
    if (button.name == name) {
        return true;
    }
    // "name:tag" picks one of several buttons that run the same call-back.
    const size_t colon = name.rfind(':');
    // For "bird_btn_callback:44" the 17 characters before the colon must be the whole button name.
    // A name ending in the colon is refused here, since strtol would read the empty rest as tag 0.
    if (colon == std::string::npos || colon + 1 >= name.size() || name.compare(0, colon, button.name) != 0 ||
        colon != button.name.size()) {
        return false;
    }
    char* end = nullptr;
    const long tag = std::strtol(name.c_str() + colon + 1, &end, 10);
    // The number must reach the end of the text: "44x" matches nothing.
    return *end == '\0' && tag == button.tag;
}

// The result points into `buttons`, so the vector must outlive it and stay unchanged.
const Button* Buttons::find(const std::vector<Button>& buttons, const std::string& name) {
    const Button* first = nullptr;
    for (const Button& button : buttons) {
        if (!matches(button, name)) {
            continue;
        }
        if (button.pressable()) {
            return &button;
        }
        first = first ? first : &button;
    }
    return first;
}

// True means that both touches were delivered, not that the call-back achieved anything. `why` is
// written only on failure.
bool Buttons::press(const std::string& name, std::string& why, int touchId) {
    std::vector<Button> buttons = shareButtons()->list();
    const Button* button = find(buttons, name);
    if (!button) {
        std::string screen = StateDump::className(StateDump::currentScreen());
        why = "no button '" + name + "' on " + (screen.empty() ? "the screen" : screen) +
              " (its buttons: " + (buttons.empty() ? "none" : describe(buttons)) + ")";
        return false;
    }
    if (!button->pressable()) {
        std::string state;
        for (auto [off, word] :
             {std::pair{!button->enabled, "disabled"}, std::pair{!button->visible, "hidden"},
              std::pair{button->covered, "covered by a pop-up"}}) {
            if (off) {
                state += (state.empty() ? "" : ", ") + std::string(word);
            }
        }
        why = "button '" + name + "' is " + state;
        return false;
    }
    InputScript::Event e;
    e.x = button->x;
    e.y = button->y;
    e.id = touchId;
    e.phase = InputScript::Phase::Down;
    InputScript::deliver(e);
    e.phase = InputScript::Phase::Up;
    InputScript::deliver(e);
    return true;
}

// Without a node the target keeps tag -1 and stays disabled and hidden. `covered` is left for
// list() to fill in.
Button Buttons::targetOver(const eng::Node* node, const std::string& name, const eng::Layer* handler) {
    Button b;
    b.name = name;
    b.handler = handler;
    if (!node) {
        return b;
    }
    b.tag = node->getTag();
    placeOver(node, b);
    b.enabled = takesTouches(handler);
    b.visible = shownWithParents(node);
    return b;
}

void Buttons::write(const std::vector<Button>& buttons, JsonLine& out) {
    out.beginArray("buttons");
    for (const Button& b : buttons) {
        out.beginObject();
        out.add("name", b.name);
        out.add("tag", b.tag);
        out.add("x", b.x);
        out.add("y", b.y);
        out.add("w", b.w);
        out.add("h", b.h);
        out.add("enabled", b.enabled);
        out.add("visible", b.visible);
        out.add("covered", b.covered);
        out.add("layer", b.layer);
        out.endObject();
    }
    out.endArray();
}

std::string Buttons::describe(const std::vector<Button>& buttons) {
    std::string text;
    for (const Button& b : buttons) {
        if (!text.empty()) {
            text += ", ";
        }
        text += b.name.empty() ? "(unnamed)" : b.name;
        const auto same = [&b](const Button& other) { return other.name == b.name; };
        // The tag is added only where a name occurs more than once, in the form matches() accepts:
        // two buttons "a" with tags 1 and 2 read "a:1, a:2".
        if (!b.name.empty() && std::count_if(buttons.begin(), buttons.end(), same) > 1) {
            text += ":" + std::to_string(b.tag);
        }
        if (!b.pressable()) {
            // Names just the first obstacle, while press() lists them all.
            text += !b.enabled ? " (disabled)" : !b.visible ? " (hidden)" : " (covered)";
        }
    }
    return text;
}
