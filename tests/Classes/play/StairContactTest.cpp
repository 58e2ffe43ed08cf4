#include "PlayWorldTestSupport.h"

#include "actors/Fan.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <memory>
#include <string>

namespace {

// The modes' own stair rules, and whether the bird is the player whose contacts count.
struct Mode {
    const char* name;
    StairContact::Rules rules;
    bool player;
};

const Mode& rogue() {
    static const Mode mode{"rogue", GameScene::contactRules(), true};
    return mode;
}
const Mode& versus() {
    static const Mode mode{"versus", GameSceneTreasure::contactRules(), false};
    return mode;
}

class StairContactTest : public PlayWorldTest {
protected:
    // A contact of the mode, with the bird as its player when the mode has one.
    StairContact& contactFor(const Mode& mode, Bird* bird) {
        contact_ = std::make_unique<StairContact>(field, mode.rules, &heard);
        contact_->setPlayer(mode.player ? bird : nullptr);
        return *contact_;
    }

    Heard heard;

private:
    std::unique_ptr<StairContact> contact_;
};

struct LandingCase {
    const char* kind;
    int state;
    bool magma;
    bool fan;      // the cloud carries an upward fan
    bool openGate; // a gate standing open
    bool lands;
    bool springs;
    bool melts;
    bool shakes;     // in rogue play; versus stones shake too
    bool remembered; // becomes the bird's last plain cloud or stone
};

// Every kind of stair under a falling bird, in each mode, through the one landing step.
TEST_F(StairContactTest, AFallingBirdLandsByTheKindOfStairInEveryMode) {
    const LandingCase cases[] = {
        {"plain cloud", STAIR_NORMAL, false, false, false, true, false, false, true, true},
        {"spring", STAIR_SPRING, false, false, false, true, true, false, false, false},
        {"melting cloud", STAIR_DISAPPEAR, false, false, false, true, false, true, false, false},
        {"stone", STAIR_STONE, false, false, false, true, false, false, false, true},
        {"magma stone", STAIR_STONE, true, false, false, true, false, false, false, true},
        {"moving cloud", STAIR_MOVE_TURN, false, false, false, true, false, false, true, false},
        {"closed gate (no cloud picture)", STAIR_STICK, false, false, false, true, false, false, false,
         false},
        {"open gate", STAIR_STICK, false, false, true, false, false, false, false, false},
        {"cloud with a fan", STAIR_NORMAL, false, true, false, false, false, false, false, false},
        {"no cloud", STAIR_EMPTY, false, false, false, false, false, false, false, false},
    };
    int level = 1;
    for (const Mode* mode : {&rogue(), &versus()}) {
        for (const LandingCase& c : cases) {
            SCOPED_TRACE(std::string(mode->name) + ": " + c.kind);
            Bird* bird = addBird();
            StairContact& contact = contactFor(*mode, bird);
            Stair* stair = addStair(1, level += 3, c.state, c.magma);
            if (c.fan) {
                Fan* fan = Fan::create();
                fan->setDirection(FAN_UP);
                stair->addChild(fan);
                stair->setFFan(fan);
            }
            if (c.openGate) {
                stair->setStickOpen(true);
            }
            heard = Heard();
            const int hp = bird->getHp();
            putInAir(bird, stair->getPositionX(), standY(bird, stair) + 3, -1, 2);
            contact.check(bird);
            ASSERT_EQ(bird->getCurrentStair() == stair, c.lands);
            EXPECT_EQ(bird->getHp(), hp);
            if (!c.lands) {
                EXPECT_TRUE(bird->getFlying());
                EXPECT_TRUE(heard.landedOn.empty());
                continue;
            }
            EXPECT_FALSE(bird->getFlying());
            EXPECT_FLOAT_EQ(bird->getPositionY(), standY(bird, stair));
            EXPECT_EQ(heard.landedOn, std::vector<Stair*>{stair}) << "the mode hears every landing";
            EXPECT_EQ(bird->getSpring(), c.springs);
            EXPECT_EQ(stair->isBusy(), c.melts);
            EXPECT_EQ(bird->getLastNormalStair() == stair, c.remembered);
            const bool stone = c.state == STAIR_STONE;
            EXPECT_EQ(stair->isShaking(), c.shakes || (stone && mode == &versus()))
                << "rogue stones stand firm, versus stones shake like clouds";
            EXPECT_EQ(heard.burns, c.magma && mode->player ? 1 : 0) << "magma burns the player alone";
            bird->stopAllActions();
        }
    }
}

struct BumpCase {
    const char* what;
    const Mode* mode;
    int state;
    bool trap;
    bool throughStone;
    bool cool;
    bool stopped; // the rise ends under the stair
    float push;   // how far the bump moved the bird along its direction
    int cracks;   // the stone's hit count afterwards
    bool opens;
};

// A rising bird against the stair above it: stones stop it and, for the player, crack; gates open.
TEST_F(StairContactTest, ARisingBirdBumpsItsHeadByModeAndAbility) {
    const BumpCase cases[] = {
        {"rogue stone", &rogue(), STAIR_STONE, false, false, false, true, 15, 1, false},
        {"versus stone", &versus(), STAIR_STONE, false, false, false, true, -15, 0, false},
        {"closed trap gate", &rogue(), STAIR_STICK, true, false, false, true, 15, 0, false},
        {"closed gate", &rogue(), STAIR_STICK, false, false, false, true, 0, 0, true},
        {"stone, cool jump", &rogue(), STAIR_STONE, false, false, true, false, 0, 0, false},
        {"stone, through stone", &rogue(), STAIR_STONE, false, true, false, false, 0, 0, false},
        {"plain cloud", &rogue(), STAIR_NORMAL, false, false, false, false, 0, 0, false},
    };
    int level = 1;
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bird* bird = addBird();
        StairContact& contact = contactFor(*c.mode, bird);
        Stair* stair = addStair(2, level += 3, c.state);
        stair->setStickTrap(c.trap);
        bird->setThroughStone(c.throughStone);
        const float x = stair->getPositionX();
        putInAir(bird, x, stair->getPositionY() - bird->getHeight() / 2 - 2, 1, 6);
        bird->setDirectionX(1);
        if (c.cool) {
            bird->birdCoolJump(false);
            bird->setPosition(x, stair->getPositionY() - bird->getHeight() / 2 - 2);
        }
        contact.check(bird);
        EXPECT_EQ(bird->getDirectionY() == -1, c.stopped);
        if (c.stopped) {
            EXPECT_FLOAT_EQ(bird->getFlyVY(), 0);
            EXPECT_FLOAT_EQ(bird->getPositionY(),
                            stair->getPositionY() - bird->getHeight() / 2 - stair->getHeight() / 2);
        }
        EXPECT_FLOAT_EQ(bird->getPositionX(), x + c.push);
        EXPECT_EQ(stair->getHitCount(), c.cracks);
        step(10); // a gate swings open
        EXPECT_EQ(stair->getStickOpen(), c.opens);
        EXPECT_EQ(heard.broken, c.throughStone ? 1 : 0) << "a bird going through stones breaks them";
        heard = Heard();
    }
}

