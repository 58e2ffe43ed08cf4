#pragma once

#include "scenes/stage/StageHearts.h"
#include "scenes/stage/StageMapRules.h"

#include "core/GameLabel.h"
#include "engine/Layer.h"

#include <vector>

namespace eng {
class LabelTTF;
class LabelBMFont;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
class Touch;
} // namespace eng

// The stage map (next-scene code 8): a tall board of stage buttons, group by group on their own
// pictures, that the player drags up and down (it coasts on after the finger lets go, a sky backdrop
// following at a slower pace); the star-award panel that pays crystals for collected stars; the
// player's crystals; and the way back to the title. A stage button opens that stage's pre-play
// card. Built anew on every visit from the stored progress; only the scroll position is kept
// (GlobalData's MenuPosition), so the map reopens on the stage chosen last. Units: design units,
// board positions from the board's bottom.
class ChooseScene : public eng::Layer {
public:
    static constexpr int kButtonTagBase = 20000;
    static constexpr int kBackMenuTag = 200;
    static constexpr int kHeartLabelTag = 1000;
    static constexpr int kGoldLabelTag = 9999;
    static constexpr int kDiamondLabelTag = 10000;
    // The backdrop moves 1 / 1.23 as far as the board.
    static constexpr float kParallax = 1.23f;
    // A press that has moved more often than this is a drag, and opens no stage.
    static constexpr int kTapMoves = 5;
    static constexpr const char* kMusic = "material/sounds/splash.mp3";

    static eng::Scene* scene();
    static ChooseScene* create();
    bool init() override;

    void setViews();
    void initStarAwardNode();
    void updateStarAward();

    void mode_btn_callback(eng::Ref* sender);
    void return_btn_callback(eng::Ref* sender);
    void award_btn_callback(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void tick(float dt);

    // What the map shows, for the dump and the tests.
    struct StageButton {
        int index = 0;
        int id = 0;
        bool locked = false;
        int stars = 0;
        bool all = false;
        eng::MenuItemSprite* item = nullptr; // in the board's menu
    };
    const std::vector<StageButton>& getStageButtons() const { return buttons_; }
    int getTotalStars() const { return totalStars_; }
    const StageMapRules::Award& getAward() const { return award_; }
    // The board's position: 0 at the bottom, down to screen height - board height at the top.
    float getScroll() const;
    float getBoardHeight() const { return boardHeight_; }
    float getVelocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    eng::Node* getBoard() const { return board_; }
    eng::Node* getBackdrop() const { return backdrop_; }
    eng::MenuItemSprite* getBackButton() const { return backButton_; }
    eng::MenuItemSprite* getCollectButton() const { return collectButton_; }
    eng::LabelTTF* getAwardLabel() const { return awardText_; }
    eng::ProgressTimer* getAwardBar() const { return awardBar_; }
    const StageHearts& getHearts() const { return hearts_; }

private:
    void addStageButtons();
    eng::MenuItemSprite* makeStageButton(const StageButton& b, const char* title);
    void scrollTo(float y);
    void leave(int code);

    eng::Node* backdrop_ = nullptr; // children of this layer
    eng::Node* board_ = nullptr;
    eng::Menu* boardMenu_ = nullptr; // a child of the board
    eng::MenuItemSprite* backButton_ = nullptr;
    eng::MenuItemSprite* collectButton_ = nullptr;
    eng::Sprite* idleButton_ = nullptr;
    eng::ProgressTimer* awardBar_ = nullptr;
    GameLabel* awardText_ = nullptr;
    GameLabel* rewardLabel_ = nullptr;
    eng::LabelBMFont* crystalLabel_ = nullptr;

    std::vector<StageButton> buttons_;
    int totalStars_ = 0;
    StageMapRules::Award award_;
    float scale_ = 1;
    float boardHeight_ = 0;

    eng::Vec2 lastTouch_;
    float velocity_ = 0;
    int moveCount_ = 0;
    bool dragging_ = false;
    bool leaving_ = false;

    StageHearts hearts_;
    float heartClock_ = 0;
};
