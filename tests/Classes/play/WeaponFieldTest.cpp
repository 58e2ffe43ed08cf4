#include "PlayWorldTestSupport.h"

#include "actors/Weapon.h"
#include "actors/WeaponTags.h"
#include "play/HazardField.h"
#include "play/WeaponField.h"

namespace {

class WeaponFieldTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        weapons.setLayer(world);
        hazards.setLayer(world);
    }
    void TearDown() override {
        weapons.clear();
        hazards.clear();
        PlayWorldTest::TearDown();
    }

    Weapon* weaponAt(int tag, eng::Vec2 at) {
        Weapon* w = Weapon::create();
        w->setTag(tag);
        w->setPosition(at);
        weapons.add(w);
        return w;
    }

    // Frames of the weapons' step, as a scene runs it.
    void tick(int frames, const WeaponField::Frame& frame = {}) {
        for (int i = 0; i < frames; ++i) {
            step();
            weapons.tick(field, hazards, frame);
        }
    }

    WeaponField weapons;
    HazardField hazards;
};

// A bomb put just above its stair falls onto it and starts its five seconds; in the monkey's last
// phase it gets eighteen.
TEST_F(WeaponFieldTest, ABombFallsOntoItsStairAndCountsDownThere) {
    for (bool longFuse : {false, true}) {
        Stair* stair = addStair(1, 3, STAIR_NORMAL);
        Weapon* bomb = weaponAt(WEAPON_BOMB, {stair->getPositionX(), stair->getPositionY() + 50});
        WeaponField::Frame frame;
        frame.longFuse = longFuse;
        tick(2, frame);
        EXPECT_FLOAT_EQ(bomb->getPositionY(), stair->getPositionY() + bomb->getHeight() / 2);
        EXPECT_TRUE(bomb->getActived());
        EXPECT_FALSE(bomb->getDroping());
        EXPECT_EQ(bomb->getBlowUpCountDown(), longFuse ? 18 : 5);
        EXPECT_EQ(bomb->getStairs(), field.getList());
        weapons.clear();
        field.clear();
    }
}

TEST_F(WeaponFieldTest, AThrownBombThatIsLiveGoesOffWhenItSettles) {
    Stair* stair = addStair(1, 3, STAIR_NORMAL);
    Weapon* bomb = weaponAt(WEAPON_BOSS_BOMB, {stair->getPositionX(), stair->getPositionY() + 50});
    bomb->setActived(true);
    tick(2);
    EXPECT_TRUE(bomb->getBlowing());
    tick(20);
    EXPECT_TRUE(weapons.getWeapons()->empty());
}

// Weapons that fall below the death line leave play, except the props of the stage bosses; the
// sweeping prop blows away the clouds it covers once it is scaled up, the burning one all but
// stones, and neither of them ever lands.
TEST_F(WeaponFieldTest, WeaponsLeaveBelowTheLineAndPropsBlowTheCloudsAway) {
    Weapon* low = weaponAt(WEAPON_BANANA, {100, -100});
    Weapon* stays = weaponAt(WEAPON_PROP, {200, -100});
    tick(1);
    EXPECT_FALSE(weapons.getWeapons()->contains(low));
    EXPECT_EQ(low->getParent(), nullptr);
    EXPECT_TRUE(weapons.getWeapons()->contains(stays));

    struct Case {
        int tag;
        float scale;
        int state;
        bool blown;
    };
    for (const Case& c :
         {Case{WEAPON_SWEEP, 1.2f, STAIR_NORMAL, true}, Case{WEAPON_SWEEP, 1.0f, STAIR_NORMAL, false},
          Case{WEAPON_BURNING, 1.0f, STAIR_NORMAL, true}, Case{WEAPON_BURNING, 1.0f, STAIR_STONE, false}}) {
        Stair* stair = addStair(2, 4, c.state);
        Weapon* prop = weaponAt(c.tag, stair->getPosition());
        prop->setScale(c.scale);
        tick(1);
        EXPECT_EQ(stair->getState() == STAIR_EMPTY, c.blown) << "tag " << c.tag << " scale " << c.scale;
        EXPECT_FALSE(prop->getActived());
        weapons.getWeapons()->remove(prop);
        prop->removeFromParent();
        field.clear();
    }
}

TEST_F(WeaponFieldTest, ReleasedWeaponsSinkAwayAndTheirStairsForgetThem) {
    Stair* stair = addStair(0, 0, STAIR_NORMAL);
    eng::RefPtr<Weapon> banana = weaponAt(WEAPON_BANANA, {stair->getPositionX(), stair->getPositionY() + 30});
    stair->setWWeapon(banana.get());
    Weapon* high = weaponAt(WEAPON_BANANA, {300, 2000});
    weapons.release(1000, field);
    EXPECT_EQ(stair->getWWeapon(), nullptr);
    EXPECT_FALSE(weapons.getWeapons()->contains(banana.get()));
    EXPECT_TRUE(weapons.getWeapons()->contains(high));
    step(40);
    EXPECT_EQ(banana->getParent(), nullptr);
}

} // namespace
