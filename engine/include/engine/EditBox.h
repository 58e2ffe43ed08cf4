#pragma once

#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"

#include <functional>
#include <string>

namespace eng {

// A one-line text field. A tap on it starts editing: in a window the keyboard types into it (SDL
// text input), Return ends editing and calls the return call-back, Escape or a tap elsewhere ends
// it without. With no window the text is set by code. Shows the placeholder while the text is empty.
class EditBox : public Node, public TouchHandler {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class ReturnType { Default, Done, Send, Search, Go };
    static constexpr int kTouchPriority = -128;

    static EditBox* create(Size size, Scale9Sprite* background);
    using Node::init;
    bool init(Size size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& name, float size);
    void setFontColor(Color3B c);
    void setPlaceholderFontColor(Color3B c);
    void setMaxLength(int chars) { maxLength_ = chars; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode m) { inputMode_ = m; }
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(ReturnType r) { returnType_ = r; }
    ReturnType getReturnType() const { return returnType_; }

    void setReturnCallback(std::function<void(EditBox*)> cb) { onReturn_ = std::move(cb); }
    void setTextChangedCallback(std::function<void(EditBox*, const std::string&)> cb) {
        onChanged_ = std::move(cb);
    }

    // Editing, driven by the window's keyboard (or a test).
    void beginEditing();
    void insertText(const std::string& utf8);
    void deleteBackward();
    // Ends editing; `returned` when it ended with the Return key.
    void endEditing(bool returned);
    bool isEditing() const { return active() == this; }
    // The box being typed into, if any.
    static EditBox* active();

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    void setContentSize(Size s) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    void refreshLabel();
    // Typed characters the input mode lets in (numbers only for the numeric modes).
    bool accepts(char c) const;
    bool hits(Touch* touch) const;

    std::string text_;
    std::string placeholder_;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{160, 160, 160};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SingleLine;
    ReturnType returnType_ = ReturnType::Default;
    Scale9Sprite* background_ = nullptr; // children of this box
    LabelTTF* label_ = nullptr;
    bool registered_ = false;
    std::function<void(EditBox*)> onReturn_;
    std::function<void(EditBox*, const std::string&)> onChanged_;
};

} // namespace eng
