#include "../scenes/rogue/RogueSceneFixture.h"

#include "driver/Bot.h"
#include "play/NpcPool.h"

namespace {

class BotMonstersTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        game->setMonsterDrops(false);
    }
};

// A monster on the bird's row, at a distance ahead of it (or behind), running toward or away.
struct Encounter {
    const char* name;
    size_t slot;
    float dx;
    float direction;
    float speed;
    bool jumps;
    bool struck; // the monster is hurt or beaten
};

// The bird runs right along a full row with nothing higher in reach, so only a monster makes the bot
// jump: over one that hits back (slot 0, armed), onto one that does not (slots 2 and 4, calm).
TEST_F(BotMonstersTest, TheBotJumpsOverAMonsterThatHitsBackAndOntoOneThatDoesNot) {
    const Encounter cases[] = {
        {"an armed one running at the bird", 0, 150, -1, 2.5f, true, false},
        {"an armed one standing in the way", 0, 110, 1, 0, true, false},
        {"an armed one running away ahead", 0, 200, 1, 5, false, false},
        {"an armed one behind, running away", 0, -150, -1, 2.5f, false, false},
        {"a calm one standing where a jump comes down", 2, 110, 1, 0, true, true},
        {"a calm one running at the bird: the bird runs into it", 4, 150, -1, 5, false, true},
    };
    playIntro();
    int level = 3;
    for (const Encounter& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Stair*> row = layRow(level += 3, "00-0n0n0n0");
        game->start();
        NpcPool& pool = game->npcPool();
        pool.activate(c.slot, {0, 0});
        Bird* m = pool.bird(c.slot);
        m->setSwitcher(false);
        m->setMaxHp(3, true);
        putOn(row[0], 120);
        bird->setDirectionX(1);
        bird->setMaxHp(3, true);
        m->setPosition(120 + c.dx, bird->getPositionY());
        m->setFlying(false);
        m->setCurrentStair(row[0]);
        m->setDirectionX(c.direction);
        m->setRunVX(c.speed);
        m->setRunSpeed(0);
        const int jumps = bird->getJumpCount();

        Bot bot;
        for (uint64_t frame = 1; frame <= 40 && bird->getJumpCount() == jumps && m->getHp() == 3; ++frame) {
            bot.beforeStep(frame);
            step();
        }
        EXPECT_EQ(bird->getJumpCount() > jumps, c.jumps);
        for (uint64_t frame = 41; frame <= 90; ++frame) {
            bot.beforeStep(frame);
            step();
        }
        EXPECT_EQ(bird->getHp(), 3) << "never hit back";
        EXPECT_EQ(m->getHp() < 3 || !m->getNpcActived(), c.struck);
        pool.park(m);
    }
}

} // namespace
