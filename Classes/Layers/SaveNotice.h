#pragma once

#include "engine/Layer.h"

namespace eng {
class KeyValueStore;
class Scene;
} // namespace eng

// What the player is told when progress cannot be saved (a full disk, a save folder that cannot
// be written): a small bar at the top of the running screen for a few seconds, once per run of the
// game. While saving fails the store is flushed again every few seconds of play, so what was won
// reaches the disk as soon as there is room; the file saved last stays as it was until then.
class SaveNotice : public eng::LayerColor {
public:
    static constexpr int kTag = 9700;
    static constexpr int kZOrder = 20000;
    static constexpr float kHeight = 110;
    static constexpr float kShownSeconds = 4;
    static constexpr float kRetrySeconds = 10;
    static constexpr const char* kText = "Progress cannot be saved";
    static constexpr const char* kDetail = "the disk is full or cannot be written; saving is tried again";

    // Listens to the store (not owned; it outlives the game): the first failure shows the notice,
    // and each failure keeps the retries going until a flush succeeds.
    static void watch(eng::KeyValueStore* store);
    static bool wasShown() { return shown_; }
    // Forgets the notice and stops the retries (tests).
    static void reset();

    static SaveNotice* create();
    bool init() override;

private:
    static void failed(eng::KeyValueStore* store);
    static void show();

    static bool shown_;
};
