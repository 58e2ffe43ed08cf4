#pragma once

#include "engine/Layer.h"

namespace eng {

// A scene that shows the change from the outgoing scene to `inScene` and then hands over to it.
class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // Fraction of the transition done, 0..1.
    float progress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    bool initWithDuration(float duration, Scene* scene);
    void finish();
    virtual void drawOver(Renderer&) {}
    // Which scene is shown under the effect at this moment.
    virtual bool showsInScene() const { return progress() >= 0.5f; }

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Black tiles cover the old scene in a sweep from one corner, then uncover the new one in the same
// sweep. Each tile fades while the sweep passes it.
class TransitionFadeTiles : public TransitionScene {
public:
    enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight };

    static TransitionFadeTiles* create(float duration, Scene* scene, Corner from);
    using TransitionScene::init;
    bool init(float duration, Scene* scene, Corner from);
    // Opacity (0..255) of the tile at column x, row y (from the bottom-left) at the current moment.
    uint8_t tileOpacity(int x, int y) const;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 16;

protected:
    void drawOver(Renderer& renderer) override;

private:
    Corner from_ = Corner::BottomLeft;
};

} // namespace eng
