#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

#include <array>

class ConfirmLayer;
class GameLabel;
namespace eng {
class LabelBMFont;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
class Touch;
} // namespace eng

// The bird selection before a rogue run (next-scene code 1): the twelve rogue birds in four tiers,
// each with its star rank, a red dot while rewards wait, and a ring of its progress against the
// monkey boss (a crown once all six stages are passed); the player's crystals at the top and the way
// back to the title. A bird opens the confirm dialog over the grid; confirming it starts rogue play.
// On entry it pays the crystals of an interrupted run, recounts the trained birds into the root
// bird's counter and re-reads every bird's ability set. Built anew on every visit; only the store
// carries anything over. While the first roulette is still ahead the root bird's dialog opens at
// once. Units: design units.
class BirdSelectScene : public eng::Layer {
public:
    static constexpr int kTiers = 4;
    static constexpr int kPlaces = 3;
    static constexpr int kRootTag = 101;
    static constexpr int kBirdIdBase = 100000;
    static constexpr int kProgressTag = 100;
    static constexpr int kConfirmZ = 9;
    // Bird tags (bird id - 100000) by tier (top to bottom) and place (left to right).
    static constexpr std::array<std::array<int, kPlaces>, kTiers> kGrid{{
        {101, 44, 501},
        {39, 37, 500},
        {502, 43, 40},
        {36, 57, 84},
    }};
    // The monkey boss has six stages: a bird that passed them all wears the crown.
    static constexpr int kMonkeyStages = 6;

    static eng::Scene* scene();
    static BirdSelectScene* create();
    bool init() override;
    void setViews();
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;

    void bird_btn_callback(eng::Ref* sender);
    void return_callback(eng::Ref* sender);
    void confirm_callback();
    void confirm_not_callback();
    void update_crystal_callback();

    // One bird of the grid as it is shown.
    struct Cell {
        int tag = 0;
        int bid = 0;
        int tier = 0;
        int stars = 0;
        bool rewardDot = false;
        // "BOSS_MONKEY_%d_PROGRESS": the monkey stages passed with this bird (6 all).
        int progress = 0;
        bool complete = false;
        eng::Sprite* frame = nullptr; // children of the grid container
        eng::Sprite* inner = nullptr;
        eng::Sprite* dot = nullptr;
        eng::ProgressTimer* ring = nullptr;
        eng::Sprite* crown = nullptr;          // null below six stages
        eng::Node* starRow = nullptr;          // a child of the star container; null for the root bird
        eng::MenuItemSprite* button = nullptr; // an item of the menu
    };
    const std::array<Cell, kTiers * kPlaces>& getCells() const { return cells_; }
    int getCrystals() const { return crystals_; }
    // The count the root bird's trained-bird counter was given on entry.
    int getTrainedBirds() const { return trained_; }
    // The dialog while it is open, else null.
    ConfirmLayer* getConfirm() const;
    eng::MenuItemSprite* getReturnButton() const { return returnButton_; }
    eng::LabelBMFont* getCrystalLabel() const { return crystalLabel_; }

private:
    void addCell(int tier, int place);
    eng::MenuItemSprite* makeBirdButton(int tag);
    void leave(int code);

    std::array<Cell, kTiers * kPlaces> cells_{};
    eng::Node* grid_ = nullptr; // children of this layer
    eng::Node* starContainer_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItemSprite* returnButton_ = nullptr;
    eng::Sprite* crystalPanel_ = nullptr;
    eng::LabelBMFont* crystalLabel_ = nullptr;
    eng::RefPtr<ConfirmLayer> confirm_;
    int crystals_ = 0;
    int trained_ = 0;
    bool leaving_ = false;
};
