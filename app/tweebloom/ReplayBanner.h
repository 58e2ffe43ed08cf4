#pragma once

#include "engine/Node.h"

#include <cstdint>
#include <functional>
#include <string>

class GameLabel;

// The band at the foot of a run being watched in the window: where the playback is (the frame, the speed,
// paused or running through the part before the climb), whether the state hashes met so far match
// the recording, and the keys that steer it. Read afresh at every picture.
class ReplayBanner : public eng::Node {
public:
    struct Facts {
        uint64_t frames = 0;                     // the recording's length
        std::function<uint64_t()> mismatchFrame; // the first frame that differs, 0 while none does
        std::function<uint64_t()> checkedHashes; // hashes met and matched so far
    };
    static ReplayBanner* create(Facts facts);
    using eng::Node::init;
    bool init(Facts facts);
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld, uint8_t parentOpacity,
               eng::Color3B parentColor) override;

private:
    Facts facts_;
    GameLabel* line_ = nullptr; // children of the band
    GameLabel* keys_ = nullptr;
    std::string shown_;
};
