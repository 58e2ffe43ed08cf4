#pragma once

#include "Layers/SlotRules.h"

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Types.h"

#include <array>

class GameLabel;
class RoleAnimationLayer;
class RougeItemDto;
class RpgDto;
namespace eng {
class Menu;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Sprite;
class Touch;
} // namespace eng

// The bird confirm dialog over the bird selection: the chosen bird (GlobalData's PlayerBid) as an
// animated preview with its star rank, its ability slots with their experience progress, OK (rogue
// play with this bird: "confirm_ok") and cancel ("confirm_not_ok"). For the root bird it is where
// crystals are spent: a slot whose threshold is reached is unlocked for its price and goes straight
// into the ability roulette, and every unlocked slot can be rolled again (100 crystals). On the first
// run OK and cancel stay off, a focus ring shows slot 0, and the first roulette (always the miner)
// turns OK on. Every change of the store is written with one flush. Modal: it takes every touch
// (priority -129, its buttons -130), the roulette and the pop-ups it opens come before it.
// Positions are in the board's own units (its bottom-left is 0, 0).
class ConfirmLayer : public eng::Layer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kMenuPriority = -130;
    static constexpr int kOkTag = 300;
    static constexpr int kCancelTag = 301;
    static constexpr int kRerollTagBase = 200;
    static constexpr int kUnlockTagBase = 100;
    static constexpr int kMysteryTag = 400;
    static constexpr const char* kOkNotification = "confirm_ok";
    static constexpr const char* kNotOkNotification = "confirm_not_ok";
    static constexpr const char* kCrystalNotification = "update_crystal";
    static constexpr const char* kFirstDraw = "ROGUE_ITME_MINER";
    static constexpr eng::Color3B kEnabled{255, 255, 255};
    static constexpr eng::Color3B kDisabled{166, 166, 166};

    static ConfirmLayer* create();
    bool init() override;
    void setViews();
    // Fills the slots for bird `bid` (once, from setViews).
    void updateBirdDesc(int bid);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;

    void btn_callback(eng::Ref* sender);
    void gambleAbility(eng::Ref* sender);
    void unlock_callback(eng::Ref* sender);
    void skill_callback(eng::Ref* sender);
    void special_callback(eng::Ref* sender);
    void roulette_callback();
    void roulette_cancel_callback();

    // One ability slot as the dialog shows it.
    struct Slot {
        eng::Sprite* background = nullptr; // children of the board
        eng::ProgressTimer* bar = nullptr;
        GameLabel* desc = nullptr;
        eng::MenuItemSprite* reroll = nullptr; // items of the main menu
        eng::MenuItemSprite* skill = nullptr;
        eng::MenuItemSprite* unlock = nullptr;
        std::array<GameLabel*, 2> prices{}; // in the unlock button's normal and pressed pictures
        std::array<eng::Sprite*, 2> crystals{};
        eng::Vec2 at;
        // The ability in the slot, the bar's percentage, and for the root bird whether the slot's
        // reward is taken (bought); the other birds' slots are theirs from the start.
        int item = 0;
        float progress = 0;
        bool unlocked = false;
    };
    int getBird() const { return bird_; }
    int getSlotCount() const { return count_; }
    const Slot& getSlot(int i) const { return slots_[size_t(i)]; }
    bool isFirstRun() const { return firstRun_; }
    bool isPrepaid() const { return prepaid_; }
    eng::Sprite* getBoard() const { return board_.get(); }
    eng::Menu* getMenu() const { return menu_.get(); }
    eng::MenuItemSprite* getOkButton() const { return ok_.get(); }
    eng::MenuItemSprite* getCancelButton() const { return cancel_.get(); }
    RoleAnimationLayer* getFocus() const { return focus_.get(); }
    RoleAnimationLayer* getPreview() const { return preview_.get(); }
    eng::Node* getStarRow() const { return stars_.get(); }
    // The first-clear panel of every bird but the root bird (null for the root bird).
    eng::Sprite* getFirstBloodPanel() const { return firstBlood_.get(); }

private:
    void addSlotViews(int i);
    eng::MenuItemSprite* makeSkillButton(int i, RougeItemDto* item);
    void makeUnlockButton(int i, RpgDto* record);
    void setUnlockCrystals(int i, const char* picture);
    void wiggle(eng::Node* button);
    void endPendingUnlock();
    static void returnToPool(RougeItemDto* item);

    std::array<Slot, SlotRules::kSlots> slots_;
    eng::RefPtr<eng::Node> container_;
    eng::RefPtr<eng::Sprite> board_;
    eng::RefPtr<eng::Menu> menu_;
    eng::RefPtr<eng::Node> previewHolder_;
    eng::RefPtr<RoleAnimationLayer> preview_;
    eng::RefPtr<eng::Node> stars_;
    eng::RefPtr<eng::Sprite> firstBlood_;
    eng::RefPtr<eng::MenuItemSprite> ok_;
    eng::RefPtr<eng::MenuItemSprite> cancel_;
    eng::RefPtr<RoleAnimationLayer> focus_;
    // The unlock button pressed last, until the roulette it started has ended.
    eng::RefPtr<eng::MenuItemSprite> pendingUnlock_;
    // Between an unlock and the roulette it starts: that roll is paid.
    bool prepaid_ = false;
    bool firstRun_ = false;
    bool closing_ = false;
    int bird_ = 0;
    int count_ = 0;
};
