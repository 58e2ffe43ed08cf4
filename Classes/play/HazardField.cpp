/*
 * Keeps the fans, walls, jellies and droppers of a play world in four lists and tests them against
 * birds and stairs. The layer has to be set before actors are added, since adding puts an unplaced
 * actor into it as well as into its list. The tests on a bird change its position, direction or
 * fan state directly, while the ticks let jellies and droppers fall, rest or leave according to
 * the stair beneath them. A broken jelly's item passes on to the coin field as a coin. Stairs
 * share in the state: they link to their jelly and fan, and a vertical fan finds its stair through
 * its parent.
 */
#include "play/HazardField.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "core/MathUtil.h"
#include "data/ItemDto.h"
#include "play/CoinField.h"
#include "play/PlayCamera.h"
#include "play/StairField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Only a bird of normal weight is blown about.
constexpr int kMovedByFans = 1;
// Where downward fans need footing, a stair of this type gives none.
constexpr int kNoFooting = 5;

// Both boxes are taken as centred on their positions, and touching edges count: widths of 40 and
// 60 meet when the centres are 50 apart. The positions are compared as they stand, so both nodes
// must lie in the same coordinate space.
bool overlaps(const eng::Node* a, eng::Size sa, const eng::Node* b, eng::Size sb) {
    return std::fabs(a->getPositionX() - b->getPositionX()) <= (sa.width + sb.width) / 2 &&
           std::fabs(a->getPositionY() - b->getPositionY()) <= (sa.height + sb.height) / 2;
}

// Height of the fan's picture, or of the node itself while it has no picture.
float pictureHeight(const Fan* fan) {
    return fan->getImg() ? fan->getImg()->getContentSize().height : fan->getContentSize().height;
}

// The actors of a list for which `which` holds and that stand strictly below y leave it and sink
// away one after another.
template <class T, class Which> void sinkBelow(ActorList<T>& list, float y, Which which) {
    // Counts just the actors that really go, so their numbers run 0, 1, 2 without gaps, however
    // many others stand between them in the list.
    int n = 0;
    for (auto& actor : list.snapshot()) {
        if (which(*actor) && actor->getPositionY() < y) {
            list.remove(actor.get());
            actor->direct_dispear(float(n++));
        }
    }
}

// Detaches the actors one by one but empties the list in a single step afterwards, so nothing is
// removed from it during the walk.
template <class T> void leaveAll(ActorList<T>& list) {
    for (auto& actor : list.snapshot()) {
        actor->removeFromParent();
    }
    list.clear();
}

// Direction and facing are changed together, so that the bird doesn't move one way while looking
// the other; the hit reaction follows once both are set.
void turn(Bird* bird, int direction) {
    bird->setDirectionX(float(direction));
    if (direction > 0) {
        bird->faceRight();
    } else {
        bird->faceLeft();
    }
    bird->hit();
}

} // namespace

HazardField::HazardField() : HazardField(Rules()) {}

HazardField::HazardField(const Rules& rules)
    : rules_(rules), fans_(ActorList<Fan>::create()), walls_(ActorList<Wall>::create()),
      jellys_(ActorList<Jelly>::create()), drops_(ActorList<Dropper>::create()) {}

// A fan that already has a parent keeps it. A vertical fan sits on its stair, and blow() reads
// that stair from the parent; moved into the layer, such a fan would be skipped there.
void HazardField::add(Fan* fan) {
    if (!fan->getParent()) {
        layer_->addChild(fan);
    }
    fans_->add(fan);
}

// There is no parent test here, unlike for fans and droppers: the wall is expected to arrive
// unplaced.
void HazardField::add(Wall* wall) {
    layer_->addChild(wall);
    walls_->add(wall);
}

void HazardField::add(Jelly* jelly) {
    layer_->addChild(jelly);
    jellys_->add(jelly);
}

void HazardField::add(Dropper* dropper) {
    if (!dropper->getParent()) {
        layer_->addChild(dropper);
    }
    drops_->add(dropper);
}

void HazardField::remove(Fan* fan) {
    // The list and the parent may be the fan's last owners. The extra reference keeps it alive
    // between the two removals.
    eng::RefPtr<Fan> held = fan;
    fans_->remove(fan);
    fan->removeFromParent();
}

