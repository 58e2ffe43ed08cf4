#pragma once

// The part of a bird that rogue items, ability sets and filtersets read and change: its ability
// flags and bonuses, its hit points and its id. The play scenes hand the player's bird in through
// this view; tests hand in a plain record.
class BirdAbilities {
public:
    virtual ~BirdAbilities() = default;

    virtual int getBid() const = 0;

    virtual bool getCanDoubleJump() const = 0;
    virtual void setCanDoubleJump(bool v) = 0;
    virtual bool getCanTribleJump() const = 0;
    virtual void setCanTribleJump(bool v) = 0;
    // The double jump lasts for the current round of items only.
    virtual bool getOneRoundDj() const = 0;
    virtual void setOneRoundDj(bool v) = 0;
    virtual bool getCanFly() const = 0;
    virtual void setCanFly(bool v) = 0;

    // Speed bonuses: the effective speed is the base speed times (1 + bonus).
    virtual float getRunSpeed() const = 0;
    virtual void setRunSpeed(float v) = 0;
    virtual float getFlySpeed() const = 0;
    virtual void setFlySpeed(float v) = 0;
    virtual float getCoinRate() const = 0;
    virtual void setCoinRate(float v) = 0;
    // Auto scroll change: 0 normal, -0.25 slowed, -0.5 stopped.
    virtual float getScrollSpeed() const = 0;
    virtual void setScrollSpeed(float v) = 0;
    virtual int getAttack() const = 0;
    virtual void setAttack(int v) = 0;

    virtual bool getBreakStone() const = 0;
    virtual void setBreakStone(bool v) = 0;
    virtual bool getThroughStone() const = 0;
    virtual void setThroughStone(bool v) = 0;
    virtual bool getNoSpring() const = 0;
    virtual void setNoSpring(bool v) = 0;

    // One-round effects.
    virtual void setBodyScale(float scale) = 0;
    virtual bool getBlackHole() const = 0;
    virtual void setBlackHole(bool v) = 0;
    virtual bool getAvoidBombDamage() const = 0;
    virtual void setAvoidBombDamage(bool v) = 0;
    virtual bool getAvoidGroundDamage() const = 0;
    virtual void setAvoidGroundDamage(bool v) = 0;
    virtual bool getAvoidNpcDamage() const = 0;
    virtual void setAvoidNpcDamage(bool v) = 0;
    virtual bool getRDoubleCoin() const = 0;
    virtual void setRDoubleCoin(bool v) = 0;

    // Hit points. plusMaxHpBy and reduceMaxHpBy move the hit points along with the maximum.
    virtual int getHp() const = 0;
    virtual void setHp(int v) = 0;
    virtual int getMaxHp() const = 0;
    virtual void plusMaxHpBy(int n) = 0;
    virtual void reduceMaxHpBy(int n) = 0;
    virtual int getEatHpRecoverAll() const = 0;
    virtual void setEatHpRecoverAll(int v) = 0;
    // The sound (when sound is on) and the sparkle of a recovery, on the bird.
    virtual void showRecovery() = 0;

    // Attack styles and other permanent abilities.
    virtual bool getShadowKick() const = 0;
    virtual void setShadowKick(bool v) = 0;
    virtual bool getUpperFist() const = 0;
    virtual void setUpperFist(bool v) = 0;
    virtual bool getSlash() const = 0;
    virtual void setSlash(bool v) = 0;
    virtual bool getGoldFinger() const = 0;
    virtual void setGoldFinger(bool v) = 0;
    virtual bool getVampire() const = 0;
    virtual void setVampire(bool v) = 0;
    virtual bool getMiner() const = 0;
    virtual void setMiner(bool v) = 0;
    virtual bool getSpliter() const = 0;
    virtual void setSpliter(bool v) = 0;
    virtual bool getYukihime() const = 0;
    virtual void setYukihime(bool v) = 0;
    virtual bool getDoubleCrystal() const = 0;
    virtual void setDoubleCrystal(bool v) = 0;
};
