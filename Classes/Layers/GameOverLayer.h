#pragma once

#include "engine/Layer.h"
#include "engine/LayoutHooks.h"

#include <string>

// The result overlay shown at the end of a run, a stage attempt or a match, read from the layout
// "GameOverLayer". This is the part its layout binds: six member nodes and six button selectors by
// name. What the overlay shows and what its buttons do is built on top of it.
class GameOverLayer : public eng::Layer, public eng::MemberAssigner, public eng::CallbackResolver {
public:
    static GameOverLayer* create();
    bool init() override;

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
    eng::RefPtr<eng::Node> playBtn_;
    eng::RefPtr<eng::Node> shareBtn_;
    eng::RefPtr<eng::Node> rankingBtn_;
    eng::RefPtr<eng::Node> adBtn_;
    eng::RefPtr<eng::Node> soundOnBtn_;
    eng::RefPtr<eng::Node> soundOffBtn_;
};
