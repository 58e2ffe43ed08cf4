#include "Layers/GameOverLayer.h"

#include "engine/Log.h"

GameOverLayer* GameOverLayer::create() {
    return eng::createRef<GameOverLayer>();
}

bool GameOverLayer::init() {
    return eng::Layer::init();
}

void GameOverLayer::playBtnCallback(eng::Ref*) {}
void GameOverLayer::shareBtnCallback(eng::Ref*) {}
void GameOverLayer::rankingBtnCallback(eng::Ref*) {}
void GameOverLayer::adBtnCallback(eng::Ref*) {}
void GameOverLayer::soundOnBtnCallback(eng::Ref*) {}
void GameOverLayer::soundOffBtnCallback(eng::Ref*) {}

bool GameOverLayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) {
    if (target != this) {
        return false;
    }
    struct Member {
        const char* name;
        eng::RefPtr<eng::Node>* slot;
    };
    const Member members[] = {
        {"play_btn", &playBtn_}, {"share_btn", &shareBtn_},      {"ranking_btn", &rankingBtn_},
        {"ad_btn", &adBtn_},     {"sound_on_btn", &soundOnBtn_}, {"sound_off_btn", &soundOffBtn_},
    };
    for (const Member& m : members) {
        if (name == m.name) {
            *m.slot = dynamic_cast<eng::Node*>(value);
            if (!*m.slot) {
                eng::log("GameOverLayer::onAssignMember(): member \"%s\" is not a node", m.name);
                return false;
            }
            return true;
        }
    }
    return false;
}

eng::CallbackResolver::MenuSelector GameOverLayer::onResolveMenuSelector(eng::Ref* target,
                                                                         const std::string& name) {
    if (target != this) {
        return {};
    }
    using Handler = void (GameOverLayer::*)(eng::Ref*);
    struct Selector {
        const char* name;
        Handler handler;
    };
    static const Selector selectors[] = {
        {"playBtnCallback", &GameOverLayer::playBtnCallback},
        {"shareBtnCallback", &GameOverLayer::shareBtnCallback},
        {"rankingBtnCallback", &GameOverLayer::rankingBtnCallback},
        {"adBtnCallback", &GameOverLayer::adBtnCallback},
        {"soundOnBtnCallback", &GameOverLayer::soundOnBtnCallback},
        {"soundOffBtnCallback", &GameOverLayer::soundOffBtnCallback},
    };
    for (const Selector& s : selectors) {
        if (name == s.name) {
            Handler handler = s.handler;
            return [this, handler](eng::Ref* sender) { (this->*handler)(sender); };
        }
    }
    return {};
}
