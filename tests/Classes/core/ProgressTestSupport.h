#pragma once

#include "core/BirdAbilities.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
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

// The ability properties of a bird as plain fields, with the hit-point rules of the real bird.
struct AbilityBird : BirdAbilities {
    struct State {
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
        bool operator==(const State&) const = default;
    } s;

    int getBid() const override { return s.bid; }
    bool getCanDoubleJump() const override { return s.canDoubleJump; }
    void setCanDoubleJump(bool v) override { s.canDoubleJump = v; }
    bool getCanTribleJump() const override { return s.canTribleJump; }
    void setCanTribleJump(bool v) override { s.canTribleJump = v; }
    bool getOneRoundDj() const override { return s.oneRoundDj; }
    void setOneRoundDj(bool v) override { s.oneRoundDj = v; }
    bool getCanFly() const override { return s.canFly; }
    void setCanFly(bool v) override { s.canFly = v; }
    float getRunSpeed() const override { return s.runSpeed; }
    void setRunSpeed(float v) override { s.runSpeed = v; }
    float getFlySpeed() const override { return s.flySpeed; }
    void setFlySpeed(float v) override { s.flySpeed = v; }
    float getCoinRate() const override { return s.coinRate; }
    void setCoinRate(float v) override { s.coinRate = v; }
    float getScrollSpeed() const override { return s.scrollSpeed; }
    void setScrollSpeed(float v) override { s.scrollSpeed = v; }
    int getAttack() const override { return s.attack; }
    void setAttack(int v) override { s.attack = v; }
    bool getBreakStone() const override { return s.breakStone; }
    void setBreakStone(bool v) override { s.breakStone = v; }
    bool getThroughStone() const override { return s.throughStone; }
    void setThroughStone(bool v) override { s.throughStone = v; }
    bool getNoSpring() const override { return s.noSpring; }
    void setNoSpring(bool v) override { s.noSpring = v; }
    bool getBlackHole() const override { return s.blackHole; }
    void setBlackHole(bool v) override { s.blackHole = v; }
    bool getAvoidBombDamage() const override { return s.avoidBomb; }
    void setAvoidBombDamage(bool v) override { s.avoidBomb = v; }
    bool getAvoidGroundDamage() const override { return s.avoidGround; }
    void setAvoidGroundDamage(bool v) override { s.avoidGround = v; }
    bool getAvoidNpcDamage() const override { return s.avoidNpc; }
    void setAvoidNpcDamage(bool v) override { s.avoidNpc = v; }
    bool getRDoubleCoin() const override { return s.rDoubleCoin; }
    void setRDoubleCoin(bool v) override { s.rDoubleCoin = v; }
    int getHp() const override { return s.hp; }
    void setHp(int v) override { s.hp = v; }
    int getEatHpRecoverAll() const override { return s.eatHpRecoverAll; }
    void setEatHpRecoverAll(int v) override { s.eatHpRecoverAll = v; }
    bool getShadowKick() const override { return s.shadowKick; }
    void setShadowKick(bool v) override { s.shadowKick = v; }
    bool getUpperFist() const override { return s.upperFist; }
    void setUpperFist(bool v) override { s.upperFist = v; }
    bool getSlash() const override { return s.slash; }
    void setSlash(bool v) override { s.slash = v; }
    bool getGoldFinger() const override { return s.goldFinger; }
    void setGoldFinger(bool v) override { s.goldFinger = v; }
    bool getVampire() const override { return s.vampire; }
    void setVampire(bool v) override { s.vampire = v; }
    bool getMiner() const override { return s.miner; }
    void setMiner(bool v) override { s.miner = v; }
    bool getSpliter() const override { return s.spliter; }
    void setSpliter(bool v) override { s.spliter = v; }
    bool getYukihime() const override { return s.yukihime; }
    void setYukihime(bool v) override { s.yukihime = v; }
    bool getDoubleCrystal() const override { return s.doubleCrystal; }
    void setDoubleCrystal(bool v) override { s.doubleCrystal = v; }
    void setBodyScale(float v) override { s.bodyScale = v; }
    int getMaxHp() const override { return s.maxHp; }
    void plusMaxHpBy(int n) override {
        s.maxHp += n;
        s.hp += n;
    }
    void reduceMaxHpBy(int n) override {
        s.maxHp -= n;
        s.hp -= n;
    }
    void showRecovery() override { ++s.recoveries; }
};

// A fresh GlobalData over a fresh store.
class ProgressGlobalTest : public ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        GlobalData::purgeGlobalData();
        g = GlobalData::shareGlobalData();
    }
    void TearDown() override {
        GlobalData::purgeGlobalData();
        ProgressStoreTest::TearDown();
    }
    GlobalData* g = nullptr;
};
