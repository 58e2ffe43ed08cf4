#pragma once

#include "core/RogueItemType.h"
#include "engine/Ref.h"

#include <span>
#include <string>
#include <vector>

class Bird;

// One rogue item: an ability or boost that a rogue run hands the bird. The registry owns every
// item; `Depends` and `Overwrites` point at other items of the same registry (not owned).
class RougeItemDto : public eng::Ref {
public:
    static constexpr size_t kDescCapacity = 256;
    static constexpr int kNoLimit = 2147483647;

    static RougeItemDto* create();
    bool init() { return true; }

    RogueItemType getRid() const { return rid_; }
    void setRid(RogueItemType v) { rid_ = v; }
    const char* getDesc() const { return desc_; }
    // Copies at most kDescCapacity - 1 bytes.
    void setDesc(const std::string& desc);
    int getPrice() const { return price_; }
    void setPrice(int v) { price_ = v; }
    // A price given by the rogue item file: above 0 it is a permanent ability at that price (the
    // fraction dropped), otherwise a free one-round item.
    void setPriceFromFile(double price);
    // Kind: RogueItem::KindPermanent, KindOneRound, KindInstant, KindFullRecovery or KindEmpty.
    int getType() const { return type_; }
    void setType(int v) { type_ = v; }
    int getMaxToken() const { return maxToken_; }
    void setMaxToken(int v) { maxToken_ = v; }
    int getCurToken() const { return curToken_; }
    void setCurToken(int v) { curToken_ = v; }
    bool getActived() const { return actived_; }
    void setActived(bool v) { actived_ = v; }
    bool getHasDefault() const { return hasDefault_; }
    void setHasDefault(bool v) { hasDefault_ = v; }
    bool getBossBlock() const { return bossBlock_; }
    void setBossBlock(bool v) { bossBlock_ = v; }

    const std::vector<RougeItemDto*>& getDepends() const { return depends_; }
    void addDepend(RougeItemDto* item) { depends_.push_back(item); }
    const std::vector<RougeItemDto*>& getOverwrites() const { return overwrites_; }
    void addOverwrite(RougeItemDto* item) { overwrites_.push_back(item); }

    // Puts the item on the bird. Returns the coins the caller adds (100 for the hundred-coin
    // pickup), -1 for every other item. `quiet` is accepted for the callers' symmetry; it changes
    // nothing here.
    int flushBird(Bird* bird, bool quiet);
    // Takes a permanent ability away again.
    void reverseBird(Bird* bird);

    // The offer rule of the shops: may this item be offered to a bird that holds
    // `heldByType[t]` items of each type t (types past the end count as not held)? Only with fewer
    // than MaxToken of it, every item of Depends and none of Overwrites.
    bool canOffer(std::span<const int> heldByType) const;

private:
    RogueItemType rid_ = RogueItem::None;
    char desc_[kDescCapacity] = {};
    int price_ = 0;
    int type_ = 0;
    int maxToken_ = 0;
    int curToken_ = 0;
    std::vector<RougeItemDto*> depends_;
    std::vector<RougeItemDto*> overwrites_;
    bool actived_ = true;
    bool hasDefault_ = false;
    bool bossBlock_ = false;
};
