#pragma once

#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

#include <array>
#include <vector>

namespace eng {
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
class Touch;
} // namespace eng

// The ability roulette over the bird confirm dialog: sixteen abilities on a board, and a selector that
// runs round them four times and stops on the one already drawn. Its task comes from GlobalData
// before it is made: `ItemSelected` (the type the roll must land on), `ItemSlotPos` (the screen point
// the result flies to) and `SlotPrice` (100: the roll costs 100 crystals, 0: already paid and the
// roll starts by itself, -1: the player cannot pay, only the way back is open). It posts
// "roulette_ok" when the roll has ended and "roulette_cancel_ok" when the player goes back without
// rolling, then removes itself. Its touches come before the dialog's (priority -131, its menu -132),
// and it swallows every touch.
class RouletteLayer : public eng::Layer {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kMenuPriority = -132;
    static constexpr int kCellCount = 16;
    // The abilities on the board, row by row from the top left.
    static constexpr std::array<int, kCellCount> kCells = {1,  4,  15, 10, 12, 13, 14, 40,
                                                           28, 24, 26, 30, 32, 34, 36, 38};
    static constexpr const char* kOkNotification = "roulette_ok";
    static constexpr const char* kCancelNotification = "roulette_cancel_ok";
    static constexpr int kLaps = 4;
    static constexpr float kStepSeconds = 0.0625f;

    // One step of the selector: the cell it jumps to after waiting `wait` seconds.
    struct Step {
        int cell;
        float wait;
    };
    // The selector's way for a roll that lands on `selected`: over steps i = 0 .. 63 on cell i mod 16,
    // grey cells skipped, each after (1 + 1.5 max(0, i - selected - 38)) x 1/16 s (the last ten slow
    // down), ending at the first step past 47 on the selected cell.
    static std::vector<Step> rollPath(int selected, const std::array<bool, kCellCount>& lit);

    static RouletteLayer* create();
    bool init() override;
    void setViews();

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch) override;

    void roll_btn_callback(eng::Ref* sender);
    void back_btn_callback(eng::Ref* sender);
    // The roll has stopped: the board goes and the drawn ability flies to its slot.
    void setViews_callback();
    // ... and is there: "roulette_ok", and the overlay goes.
    void setViews_callback_callback();
    void playGambleSoundEffect();

    int getSelectedCell() const { return selected_; }
    int getSelectedType() const { return kCells[size_t(selected_)]; }
    // Bright cells: the selected one and those of the main ability pool.
    bool isLit(int cell) const { return lit_[size_t(cell)]; }
    int getPrice() const { return price_; }
    bool isRolling() const { return rolling_; }
    bool isLanded() const { return landed_; }
    // The cell the selector stands on (-1 before the roll) and the steps it has made.
    int getSelectorCell() const { return at_; }
    int getSteps() const { return steps_; }
    eng::Sprite* getCell(int i) const { return cells_[size_t(i)].get(); }
    eng::Sprite* getSelector() const { return selector_.get(); }
    eng::MenuItemSprite* getRollButton() const { return rollButton_.get(); }
    // Null when the roll is already paid for.
    eng::MenuItemSprite* getBackButton() const { return backButton_.get(); }
    eng::LabelTTF* getPriceLabel() const { return priceLabel_.get(); }

private:
    void moveSelectorTo(int cell);

    std::array<bool, kCellCount> lit_{};
    std::array<eng::RefPtr<eng::Sprite>, kCellCount> cells_;
    eng::RefPtr<eng::Node> container_;
    eng::RefPtr<eng::Sprite> wheel_;
    eng::RefPtr<eng::Sprite> selector_;
    eng::RefPtr<eng::Menu> menu_;
    eng::RefPtr<eng::MenuItemSprite> rollButton_;
    eng::RefPtr<eng::MenuItemSprite> backButton_;
    eng::RefPtr<eng::LabelTTF> priceLabel_;
    int selected_ = 0;
    int price_ = 0;
    int at_ = -1;
    int steps_ = 0;
    bool rolling_ = false;
    bool landed_ = false;
};
