#pragma once

#include "../../engine/EngineTestSupport.h"

#include "actors/ActorSceneHost.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// A host whose random draws, effects and birds a test controls. Clocks come from the director, as
// in the game. Effects are plain named nodes that remember how they were asked to play.
class FakeActorHost : public ActorSceneHost {
public:
    struct Effect {
        std::string name;
        EffectPlay play;
        eng::RefPtr<eng::Node> node;
    };
    struct FakeBird {
        int bid = 1;
        int hp = 3;
        bool shielded = false;
        int bombBlows = 0;
        int damagedCalls = 0;
    };

    // Draws handed out in order; when they run out, `fallbackDraw`.
    std::deque<float> draws;
    float fallbackDraw = 0.5f;
    bool sound = true;
    std::vector<Effect> effects;
    std::vector<int> rolesMade;
    std::map<const eng::Node*, FakeBird> birds;
    std::map<const eng::Ref*, int> itemsEaten;
    std::map<const eng::Ref*, std::string> itemEffects;
    std::map<int, RogueOffer> rogueItems;

    float random() override {
        if (draws.empty()) {
            return fallbackDraw;
        }
        float r = draws.front();
        draws.pop_front();
        return r;
    }
    bool isSound() override { return sound; }

    eng::Node* createEffect(const std::string& name, EffectPlay play) override {
        eng::Node* node = eng::Node::create();
        node->setName(name);
        effects.push_back({name, play, node});
        return node;
    }
    void playEffect(eng::Node* effect, EffectPlay play) override {
        effects.push_back({effect->getName(), play, effect});
    }
    eng::Node* createStandingRole(int rid) override {
        rolesMade.push_back(rid);
        eng::Node* node = eng::Node::create();
        node->setName("role");
        return node;
    }
    // How many effects with this name were made or started.
    int effectCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : effects) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }
    const Effect* lastEffect(const std::string& name) const {
        for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
            if (it->name == name) {
                return &*it;
            }
        }
        return nullptr;
    }

    int birdId(eng::Node* bird) override { return birds[bird].bid; }
    bool isBirdShieldedFromBombs(eng::Node* bird) override { return birds[bird].shielded; }
    void countBombBlow(eng::Node* bird) override { ++birds[bird].bombBlows; }
    int hurtBird(eng::Node* bird, int points) override {
        int& hp = birds[bird].hp;
        hp = hp > points ? hp - points : 0;
        return hp;
    }
    void birdDamaged(eng::Node* bird) override { ++birds[bird].damagedCalls; }

    void countItemEaten(eng::Ref* item) override { ++itemsEaten[item]; }
    std::string itemEffectName(eng::Ref* item) override { return itemEffects[item]; }
    bool findRogueItem(int id, RogueOffer& out) override {
        auto it = rogueItems.find(id);
        if (it == rogueItems.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
};

// A running scene with a world layer for the actors, the fake host installed and a fresh recording
// audio backend. Missing pictures are placeholders (32 x 32).
class ActorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Audio::install(nullptr);
        ActorSceneHost::install(&host);
        world = eng::Layer::create();
        scene->addChild(world);
    }
    void TearDown() override {
        ActorSceneHost::install(nullptr);
        EngineTest::TearDown();
    }

    static eng::RecordingAudio& audio() { return *static_cast<eng::RecordingAudio*>(eng::Audio::get()); }

    // The file (or "missing-frame:" + frame name) a sprite shows.
    static std::string pictureOf(const eng::Node* node) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) {
            return {};
        }
        return sprite->getTexture()->getPath();
    }

    // Steps n frames, calling `each` after every frame (the scene's per-frame loop).
    template <class F> static void stepWith(int frames, F each) {
        for (int i = 0; i < frames; ++i) {
            step();
            each();
        }
    }

    FakeActorHost host;
    eng::Layer* world = nullptr; // owned by the scene
};
