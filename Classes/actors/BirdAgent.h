#pragma once

#include "engine/Ref.h"

class Bird;
class BirdSceneHost;

// Steers a computer-driven bird (its puppet) by pressing, holding and releasing the bird's touch.
// The base agent taps whenever it can; BA1 to BA5 refine that. The play scene retains one agent per
// non-player bird and ticks it every frame while the puppet is active.
class BirdAgent : public eng::Ref {
public:
    static BirdAgent* create();
    virtual bool init();
    ~BirdAgent() override;

    // Takes the puppet (held). Spawners and turrets are immune to the player's skills.
    virtual void trustee(Bird* puppet);
    Bird* getPuppet() const;
    // The play scene the agent asks for new birds and bullets; not owned.
    BirdSceneHost* getGameScene() const { return gameScene_; }
    void setGameScene(BirdSceneHost* scene) { gameScene_ = scene; }
    int getKind() const { return kind_; }
    int getCreateTime() const { return createTime_; }
    // True while a timed action (delayclick, doubleclick, hold) runs on the puppet.
    bool isBusy() const { return busy_; }

    // dt in seconds.
    virtual void tick(float dt);
    // Re-arms the agent for a puppet that is used again (a timed action the scene stopped on the
    // puppet no longer keeps it busy).
    virtual void refresh() { busy_ = false; }

    void click();
    void touchBegin();
    void touchEnd();
    // Wait t seconds, then tap.
    void delayclick(float t);
    // Tap, wait t seconds, tap.
    void doubleclick(float t);
    // Press, wait t seconds, release.
    void hold(float t);

protected:
    // The tick of the base agent, for the kinds that fall back on it.
    void tapWhenDue(float dt);
    // Makes a grounded puppet stand still once; true from then on.
    bool standStill(bool& done);
    static float random();

    int kind_ = 0;
    eng::RefPtr<Bird> puppet_;
    BirdSceneHost* gameScene_ = nullptr;
    int createTime_ = 0;
    bool busy_ = false;

private:
    void runTimed(float t, bool tapFirst, bool press);
};
