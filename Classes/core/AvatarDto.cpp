/*
 * Builds the fixed list of player avatars and installs it in GlobalData with the first one as
 * current.
 */
#include "core/AvatarDto.h"

#include "core/GlobalData.h"
#include "core/SavedKeys.h"

namespace {
constexpr int kPlainId = 100001;
}

AvatarDto* AvatarDto::create(int id0, int id1, int id2, int id3) {
    return eng::createRef<AvatarDto>(id0, id1, id2, id3);
}

bool AvatarDto::init(int id0, int id1, int id2, int id3) {
    ids_[0] = id0;
    ids_[1] = id1;
    ids_[2] = id2;
    ids_[3] = id3;
    return true;
}

std::vector<eng::RefPtr<AvatarDto>> AvatarDto::createAvatars() {
    std::vector<eng::RefPtr<AvatarDto>> avatars;
    for (int first : {100100, 100005, 100047, 100069}) {
        avatars.emplace_back(create(first, kPlainId, kPlainId, kPlainId));
    }
    if (!SavedKeys::getFirstAvatarOwned()) {
        SavedKeys::setFirstAvatarOwned(true);
    }
    return avatars;
}

// Defined here because recreate() needs the complete AvatarDto type. It releases the old records,
// so currentAvatar_ has to be set again each time; the list always has four entries, so front() is
// valid.
void GlobalData::initAvatars() {
    RecordList<AvatarDto>& avatars = avatarCatalogue().recreate();
    avatars = AvatarDto::createAvatars();
    currentAvatar_ = avatars.front().get();
}
