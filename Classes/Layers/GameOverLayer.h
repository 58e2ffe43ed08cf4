#pragma once

#include "engine/Layer.h"
#include "engine/LayoutHooks.h"
#include "engine/Sprite.h"

#include <string>

namespace eng {
class Menu;
class MenuItem;
class Sprite;
} // namespace eng

// The result overlay shown at the end of a run, a stage attempt or a match, read from the layout
// "GameOverLayer". Its layout binds six member nodes and six button selectors by name; what it
// shows and which buttons it offers follow GlobalData's play mode:
// - rogue: the list button only; versus: list and retry;
// - stage: the board with the stage's title, comment and three targets, a star flying onto each
//   target met (a fourth, "perfect" star for all three), and list, retry and next (next is gone
//   once the game is cleared). The buttons wake only after the last star has landed.
// The list button posts "game_retry"; retry and next leave through the transit screen.
class GameOverLayer : public eng::Layer, public eng::MemberAssigner, public eng::CallbackResolver {
public:
    static constexpr const char* kRetryNotification = "game_retry";

    // What the stage screen tells the overlay about the attempt that has just ended.
    struct StageTarget {
        std::string description;
        bool met = false;
    };
    struct StageResult {
        std::string title;
        std::string comment;
        StageTarget targets[3];
        // The stage's star count (3 makes the stars shake as they land).
        int stars = 0;
    };

    static GameOverLayer* create();
    bool init() override;
    ~GameOverLayer() override;

    // Stage mode: the attempt to show; set before initDatas().
    void setStageResult(const StageResult& result) { stageResult_ = result; }
    const StageResult& getStageResult() const { return stageResult_; }

    void initDatas();
    void showMenu();
    void hideMenu();
    void rankingBtnCallback_callback();
    void showStarsCallback(eng::Node* star);
    void checkShowInstruction();
    // The stars earned over all stages, as the star awards count them.
    static int countAllStars();

    eng::Menu* getMenu() const { return menu_; }
    bool isMenuEnabled() const { return menuEnabled_; }
    int getStarsToShow() const { return starsToShow_; }
    int getStarsShown() const { return starsShown_; }
    eng::Node* getBoard() const { return board_; }
    eng::MenuItem* getListButton() const { return listBtn_; }
    eng::MenuItem* getRetryButton() const { return retryBtn_; }
    eng::MenuItem* getNextButton() const { return nextBtn_; }

    virtual void playBtnCallback(eng::Ref* sender);
    virtual void shareBtnCallback(eng::Ref* sender);
    virtual void rankingBtnCallback(eng::Ref* sender);
    virtual void adBtnCallback(eng::Ref* sender);
    virtual void soundOnBtnCallback(eng::Ref* sender);
    virtual void soundOffBtnCallback(eng::Ref* sender);

    eng::Node* getPlayBtn() const { return playBtn_.get(); }
    eng::Node* getShareBtn() const { return shareBtn_.get(); }
    eng::Node* getRankingBtn() const { return rankingBtn_.get(); }
    eng::Node* getAdBtn() const { return adBtn_.get(); }
    eng::Node* getSoundOnBtn() const { return soundOnBtn_.get(); }
    eng::Node* getSoundOffBtn() const { return soundOffBtn_.get(); }

    // Layout hooks: the six members ("play_btn", "share_btn", "ranking_btn", "ad_btn", "sound_on_btn",
    // "sound_off_btn") and the six selectors ("playBtnCallback", ...).
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) override;
    MenuSelector onResolveMenuSelector(eng::Ref* target, const std::string& name) override;

protected:
    void buildStage();
    void makeStar(int row);

    StageResult stageResult_;
    eng::Menu* menu_ = nullptr;    // a child of this layer
    eng::Sprite* board_ = nullptr; // a child of this layer (stage mode)
    eng::MenuItem* listBtn_ = nullptr;
    eng::MenuItem* retryBtn_ = nullptr;
    eng::MenuItem* nextBtn_ = nullptr; // null once removed
    bool menuEnabled_ = false;
    int starsToShow_ = 0;
    int starsShown_ = 0;
    eng::RefPtr<eng::Node> playBtn_;
    eng::RefPtr<eng::Node> shareBtn_;
    eng::RefPtr<eng::Node> rankingBtn_;
    eng::RefPtr<eng::Node> adBtn_;
    eng::RefPtr<eng::Node> soundOnBtn_;
    eng::RefPtr<eng::Node> soundOffBtn_;
};
