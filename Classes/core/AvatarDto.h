#pragma once

#include "engine/Ref.h"

#include <vector>

// A player avatar: four resource ids. Play scenes use the fourth, the id of the avatar's effect
// ("e%d").
class AvatarDto : public eng::Ref {
public:
    static constexpr int kIds = 4;

    static AvatarDto* create(int id0, int id1, int id2, int id3);
    bool init(int id0, int id1, int id2, int id3);

    // Index 0 to 3; any other index reads 0.
    int getRid(int index) const { return index >= 0 && index < kIds ? ids_[index] : 0; }
    int getEffectRid() const { return ids_[kIds - 1]; }

    // The avatars of the game, the current one first; also marks the first avatar as owned in
    // the store when it is not yet.
    static std::vector<eng::RefPtr<AvatarDto>> createAvatars();

private:
    int ids_[kIds] = {};
};
