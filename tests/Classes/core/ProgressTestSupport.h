#pragma once

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// Gives back, after each test, what the test's factories handed to the release pool (no frame
// runs to drain it).
class ProgressPoolTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

// A fresh settings store in a temporary directory, in use by SavedKeys for the test's duration.
class ProgressStoreTest : public ProgressPoolTest {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tweebloom-progress-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        reopen();
    }
    void TearDown() override {
        ProgressPoolTest::TearDown();
        SavedKeys::useStore(nullptr);
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // Reads the store back from its file, as the next launch would.
    void reopen() {
        store_ = std::make_unique<eng::KeyValueStore>();
        store_->open(path());
        SavedKeys::useStore(store_.get());
    }
    // What the file holds right now, without disturbing the store in use.
    eng::KeyValueStore onDisk() const {
        eng::KeyValueStore s;
        s.open(path());
        return s;
    }
    std::string path() const { return dir_ + "/store.kv"; }
    eng::KeyValueStore& store() { return *store_; }

private:
    std::string dir_;
    std::unique_ptr<eng::KeyValueStore> store_;
};

// The properties of a bird that rogue items, ability sets and filtersets read and change, as one
// comparable value; `recoveries` counts the recovery sounds played so far.
struct BirdState {
    int bid = 100101;
    bool canDoubleJump = false, canTribleJump = false, oneRoundDj = false, canFly = false;
    float runSpeed = 0, flySpeed = 0, coinRate = 0, scrollSpeed = 0;
    int attack = 0;
    bool breakStone = false, throughStone = false, noSpring = false;
    float bodyScale = 1;
    bool blackHole = false, avoidBomb = false, avoidGround = false, avoidNpc = false, rDoubleCoin = false;
    int hp = 3, maxHp = 3, eatHpRecoverAll = 0, recoveries = 0;
    bool shadowKick = false, upperFist = false, slash = false, goldFinger = false, vampire = false,
         miner = false, spliter = false, yukihime = false, doubleCrystal = false;
    bool operator==(const BirdState&) const = default;
};

inline int recoverySounds() {
    auto* audio = dynamic_cast<eng::RecordingAudio*>(eng::Audio::get());
    int n = 0;
    for (const auto& e : audio->events()) {
        n += e.call == "playEffect" && e.path == "material/sounds/recoverhp.wav";
    }
    return n;
}

inline BirdState readBird(const Bird& b) {
    BirdState s;
    s.bid = b.getBid();
    s.canDoubleJump = b.getCanDoubleJump();
    s.canTribleJump = b.getCanTribleJump();
    s.oneRoundDj = b.getOneRoundDj();
    s.canFly = b.getCanFly();
    s.runSpeed = b.getRunSpeed();
    s.flySpeed = b.getFlySpeed();
    s.coinRate = b.getCoinRate();
    s.scrollSpeed = b.getScrollSpeed();
    s.attack = b.getAttack();
    s.breakStone = b.getBreakStone();
    s.throughStone = b.getThroughStone();
    s.noSpring = b.getNoSpring();
    s.bodyScale = b.getScale();
    s.blackHole = b.getBlackHole();
    s.avoidBomb = b.getAvoidBombDamage();
    s.avoidGround = b.getAvoidGroundDamage();
    s.avoidNpc = b.getAvoidNpcDamage();
    s.rDoubleCoin = b.getRDoubleCoin();
    s.hp = b.getHp();
    s.maxHp = b.getMaxHp();
    s.eatHpRecoverAll = b.getEatHpRecoverAll();
    s.recoveries = recoverySounds();
    s.shadowKick = b.getShadowKick();
    s.upperFist = b.getUpperFist();
    s.slash = b.getSlash();
    s.goldFinger = b.getGoldFinger();
    s.vampire = b.getVampire();
    s.miner = b.getMiner();
    s.spliter = b.getSpliter();
    s.yukihime = b.getYukihime();
    s.doubleCrystal = b.getDoubleCrystal();
    return s;
}

inline void writeBird(Bird& b, const BirdState& s) {
    b.setBid(s.bid);
    b.setCanDoubleJump(s.canDoubleJump);
    b.setCanTribleJump(s.canTribleJump);
    b.setOneRoundDj(s.oneRoundDj);
    b.setCanFly(s.canFly);
    b.setRunSpeed(s.runSpeed);
    b.setFlySpeed(s.flySpeed);
    b.setCoinRate(s.coinRate);
    b.setScrollSpeed(s.scrollSpeed);
    b.setAttack(s.attack);
    b.setBreakStone(s.breakStone);
    b.setThroughStone(s.throughStone);
    b.setNoSpring(s.noSpring);
    b.setScale(s.bodyScale);
    b.setBlackHole(s.blackHole);
    b.setAvoidBombDamage(s.avoidBomb);
    b.setAvoidGroundDamage(s.avoidGround);
    b.setAvoidNpcDamage(s.avoidNpc);
    b.setRDoubleCoin(s.rDoubleCoin);
    b.setMaxHp(s.maxHp, false);
    b.setHp(s.hp);
    b.setEatHpRecoverAll(s.eatHpRecoverAll);
    b.setShadowKick(s.shadowKick);
    b.setUpperFist(s.upperFist);
    b.setSlash(s.slash);
    b.setGoldFinger(s.goldFinger);
    b.setVampire(s.vampire);
    b.setMiner(s.miner);
    b.setSpliter(s.spliter);
    b.setYukihime(s.yukihime);
    b.setDoubleCrystal(s.doubleCrystal);
}

// A real bird (no figure: rogue items only touch its properties) with the given properties.
inline eng::RefPtr<Bird> makeBird(const BirdState& s = {}) {
    eng::RefPtr<Bird> bird = Bird::create();
    writeBird(*bird, s);
    return bird;
}

// A fresh GlobalData over a fresh store.
class ProgressGlobalTest : public ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        GlobalData::purgeGlobalData();
        g = GlobalData::shareGlobalData();
        g->setIsSound(true);
        eng::Audio::install(nullptr);
    }
    void TearDown() override {
        GlobalData::purgeGlobalData();
        ProgressStoreTest::TearDown();
    }
    GlobalData* g = nullptr;
};