Jelly* HazardField::standJelly(Stair* stair, eng::Ref* accessory) {
    Jelly* jelly = Jelly::create();
    // The jelly's centre goes half its own height above the stair's position: on a stair at 400, a
    // jelly 60 tall stands at 430.
    jelly->setPosition(stair->getPositionX(), stair->getPositionY() + jelly->getContentSize().height / 2);
    jelly->pinPosition();
    // The jelly is handed the field's own wall list, not a copy made for it.
    jelly->setWalls(walls_.get());
    stair->setJJelly(jelly);
    if (accessory) {
        jelly->setAccessory(accessory);
    }
    add(jelly);
    return jelly;
}

// True for every bird while the footing rule is off. With the rule on, a bird without a current
// stair, or on one of type 5, has no footing.
bool HazardField::footingFor(const Bird* bird) const {
    const Stair* under = bird->getCurrentStair();
    return !rules_.downFansNeedFooting || (under && under->getStairType() != kNoFooting);
}

// Goes through all fans first, noting whether a vertical and a side fan reach the bird, and only
// then ends the fan states that no longer apply. Ending them inside the loop would let one distant
// fan cancel the effect of another that does reach the bird. A paused bird is left exactly as it
// is.
void HazardField::blow(Bird* bird) const {
    if (!bird || bird->getPaused()) {
        return;
    }
    const bool movable = bird->getFatLevel() == kMovedByFans;
    const eng::Vec2 b = bird->getPosition();
    bool inVertical = false;
    bool inHorizontal = false;
    for (auto& held : fans_->snapshot()) {
        Fan* fan = held.get();
        const FanDirection direction = fan->getDirection();
        if (direction == FAN_UP || direction == FAN_DOWN) {
            // A vertical fan stands on its stair and blows over the stair's width.
            const auto* stair = dynamic_cast<const Stair*>(fan->getParent());
            // The stair's whole width counts, edges included: a stair at x 300 and 100 wide covers
            // 250 to 350.
            if (!stair || std::fabs(stair->getPositionX() - b.x) > stair->getWidth() / 2) {
                continue;
            }
            const float dy = b.y - stair->getPositionY();
            // The bird must be strictly above an upward fan's stair or strictly below a downward
            // one's, and nearer than the range. With a range of 300, a height difference of 299 is
            // inside, while 0 and 300 are not.
            const bool inside = direction == FAN_UP ? dy > 0 && dy < fan->getFanRangeY()
                                                    : dy < 0 && -dy < fan->getFanRangeY() && footingFor(bird);
            if (!inside) {
                continue;
            }
            // Noted for a bird of any weight, so one too heavy or too light to be moved still
            // counts as inside and keeps its fan state.
            inVertical = true;
            if (movable) {
                if (direction == FAN_UP) {
                    bird->fanJump(1.0f);
                } else {
                    bird->fanDrop(false);
                }
            }
            continue;
        }
        // The bird's centre must lie within the height of the fan's picture: a picture 80 tall
        // reaches 40 up and 40 down.
        if (std::fabs(fan->getPositionY() - b.y) > pictureHeight(fan) / 2) {
            continue;
        }
        const float dx = b.x - fan->getPositionX();
        // Only the side the fan blows towards counts. A fan blowing right at x 100 with a range of
        // 200 reaches birds strictly between 100 and 300.
        const bool inside =
            direction == FAN_RIGHT ? dx > 0 && dx < fan->getFanRangeX() : dx < 0 && -dx < fan->getFanRangeX();
        if (!inside) {
            continue;
        }
        inHorizontal = true;
        if (movable) {
            bird->inVFan(direction == FAN_RIGHT ? 1.0f : -1.0f);
        }
    }
    if (!inVertical) {
        // Leaving state 1 also turns the bird downwards and gives it back its AY0; state 2 needs
        // nothing but the mark cleared. Any other value stays.
        if (bird->getFanned() == 1) {
            bird->setFanned(0);
            bird->setDirectionY(-1);
            bird->setAY(bird->getAY0());
        } else if (bird->getFanned() == 2) {
            bird->setFanned(0);
        }
    }
    if (!inHorizontal) {
        // Runs on each call in which no side fan reaches the bird, whether or not one did before.
        bird->outVFan();
    }
}

