#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/PackageUpdater.h"
#include "engine/Sprite.h"

#include <string>

class RoleAnimationLayer;
namespace eng {
class EditBox;
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
class Touch;
} // namespace eng

// The title: the first screen of the process and the hub the game returns to. Shows the splash on
// the first visit, plays the animated title, offers the three play modes and the sound and music
// switches, then loads what the chosen mode needs in short steps and leaves through the transit
// screen. A developer build adds the boss test buttons, a status line and the data update controls.
class LoadingScene : public eng::Layer, public eng::PackageUpdaterDelegate {
public:
    static constexpr int kMusicSwitchTag = 9001;
    static constexpr int kSoundSwitchTag = 9002;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr const char* kTitlePicture = "material/loading/WOQ_GR.jpg";
    static constexpr const char* kTitleMusic = "material/sounds/splash.mp3";

    static eng::Scene* scene();
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;
    void onEnter() override;
    void onExit() override;

    void setViews();
    void title_sound();
    void splash_sound();
    void title_play_finished();

    // Mode buttons: rogue, stage, treasure versus.
    void direct_start_btn2_callback(eng::Ref* sender);
    void direct_start_btn1_callback(eng::Ref* sender);
    void ios_test_callback_1(eng::Ref* sender);
    // The daily climb: rogue play with the day's world, straight from the title.
    void daily_btn_callback(eng::Ref* sender);
    void sound_onoff_btn_callback(eng::Ref* sender);
    void music_onoff_btn_callback(eng::Ref* sender);
    // Boss test button k (1..6) of the developer build.
    void boss_test_callback(int k);

    // Loading steps, each 0.1 s after the one before.
    void pre_addCache_2();
    void pre_addCache_3();
    void addCache();
    void addCache_2();
    void addCache_3();
    void addCache_4();
    void addCache_5();
    void addCache_6();

    // Data update (developer build).
    void go_btn_callback(eng::Ref* sender);
    void editBoxReturn(eng::EditBox* box);
    void loadXMLDatas();
    void createDownloadedDir();
    eng::PackageUpdater* getAssetsManager();
    void onProgress(int percent) override;
    void onSuccess() override;
    void onError(ErrorCode code) override;

    bool onTouchBegan(eng::Touch* touch) override;
    void update(float dt) override;

    // Title layout file for a language code; "ENG" stands in for an empty code.
    static std::string titleLayoutPath(const std::string& language);

    eng::Menu* getMenu() const { return menu_; }
    eng::LabelTTF* getStatusLabel() const { return status_; }
    eng::EditBox* getEditBox() const { return editBox_; }
    RoleAnimationLayer* getTitleLayer() const { return title_; }
    eng::Node* getTitleHolder() const { return holder_; }
    bool isTitleFinished() const { return finished_; }
    const std::string& getDownloadDir() const { return downloadDir_; }

private:
    // A button of the title's menu; `name` is the call-back's own name.
    eng::MenuItemSprite* addButton(const std::string& picture, float scale, float pressedShift,
                                   const std::string& name, eng::MenuItem::Callback callback);
    void chooseMode(int playMode);
    // Refuses the mode, ending the game with a message, when data it needs is missing.
    bool refusedWithout(int playMode);
    void setStatus(const std::string& text);
    void next(void (LoadingScene::*step)());
    void leave();
    void swapPictures(eng::MenuItemSprite* item, const std::string& picture);

    RoleAnimationLayer* title_ = nullptr; // in the holder
    eng::Sprite* holder_ = nullptr;       // a child of this layer
    eng::Menu* menu_ = nullptr;
    eng::LabelTTF* status_ = nullptr;
    eng::EditBox* editBox_ = nullptr;
    eng::RefPtr<eng::PackageUpdater> updater_;
    std::string downloadDir_;
    float scale_ = 1;
    bool finished_ = false;
    bool leaving_ = false;
    bool daily_ = false;
};
