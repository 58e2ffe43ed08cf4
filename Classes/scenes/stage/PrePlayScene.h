#pragma once

#include "scenes/stage/StageHearts.h"

#include "engine/Layer.h"

namespace eng {
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace eng
class StageDto;

// The pre-play card (next-scene code 9) of the stage GlobalData's PlayingStage names: its title,
// comment and three targets, each with the star it has earned so far, a start button (into stage
// play, code 6) and a way back to the map. Built from the stored stars on every visit.
class PrePlayScene : public eng::Layer {
public:
    static constexpr int kMenuTag = 200;
    static constexpr int kStartTag = 2002;
    // Star and description tags of target k (0-2): 901 + 10k and 902 + 10k.
    static constexpr int kTargetTagBase = 901;
    static constexpr const char* kMusic = "material/sounds/stageStart.mp3";

    static eng::Scene* scene();
    static PrePlayScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setViews();
    void start_btn_callback(eng::Ref* sender);
    void return_btn_callback(eng::Ref* sender);
    // "stage_op_skip": a story over the card has ended.
    void oped_skip_callback(eng::Ref* sender);
    void tick(float dt);

    // The stage on the card, null when PlayingStage names none.
    StageDto* getStage() const { return stage_; }
    int getStageNumber() const { return number_; }
    bool targetStar(int k) const { return k >= 0 && k < 3 && stars_[k]; }
    eng::Menu* getMenu() const { return menu_; }
    eng::MenuItemSprite* getStartButton() const { return startButton_; }
    eng::MenuItemSprite* getBackButton() const { return backButton_; }
    eng::Sprite* getPanel() const { return panel_; }
    const StageHearts& getHearts() const { return hearts_; }

private:
    void leave(int code);

    StageDto* stage_ = nullptr; // not owned: a record of GlobalData's stage list
    int number_ = 0;
    bool stars_[3] = {};
    eng::Sprite* panel_ = nullptr; // children of this layer
    eng::Menu* menu_ = nullptr;
    eng::MenuItemSprite* startButton_ = nullptr;
    eng::MenuItemSprite* backButton_ = nullptr;
    StageHearts hearts_;
    bool leaving_ = false;
};