// Walls come first, then the bars of open gates. A bird turned by a wall meets the gates with its
// new position and direction.
void HazardField::bounceOffWalls(Bird* bird, const StairField& stairs) const {
    if (!bird) {
        return;
    }
    const float bw = bird->getWidth();
    const float bh = bird->getHeight();
    for (auto& held : walls_->snapshot()) {
        Wall* wall = held.get();
        if (wall->getHide()) {
            continue;
        }
        const eng::Size ws = wall->getContentSize();
        if (std::fabs(bird->getPositionY() - wall->getPositionY()) >= bh / 2 + ws.height / 2) {
            continue;
        }
        // How far ahead of the bird's centre the wall's centre line stops it.
        const float reach = rules_.wallsStopAtEdges ? ws.width / 2 + bw / 2 : bw / 2;
        // Read afresh for each wall, because an earlier wall in the same pass may have moved the
        // bird.
        const float x = bird->getPositionX();
        const float wx = wall->getPositionX();
        // With a bird 60 wide and a wall 20 wide, reach is 30, or 40 when walls stop at edges. A
        // bird at 100 moving left meets a wall at 75 under either rule and is put at 75 + 10 + 30
        // = 115, where the edges just touch. A wall behind the bird is ignored, so it can walk
        // away freely.
        if (bird->getDirectionX() < 0 && x - reach < wx && wx < x) {
            bird->setPositionX(wx + ws.width / 2 + bw / 2);
            turn(bird, 1);
            // The wall is told the bird's new direction, not the one it came from.
            wall->hitted(1);
        } else if (bird->getDirectionX() > 0 && x < wx && wx < x + reach) {
            bird->setPositionX(wx - ws.width / 2 - bw / 2);
            turn(bird, -1);
            wall->hitted(-1);
        }
    }
    for (auto& stair : stairs) {
        // Closed gates and gates still rotating have no upright bar to run into.
        if (stair->getState() != STAIR_STICK || !stair->getStickOpen() || stair->getStickRotating()) {
            continue;
        }
        const eng::Vec2 p = stair->getWallPointPosOfNode(stairs.getLayer());
        // The open bar stands upright: the gate's wall marker has its size.
        const eng::Size bar = stair->getWall() ? stair->getWall()->getContentSize() : eng::Size(12, 80);
        if (std::fabs(bird->getPositionY() - p.y) >= bh / 2 + bar.height / 2) {
            continue;
        }
        // Distance to the bar measured along the bird's direction, negative when the bar lies
        // behind. A bird 60 wide is stopped within 6 units: at 200 moving left, with the bar at
        // 196, ahead is 4 and it turns.
        const float ahead = (p.x - bird->getPositionX()) * bird->getDirectionX();
        if (ahead < 0 || ahead > bw / 10) {
            continue;
        }
        const int turned = bird->getDirectionX() > 0 ? -1 : 1;
        // Puts the bird edge to edge with the bar on the side it now heads for: a bar at 196 and
        // 12 wide sends a bird 60 wide to 196 + 6 + 30 = 232.
        bird->setPositionX(p.x + float(turned) * (bar.width / 2 + bw / 2));
        turn(bird, turned);
        // A trap gate closes against its stick direction, other gates along it. With stick
        // direction 1, a trap shuts on a bird turned left, an ordinary gate on one turned right.
        const int closing = stair->getStickTrap() ? -stair->getStickDirection() : stair->getStickDirection();
        if (turned == closing) {
            stair->stickClose();
        }
    }
}

void HazardField::bounceOffJellies(Bird* bird) const {
    if (!bird) {
        return;
    }
    const float bw = bird->getWidth();
    for (auto& held : jellys_->snapshot()) {
        Jelly* jelly = held.get();
        if (jelly->getHide() || std::fabs(jelly->getPositionY() - bird->getPositionY()) >=
                                    bird->getHeight() / 2 + jelly->getHeight() / 2) {
            continue;
        }
        const float x = bird->getPositionX();
        const float jx = jelly->getPositionX();
        // The jelly's centre must have come within the bird's front half. A bird 60 wide at 100
        // moving right hits a jelly at 125, since 130 is past it; with a jelly 50 wide it is set
        // back to 125 - 25 - 30 = 70.
        if (bird->getDirectionX() > 0 && jx > x && x + bw / 2 > jx) {
            bird->setPositionX(jx - jelly->getWidth() / 2 - bw / 2);
            turn(bird, -1);
            jelly->hitted(-1);
        } else if (bird->getDirectionX() < 0 && jx < x && x - bw / 2 < jx) {
            bird->setPositionX(jx + jelly->getWidth() / 2 + bw / 2);
            turn(bird, 1);
            jelly->hitted(1);
        }
    }
}

