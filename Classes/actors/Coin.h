#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

#include <string>

class Stair;

// What a coin is; any value not listed is drawn as a drop.
enum CoinsType {
    DROP = 0,
    FAT_BEAN = 4,
    SLIM_BEAN = 5,
    JUMP_BEAN = 6,
    CRYSTAL = 8,
    ROGUE_ITEM = 9,
    GIFT_BOX = 10,
    HUGE_CRYSTAL = 11,
    BIG_CRYSTAL = 12,
    GOLD = 777,
    GAME_WIN = 886,
    BUSINESSMAN = 887,
    STAGE_WIN = 888,
    TV = 889,
};

// Anything the bird eats by touching it: coins, beans, crystals, goods for sale, gift boxes and the
// markers (stage goal, shop keeper, game win, television). Every look sits at the hidden base
// sprite, whose size is the coin's content size. The scene decides what eating one does; the coin
// shows it and, when it revives, comes back at its home position after `revival` x 0.5 s.
class Coin : public eng::Sprite, public LinkTarget {
public:
    static constexpr int kRevivals = 9;
    static constexpr int kEatEffectTag = 999;
    static constexpr size_t kDescCapacity = 256;

    static Coin* create();
    bool init() override;
    ~Coin() override;

    ACTOR_PROPERTY(CoinsType, coinType, CoinType, DROP)
    ACTOR_PROPERTY(float, PX, PX, 0)
    ACTOR_PROPERTY(float, PY, PY, 0)
    ACTOR_PROPERTY(int, IX, IX, 0)
    ACTOR_PROPERTY(int, IY, IY, 0)
    // 0: eaten once; n > 0: comes back after n x 0.5 s.
    ACTOR_PROPERTY(int, revival, Revival, 0)
    ACTOR_PROPERTY(bool, eatAble, EatAble, true)
    ACTOR_PROPERTY(int, value, Value, 1)
    // The rogue item's id, or the bird layout id of a gift box.
    ACTOR_PROPERTY(int, rogueID, RogueID, 0)
    ACTOR_PROPERTY(int, roguePrice, RoguePrice, 0)
    ACTOR_PROPERTY(int, rogueDisplay, RogueDisplay, 1)
    ACTOR_PROPERTY(int, rogueReget, RogueReget, 0)

public:
    // The item record this coin counts for, and the rogue item it sells (held).
    virtual eng::Ref* getItem_Dto() const { return item_.get(); }
    virtual void setItem_Dto(eng::Ref* item) { item_ = item; }
    virtual eng::Ref* getRougeItem() const { return rogueItem_.get(); }
    virtual void setRougeItem(eng::Ref* item) { rogueItem_ = item; }
    // The stair the coin stands on (not owned).
    virtual Stair* getSStair() const;
    virtual void setSStair(Stair* stair);

    void setDesc(const char* desc);
    const char* getDesc() const { return desc_; }

    // Sets the kind and builds its look; `id` is the rogue item id or the gift box's bird id.
    void initData(CoinsType type, int id);
    // Draws the coin with a named effect (repeating) in place of its current one.
    void initData(const char* effectName);

    // The coin was eaten; `countItem` raises its item record's eat count.
    void collected(bool countItem);
    void raiseCoinValue(int v);
    // Marks a coin that revives.
    void setRevivalCoinEffect();
    void activeExchange();
    bool canExchange() const;
    // The television's arrow.
    void setArrow(bool on);
    void direct_dispear(float index);
    void destroyAnimations();

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }

    int getRevivalsLeft() const { return revivalsLeft_; }
    const std::string& getLookName() const { return lookName_; }
    eng::Node* getCoinEffect() const { return effect_.get(); }
    eng::Sprite* getPicture() const { return picture_.get(); }
    eng::Node* getExchangeLayer() const { return exchangeLayer_.get(); }
    eng::Sprite* getArrow() const { return arrow_.get(); }

private:
    eng::Vec2 basePosition() const;
    void clearLook();
    void setEffect(const std::string& name, eng::Vec2 offset, float scale);
    void setPicture(const std::string& file, eng::Vec2 offset);
    void revive();
    void destroyNode(eng::RefPtr<eng::Node>& node);

    eng::RefPtr<eng::Sprite> base_;
    eng::RefPtr<eng::Ref> item_;
    eng::RefPtr<eng::Ref> rogueItem_;
    ActorLink<Stair> stair_;
    char desc_[kDescCapacity] = {};
    std::string lookName_;
    bool lookIsEffect_ = false;
    eng::Vec2 effectOffset_;
    float effectScale_ = 1;
    int revivalsLeft_ = kRevivals;

    eng::RefPtr<eng::Node> effect_;
    eng::RefPtr<eng::Sprite> picture_;
    eng::RefPtr<eng::Node> exchangeLayer_;
    eng::RefPtr<eng::Node> exchangeEffect_;
    eng::RefPtr<eng::Node> revivalEffect_;
    eng::RefPtr<eng::Sprite> arrow_;
};
