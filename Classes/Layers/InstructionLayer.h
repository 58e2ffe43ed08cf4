#pragma once

#include "engine/Layer.h"

#include <string>

class InstructionDto;
namespace eng {
class Sprite;
class Touch;
} // namespace eng

// A modal hint, tutorial or notice: a picture with a text, one or two buttons and, for some hints,
// the wizard figure sliding in from the bottom-right corner. Any screen offers one by id through
// `showInstructionBy`; the pop-up pauses the asking screen's tree while it is open, swallows every
// touch below it, and posts "instruction_ok" (first button) or "instruction_cancel" (second button)
// once it has closed.
class InstructionLayer : public eng::Layer {
public:
    static constexpr const char* kOkNotification = "instruction_ok";
    static constexpr const char* kCancelNotification = "instruction_cancel";
    static constexpr int kModeOrdinary = 0;
    static constexpr int kModeBird = 1;

    // Show types of the instruction records.
    static constexpr int kShowAlways = 0;
    static constexpr int kShowPerInstallation = 1;
    static constexpr int kShowPerRun = 2;

    // Offers the pop-up `id` over `node`. Returns the new pop-up, or null when nothing was shown:
    // the id is unknown, that pop-up is already open, or (when `counted`) it has been shown its
    // allowed number of times. A counted request that shows adds one to the stored count.
    static InstructionLayer* showInstructionBy(const std::string& id, eng::Node* node, bool counted);
    // The same, always counted, laid out around a bird figure.
    static void showBirdInstructionBy(const std::string& id, eng::Node* node);
    // How many pop-ups are open now.
    static int showingInstructionCount();
    // True while some open pop-up has brought the wizard on screen.
    static bool isOldManShowing();
    // Sets the stored count of every record of that show type back to 0 (a new rogue run uses 2).
    static void clearInstructionShowCount(int showType);
    static int getInstructionShowCountBy(const std::string& id);
    static void addInstructionShowCountBy(const std::string& id);
    static void clearInstructionShowCountBy(const std::string& id);

    static InstructionLayer* create();
    bool init() override;
    ~InstructionLayer() override;

    // Builds the pop-up for `id`; mode 0 ordinary, 1 bird.
    void setData(const std::string& id, int mode);
    void onEnter() override;
    // A pop-up taken away with its screen (rather than closed) gives its id back.
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;

    void ok_btn_callback(eng::Ref* sender);
    void cancel_btn_callback(eng::Ref* sender);
    void ok_close_callback();
    void cancel_close_callback();

    InstructionDto* getData() const { return data_; }
    eng::Sprite* getPicture() const { return picture_; }
    // The first button (OK, or Quit for the return question); null before setData.
    eng::Node* getOkButton() const { return okButton_; }
    eng::Node* getWizard() const { return wizard_.get(); }
    int getPriority() const { return priority_; }

private:
    void computePriority();
    void closeStep(const char* notification);

    InstructionDto* data_ = nullptr; // not owned: a record of GlobalData's dictionary
    eng::Sprite* picture_ = nullptr; // a child of this layer
    eng::Node* okButton_ = nullptr;  // a grandchild of the picture (in its menu)
    eng::RefPtr<eng::Node> wizard_;  // a child of this layer's parent while on screen
    int priority_ = 0;
};