// A jelly breaks on its stair: what it wore becomes a coin there.
void HazardField::breakJelly(Jelly* jelly, Stair* stair, CoinField& coins) {
    // A jelly wearing nothing, or something other than an item record, breaks without leaving a
    // coin.
    if (auto* item = dynamic_cast<ItemDto*>(jelly->getAccessory())) {
        Coin* coin = Coin::create();
        const char* id = item->getItemId();
        if (std::strcmp(id, "coin_type_star") == 0) {
            coin->initData("gold01");
            coin->setCoinType(DROP);
        } else {
            coin->initData(item->getUrl());
            // The moon item gives type 1; any item that is neither star nor moon gives type 2.
            coin->setCoinType(CoinsType(std::strcmp(id, "coin_type_moon") == 0 ? 1 : 2));
        }
        coin->setItem_Dto(item);
        item->setTotalCount(item->getTotalCount() + 1);
        coins.standOnStair(coin, stair);
        coin->setPX(jelly->getPositionX());
        coin->setPY(jelly->getPositionY());
    }
    // Off the list before it lands, so that later ticks and bird tests no longer meet it. It isn't
    // detached from its parent here.
    jellys_->remove(jelly);
    jelly->land();
}

void HazardField::tickJellies(const StairField& stairs, CoinField& coins, const PlayCamera& camera,
                              float dropOutLine, bool unbreakable) {
    for (auto& held : jellys_->snapshot()) {
        Jelly* jelly = held.get();
        // Checked before the search for a stair, so a jelly past the line leaves even if it still
        // overlaps one.
        if (camera.screenY(jelly->getPositionY()) < dropOutLine) {
            jellys_->remove(jelly);
            jelly->removeFromParent();
            continue;
        }
        Stair* under = nullptr;
        for (auto& stair : stairs) {
            // Empty stairs, stairs that carry a fan and open gates don't hold a jelly; it falls
            // through them.
            if (stair->getState() == STAIR_EMPTY || stair->getFFan() ||
                (stair->getState() == STAIR_STICK && stair->getStickOpen())) {
                continue;
            }
            if (overlaps(jelly, jelly->getContentSize(), stair.get(), stair->getContentSize())) {
                under = stair.get();
                break;
            }
        }
        if (under) {
            if (jelly->getDroping()) {
                // Lifts or lowers a falling jelly to its resting height, as it may have sunk some
                // way into the stair before the overlap was seen.
                jelly->setPositionY(under->getPositionY() + jelly->getHeight() / 2);
                if (unbreakable) {
                    jelly->land();
                    under->setJJelly(jelly);
                } else {
                    breakJelly(jelly, under, coins);
                }
                continue;
            }
            // The link is renewed on each tick with a stair beneath, so a jelly knocked across to
            // another stair becomes linked to that one.
            under->setJJelly(jelly);
            // A jelly whose hits are used up while unbreakable stays whole, and breaks on the
            // first tick after that in which a stair is under it.
            if (!unbreakable && jelly->getHitCount() <= 0) {
                breakJelly(jelly, under, coins);
            }
        } else if (!jelly->getHitting() && !jelly->getHide()) {
            // Reached only with no stair beneath; a jelly in the middle of a knock, or hidden,
            // isn't made to fall.
            jelly->drop();
        }
    }
}

