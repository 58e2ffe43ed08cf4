/*
 * A single-line text field that takes focus by touch and shows its text in a label. One box at a
 * time can be editing, held in gActive, and beginEditing ends the previous one first. insertText
 * and deleteBackward work only on the box being edited and pass their result to setText, where the
 * length limit and the change callback are applied. refreshLabel then picks between text, text
 * with caret and placeholder.
 */
#include "engine/EditBox.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

#include <SDL.h>

namespace eng {

namespace {
EditBox* gActive = nullptr; // non-owning: cleared when that box stops editing or goes away
constexpr float kPadding = 8;

void setKeyboard(bool on) {
    // Without SDL's video subsystem there is no text input to switch, so focus still changes but
    // SDL is left alone.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}
} // namespace

EditBox* EditBox::create(Size size, Scale9Sprite* background) {
    return createRef<EditBox>(size, background);
}

// The background is optional. setContentSize comes last because it stretches the background and
// places the label, which must both exist by then.
bool EditBox::init(Size size, Scale9Sprite* background) {
    anchor_ = {0.5f, 0.5f};
    if (background) {
        background_ = background;
        background_->setAnchorPoint({0, 0});
        background_->setPosition(0, 0);
        addChild(background_, -1);
    }
    // The font follows the box height: a box 50 high gets size 30.
    label_ = LabelTTF::create("", "Helvetica", size.height * 0.6f);
    label_->setAnchorPoint({0, 0.5f});
    addChild(label_, 1);
    setContentSize(size);
    return true;
}

// A box destroyed while editing gives up focus and the keyboard here, without any callback.
EditBox::~EditBox() {
    if (gActive == this) {
        gActive = nullptr;
        setKeyboard(false);
    }
    if (registered_) {
        Director::getInstance()->getTouchDispatcher()->removeHandler(static_cast<TouchHandler*>(this));
    }
}

EditBox* EditBox::active() {
    return gActive;
}

void EditBox::setContentSize(Size s) {
    Node::setContentSize(s);
    if (background_) {
        background_->setContentSize(s);
    }
    if (label_) {
        label_->setPosition(kPadding, s.height / 2);
    }
}

void EditBox::setText(const std::string& text) {
    std::string t = text;
    // The limit counts code points, not bytes, so a cut never splits a character: with a limit of
    // 2, "añb" becomes "añ". Zero or less means no limit.
    if (maxLength_ > 0) {
        std::vector<uint32_t> cps = decodeUtf8(t);
        if (cps.size() > size_t(maxLength_)) {
            t.clear();
            for (size_t i = 0; i < size_t(maxLength_); ++i) {
                appendUtf8(t, cps[i]);
            }
        }
    }
    // Compared after the cut, so typing into a full box changes nothing and does not call
    // onChanged_.
    if (t == text_) {
        return;
    }
    text_ = t;
    refreshLabel();
    // Called last, when the text and the label are already up to date.
    if (onChanged_) {
        onChanged_(this, text_);
    }
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& name, float size) {
    label_->setFontName(name);
    label_->setFontSize(size);
}

void EditBox::setFontColor(Color3B c) {
    fontColor_ = c;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color3B c) {
    placeholderColor_ = c;
    refreshLabel();
}

void EditBox::refreshLabel() {
    bool showPlaceholder = text_.empty() && !isEditing();
    // The placeholder shows only while the box is empty and not being edited. The caret is added
    // to the label alone and never gets into text_.
    label_->setString(showPlaceholder ? placeholder_ : isEditing() ? text_ + "|" : text_);
    label_->setColor(showPlaceholder ? placeholderColor_ : fontColor_);
}

void EditBox::beginEditing() {
    if (gActive == this) {
        return;
    }
    // Passing false means the box losing focus does not report a return.
    if (gActive) {
        gActive->endEditing(false);
    }
    gActive = this;
    setKeyboard(true);
    refreshLabel();
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEditing()) {
        return;
    }
    std::string filtered;
    // Filtering byte by byte works for UTF-8: bytes of a multi-byte character are all above ASCII,
    // so accepts either keeps all of them or, in the number modes, drops all of them.
    for (char c : utf8) {
        if (accepts(c)) {
            filtered += c;
        }
    }
    setText(text_ + filtered);
    refreshLabel();
}

// Line breaks are refused in every mode, which keeps the text to one line. Characters are judged
// singly, so Decimal lets "1-2" through.
bool EditBox::accepts(char c) const {
    if (c == '\n' || c == '\r') {
        return false;
    }
    bool digit = c >= '0' && c <= '9';
    switch (inputMode_) {
    case InputMode::Numeric:
        return digit;
    case InputMode::Decimal:
        return digit || c == '.' || c == '-';
    case InputMode::PhoneNumber:
        return digit || c == '+' || c == '-' || c == ' ' || c == '(' || c == ')';
    default:
        return true;
    }
}

void EditBox::deleteBackward() {
    if (!isEditing() || text_.empty()) {
        return;
    }
    // Goes through code points so that a multi-byte character is removed whole.
    std::vector<uint32_t> cps = decodeUtf8(text_);
    cps.pop_back();
    std::string t;
    for (uint32_t cp : cps) {
        appendUtf8(t, cp);
    }
    setText(t);
    refreshLabel();
}

// Does nothing unless this box is the one being edited. Focus is given up before onReturn_ runs,
// so the callback may start editing again.
void EditBox::endEditing(bool returned) {
    if (gActive != this) {
        return;
    }
    gActive = nullptr;
    setKeyboard(false);
    refreshLabel();
    if (returned && onReturn_) {
        // Keeps the box alive until the callback returns, even if the callback removes it from its
        // parent.
        RefPtr<EditBox> self(this);
        onReturn_(this);
    }
}

bool EditBox::hits(Touch* touch) const {
    // A hidden ancestor hides the box too, so the whole chain of parents is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, size_.width, size_.height).containsPoint(local);
}

// A touch elsewhere ends editing but is not claimed, so it can still reach other handlers.
bool EditBox::onTouchBegan(Touch* touch) {
    if (hits(touch)) {
        return true;
    }
    if (isEditing()) {
        endEditing(false);
    }
    return false;
}

// Editing starts only if the finger also lifts inside the box; sliding off cancels it.
void EditBox::onTouchEnded(Touch* touch) {
    if (hits(touch)) {
        beginEditing();
    }
}

void EditBox::onEnter() {
    Node::onEnter();
    if (!registered_) {
        Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, true);
        registered_ = true;
    }
}

void EditBox::onExit() {
    // Leaving the scene also gives up focus, so the keyboard does not stay open for a box no
    // longer shown.
    endEditing(false);
    if (registered_) {
        Director::getInstance()->getTouchDispatcher()->removeHandler(static_cast<TouchHandler*>(this));
        registered_ = false;
    }
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                    Color3B parentColor) {
    if (!isVisible()) {
        return;
    }
    // The clip needs the box in world space, so the transform is worked out here, while
    // Node::visit still gets the parent's. Every pushClip needs its popClip, so the visibility
    // test must stay ahead of both.
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, size_.width, size_.height)));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

} // namespace eng
