#pragma once

#include <map>
#include <string>
#include <vector>

class JsonLine;
namespace eng {
class Layer;
class Node;
} // namespace eng

// One thing on the running screen that a player can press: a menu item of the screen or of a pop-up
// over it, or a touch target the screen lists (a versus pad, the rogue play field). Places are in the
// input file's units: design units, Y up, origin at the bottom-left of the visible screen; `x`, `y`
// the centre of the button's box, `w`, `h` its size.
struct Button {
    // What the press runs: the call-back's own name ("direct_start_btn2_callback"), or "pad1".."pad4".
    std::string name;
    int tag = -1;
    float x = 0, y = 0, w = 0, h = 0;
    // The press would reach it: the item and its menu are enabled and take touches now.
    bool enabled = false;
    // It and every node above it are shown.
    bool visible = false;
    // A pop-up takes the touch before it would.
    bool covered = false;
    // The class of the screen or pop-up it belongs to ("LoadingScene", "InstructionLayer").
    std::string layer;
    // The layer its touches go to (not dumped).
    const eng::Layer* handler = nullptr;

    // A touch at the centre runs it.
    bool pressable() const { return enabled && visible && !covered; }
};

// Finds the buttons of the running scene by walking its graph: every menu item, named by the
// call-back it runs, and the touch targets that screens register here by class name (screens with
// no such targets need nothing: their menus are found on their own). A pop-up is a modal layer
// (eng::Layer::isModal); what it takes touches before is `covered`.
class Buttons {
public:
    // Adds the touch targets of a screen of that class (its play layer or first child).
    using Lister = void (*)(const eng::Node* screen, std::vector<Button>& out);

    static Buttons* shareButtons();
    void addTouchTargets(const std::string& className, Lister lister);

    // Every button of the running scene, in drawing order (pop-ups come after what they cover).
    std::vector<Button> list() const;
    // The first button of that name that can be pressed, else the first of that name; null if none.
    // "name:tag" (bird_btn_callback:44) asks for the one of that tag among buttons of one name.
    static const Button* find(const std::vector<Button>& buttons, const std::string& name);
    static bool matches(const Button& button, const std::string& name);

    // Presses the button `name` of the running scene: a touch down and up at its centre, fed to the
    // touch dispatcher like any touch. False with the reason when there is no such button or a press
    // would do nothing (it is disabled, hidden or covered).
    static bool press(const std::string& name, std::string& why, int touchId = 0);

    // A touch target over `node`'s box whose touches go to `handler`; enabled when the handler takes
    // touches, visible when the node is shown. For listers.
    static Button targetOver(const eng::Node* node, const std::string& name, const eng::Layer* handler);

    // The layer is registered for touches and the dispatcher delivers them (not during a transition).
    static bool takesTouches(const eng::Layer* layer);

    // The `buttons` member of a dump.
    static void write(const std::vector<Button>& buttons, JsonLine& out);
    // "a, b (disabled), c (covered)": for messages.
    static std::string describe(const std::vector<Button>& buttons);

private:
    Buttons();
    std::map<std::string, Lister> listers_;
};