// On its stair: a bird that walks off the end goes on to the next stair of the row or falls, and a
// stair that empties, opens or drops a trap under it lets it fall.
TEST_F(StairContactTest, AStandingBirdKeepsItsRowOrFalls) {
    struct Case {
        const char* what;
        int nextState; // the stair to the right in the same row
        int nextLevel; // its row
        bool trap;     // the bird stands on a trap gate
        bool keeps;    // the bird stands on the next stair afterwards
    };
    const Case cases[] = {
        {"walks onto the next cloud of the row", STAIR_NORMAL, 0, false, true},
        {"the next stair is another row's", STAIR_NORMAL, 1, false, false},
        {"the next stair is empty", STAIR_EMPTY, 0, false, false},
        {"a trap gate drops it", STAIR_NORMAL, 0, true, false},
    };
    Mode standing = rogue();
    standing.rules.firstTestLaunches = false;
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bird* bird = addBird();
        StairContact& contact = contactFor(standing, bird);
        level += 4;
        Stair* from = addStair(1, level, c.trap ? STAIR_STICK : STAIR_NORMAL);
        from->setStickTrap(c.trap);
        Stair* next = addStair(2, level + c.nextLevel, c.nextState);
        bird->setCurrentStair(from);
        bird->setFlying(false);
        bird->setDirectionX(1);
        bird->setDirectionY(-1);
        const float offEnd = c.trap ? 0 : from->getWidth() / 2 + bird->getWidth() / 2 + 1;
        bird->setPosition(from->getPositionX() + offEnd, standY(bird, from));
        contact.check(bird);
        if (c.keeps) {
            EXPECT_EQ(bird->getCurrentStair(), next);
            EXPECT_EQ(bird->getLastStair(), from);
            EXPECT_FALSE(bird->getFlying());
        } else {
            EXPECT_EQ(bird->getCurrentStair(), nullptr);
            EXPECT_EQ(bird->getLastStair(), from);
            EXPECT_TRUE(bird->getFlying());
            EXPECT_TRUE(bird->getSecJump()) << "falling off leaves no double jump";
        }
    }
}

TEST_F(StairContactTest, TheFirstTestOfARogueSceneSetsItsBirdFlyingOnce) {
    Bird* bird = addBird();
    StairContact& contact = contactFor(rogue(), bird);
    Stair* stair = addStair(1, 2, STAIR_NORMAL);
    bird->setCurrentStair(stair);
    bird->setFlying(false);
    bird->setPosition(stair->getPositionX(), standY(bird, stair));
    contact.check(bird);
    EXPECT_TRUE(bird->getFlying());
    bird->setFlying(false);
    contact.check(bird);
    EXPECT_FALSE(bird->getFlying());
}

// Versus, while the rows change places: only the bottom row holds a falling bird.
TEST_F(StairContactTest, WhileARowIsSetOnlyThatRowHoldsAFallingBird) {
    Bird* bird = addBird();
    StairContact& contact = contactFor(versus(), bird);
    Stair* bottom = addStair(0, 1, STAIR_NORMAL);
    Stair* high = addStair(1, 6, STAIR_NORMAL);
    contact.setOnlyLevel(1);
    putInAir(bird, high->getPositionX(), standY(bird, high) + 1, -1, 2);
    contact.check(bird);
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    putInAir(bird, bottom->getPositionX(), standY(bird, bottom) + 1, -1, 2);
    contact.check(bird);
    EXPECT_EQ(bird->getCurrentStair(), bottom);
    contact.setOnlyLevel(StairContact::kAnyLevel);
    putInAir(bird, high->getPositionX(), standY(bird, high) + 1, -1, 2);
    contact.check(bird);
    EXPECT_EQ(bird->getCurrentStair(), high);
}

} // namespace