void HazardField::tickDrops(const StairField& stairs, const PlayCamera& camera, float deathLine) {
    for (auto& held : drops_->snapshot()) {
        Dropper* drop = held.get();
        // A dropper that can't be eaten is passed over altogether: it neither falls nor leaves at
        // the line.
        if (!drop->canEat()) {
            continue;
        }
        if (camera.screenY(drop->getPositionY()) < deathLine) {
            drops_->remove(drop);
            drop->removeFromParent();
            continue;
        }
        Stair* under = nullptr;
        for (auto& stair : stairs) {
            // Only empty stairs let a dropper through. Open gates and stairs with a fan hold it,
            // though they don't hold a jelly.
            if (stair->getState() != STAIR_EMPTY &&
                overlaps(drop, drop->getContentSize(), stair.get(), stair->getContentSize())) {
                under = stair.get();
                break;
            }
        }
        if (!under) {
            drop->drop();
        } else if (drop->getDroping()) {
            drop->setPositionY(under->getPositionY() + drop->getContentSize().height / 2);
            drop->land();
        }
    }
}

int HazardField::heal(Bird* bird) {
    int healed = 0;
    ActorSceneHost* host = ActorSceneHost::get();
    for (auto& held : drops_->snapshot()) {
        Dropper* drop = held.get();
        if (!drop->canEat()) {
            continue;
        }
        // Touch is judged by the distance between centres, not by boxes: a bird 60 wide and a
        // dropper 40 wide touch at 50 or less. The bird must not be null.
        const float reach = (bird->getWidth() + drop->getContentSize().width) / 2;
        if (MathUtil::distance(bird->getPosition(), drop->getPosition()) > reach) {
            continue;
        }
        // A bird at full health still uses up the dropper: at 3 of 3 it stays at 3, yet the
        // returned count rises by one.
        bird->setHp(std::min(bird->getMaxHp(), bird->getHp() + 1));
        host->playSound("material/sounds/recoverhp.wav");
        if (eng::Node* effect = host->createEffect("recoverHP", ActorSceneHost::EffectPlay::Once)) {
            // The effect is a child of the bird, so its position is counted within the bird and it
            // moves along with it.
            effect->setPosition(bird->getContentSize().width / 2, bird->getContentSize().height / 2);
            bird->addChild(effect, 1);
        }
        drops_->remove(drop);
        drop->removeFromParent();
        ++healed;
    }
    return healed;
}

void HazardField::meltStones(const StairField& stairs) {
    for (auto& stair : stairs) {
        if (stair->getState() == STAIR_STONE) {
            stair->setState(STAIR_NORMAL);
        }
        Fan* fan = stair->getFFan();
        // Upward fans stay on their stairs.
        if (fan && fan->getDirection() == FAN_DOWN) {
            remove(fan);
            // The link must go together with the fan: besides pointing at a removed fan, it would
            // keep jellies from resting here.
            stair->setFFan(nullptr);
            stair->setState(STAIR_NORMAL);
        }
    }
}

void HazardField::dropWallsBelow(const PlayCamera& camera, float line) {
    for (auto& wall : walls_->snapshot()) {
        if (camera.screenY(wall->getPositionY()) < line) {
            walls_->remove(wall.get());
            wall->removeFromParent();
        }
    }
}

void HazardField::dropSideFansBelow(const PlayCamera& camera, float line) {
    for (auto& fan : fans_->snapshot()) {
        // Vertical fans are left out because they belong to a stair, and their position is
        // relative to it rather than a world height.
        const bool side = fan->getDirection() == FAN_LEFT || fan->getDirection() == FAN_RIGHT;
        if (side && camera.screenY(fan->getPositionY()) < line) {
            remove(fan.get());
        }
    }
}

// Detaches the actors at once, without the staggered sinking of release(). Links that stairs hold
// to fans or jellies aren't changed here.
void HazardField::clear() {
    leaveAll(*fans_);
    leaveAll(*walls_);
    leaveAll(*jellys_);
    leaveAll(*drops_);
}

void HazardField::release(float y) {
    // Numbering starts again at 0 for each kind, so two fans and three walls get 0, 1 and 0, 1, 2,
    // and the kinds sink side by side. An actor exactly at y stays.
    sinkBelow(*fans_, y, [](const Fan& fan) {
        return fan.getDirection() == FAN_LEFT || fan.getDirection() == FAN_RIGHT;
    });
    sinkBelow(*walls_, y, [](const Wall&) { return true; });
    sinkBelow(*drops_, y, [](const Dropper& drop) { return drop.canEat(); });
    sinkBelow(*jellys_, y, [](const Jelly&) { return true; });
}
