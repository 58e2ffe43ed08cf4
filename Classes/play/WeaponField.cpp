/*
 * Runs the weapons and bullets of a play world from one frame to the next. tick drops weapons that
 * fell too low and passes bombs and the sweeping and burning props to settle, which tests them
 * against the stairs. checkBird walks the same list for one bird and lets the tag choose the
 * effect, while tickBullets moves the bullets and looks for a hit on the player. Effects can take
 * weapons out in the middle of a walk, so the loops run over snapshots and ask the live list again
 * before acting. A weapon and its stair point at each other, and that link has to be cut whenever
 * the weapon leaves.
 */
#include "play/WeaponField.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/OBB.h"
#include "actors/Stair.h"
#include "actors/WeaponTags.h"
#include "play/HazardField.h"
#include "play/StairField.h"

#include "engine/Action.h"

#include <cmath>

namespace {

// A 1005 prop is deadly at this scale and between.
constexpr float kDeadlyScaleFrom = 1.3f;
constexpr float kDeadlyScaleTo = 1.8f;
// Knocked bombs that land in the last phase give the bird this long to knock them on.
constexpr int kLongFuse = 18;

// A range test on the tag numbers: a new tag numbered between these two would count as a staying
// prop as well.
bool isStayingProp(int tag) {
    return tag >= WEAPON_SCALED && tag <= WEAPON_DEADLY;
}

// The weapon's user object leads back to its stair. The stair is cleared only if it still names
// this weapon, so a newer weapon on the same stair keeps its link.
void forgetStair(Weapon* weapon) {
    if (auto* stair = dynamic_cast<Stair*>(weapon->getUserObject())) {
        if (stair->getWWeapon() == weapon) {
            stair->setWWeapon(nullptr);
        }
    }
}

// The four corners of a node's content, in the space of `into`.
OBB cornersIn(const eng::Node* node, const eng::Node* into) {
    const eng::Size s = node->getContentSize();
    // The corners go round the box in the same order as the bird's box in touches, starting at the
    // origin corner.
    const eng::Vec2 local[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    OBB box;
    for (int i = 0; i < 4; ++i) {
        // The way through world space takes in the rotation and scale of the node and its parents.
        // With a null `into` the corners stay in world space.
        eng::Vec2 p = node->convertToWorldSpace(local[i]);
        if (into) {
            p = into->convertToNodeSpace(p);
        }
        box.setVertex(i, p.x, p.y);
    }
    return box;
}

} // namespace

WeaponField::WeaponField() : WeaponField(Rules{}) {}

WeaponField::WeaponField(const Rules& rules) : rules_(rules), weapons_(WeaponList::create()) {}

void WeaponField::add(Weapon* weapon) {
    weapons_->add(weapon);
    // A weapon that already has a parent keeps it, and without a layer the weapon is listed but
    // not shown.
    if (!weapon->getParent() && layer_) {
        layer_->addChild(weapon);
    }
}

void WeaponField::addBullet(Bullet* bullet) {
    if (!bullet) {
        return;
    }
    if (!bullet->getParent() && layer_) {
        layer_->addChild(bullet, 5);
    }
    bullets_.emplace_back(bullet);
}

bool WeaponField::touches(const Bird* bird, const eng::Node* weapon) const {
    const float bw = bird->getWidth();
    const float bh = bird->getHeight();
    if (!rules_.orientedBoxes) {
        // Plain boxes compare raw positions and unscaled content sizes, so both nodes must share a
        // parent space. A bird 40 wide and a weapon 20 wide touch below 30 apart; at exactly 30
        // they do not.
        const eng::Size s = weapon->getContentSize();
        return std::fabs(bird->getPositionX() - weapon->getPositionX()) < (bw + s.width) / 2 &&
               std::fabs(bird->getPositionY() - weapon->getPositionY()) < (bh + s.height) / 2;
    }
    const eng::Vec2 c = bird->getPosition();
    // The bird's box stays upright in its parent's space, and the weapon's turned corners are
    // brought into that same space before the overlap test.
    OBB birdBox;
    birdBox.setVertex(0, c.x - bw / 2, c.y - bh / 2);
    birdBox.setVertex(1, c.x + bw / 2, c.y - bh / 2);
    birdBox.setVertex(2, c.x + bw / 2, c.y + bh / 2);
    birdBox.setVertex(3, c.x - bw / 2, c.y + bh / 2);
    const OBB weaponBox = cornersIn(weapon, bird->getParent());
    return birdBox.isCollidWithOBB(&weaponBox);
}

// ---- The weapons' frame ----

void WeaponField::tick(const StairField& stairs, const HazardField& hazards, const Frame& frame) {
    for (const auto& held : weapons_->snapshot()) {
        Weapon* weapon = held.get();
        const int tag = weapon->getTag();
        // Fan boxes have no frame step here. The list is asked again because an earlier weapon's
        // step may have removed this one since the snapshot was taken.
        if (tag == WEAPON_FAN_BOX || !weapons_->contains(weapon)) {
            continue;
        }
        // Adding the scroll offset turns the world height into a screen height. With an offset of
        // 500 and a line at -80, a weapon at -600 stands at -100 and is out.
        if (weapon->getPositionY() + frame.scrollOffset < frame.deathLine) {
            if (frame.revivesWhenFallen && frame.revivesWhenFallen(weapon)) {
                weapon->blowUpAndRevive(frame.scrollOffset);
                continue;
            }
            // Staying props remain in the list and in their parent even below the line; they just
            // get no further step this frame.
            if (!isStayingProp(tag)) {
                forgetStair(weapon);
                weapons_->remove(weapon);
                weapon->removeFromParent();
            }
            continue;
        }
        // A hidden bomb is not settled, so it neither drops nor ticks until it is shown again.
        const bool bomb = (tag == WEAPON_BOMB || tag == WEAPON_BOSS_BOMB) && !weapon->getHide();
        if (bomb || tag == WEAPON_SWEEP || tag == WEAPON_BURNING) {
            settle(weapon, stairs, hazards, frame);
        }
    }
}

void WeaponField::settle(Weapon* weapon, const StairField& stairs, const HazardField& hazards,
                         const Frame& frame) {
    const int tag = weapon->getTag();
    // The share of the weapon's own size that counts as reach. For a stair 100 wide and a weapon
    // 40 wide, sweeping reaches 90 sideways, burning 60 and a bomb 70.
    const float kx = tag == WEAPON_SWEEP ? 1.0f : tag == WEAPON_BURNING ? 0.25f : 0.5f;
    const float ky = tag == WEAPON_SWEEP ? 1.0f : 0.5f;
    Stair* under = nullptr;
    for (const auto& held : stairs) {
        Stair* stair = held.get();
        const int state = stair->getState();
        // Stairs in these states, and stairs that carry a fan, neither hold a bomb nor get blown
        // away.
        if (state == STAIR_EMPTY || state == STAIR_MOVE_TURN || state == STAIR_MOVE_WRAP ||
            stair->getFFan()) {
            continue;
        }
        const bool over = std::fabs(stair->getPositionX() - weapon->getPositionX()) <=
                              stair->getWidth() * 0.5f + weapon->getWidth() * kx &&
                          std::fabs(stair->getPositionY() - weapon->getPositionY()) <=
                              stair->getHeight() * 0.5f + weapon->getHeight() * ky;
        if (!over) {
            continue;
        }
        // Sweeping and burning props go on through the whole list and can blow away several stairs
        // in one frame. A sweeping prop works only while scaled above 1, and a burning one spares
        // stone. A bomb stops at the first stair that fits.
        if (tag == WEAPON_SWEEP) {
            if (weapon->getScale() > 1) {
                stair->blowAway();
            }
        } else if (tag == WEAPON_BURNING) {
            if (state != STAIR_STONE) {
                stair->blowAway();
            }
        } else {
            under = stair;
            break;
        }
    }
    // From here on only bombs are left, so the other two kinds never reach the tick below.
    if (tag == WEAPON_SWEEP || tag == WEAPON_BURNING) {
        return;
    }
    if (!under) {
        // A bomb that was knocked and is still in its hit movement is not made to fall, even with
        // no stair under it.
        if (!weapon->getHitting()) {
            weapon->drop();
        }
    } else if (weapon->getDroping()) {
        // Reached only while the bomb is falling, so a resting bomb is not landed again each
        // frame. The lists are handed over before the landing call.
        weapon->setPositionY(under->getPositionY() + weapon->getHeight() * 0.5f);
        weapon->setStairs(stairs.getList());
        weapon->setWalls(hazards.getWalls());
        weapon->setWeapons(weapons_.get());
        if (rules_.saveLand) {
            weapon->saveLand();
        } else {
            weapon->land();
        }
        if (frame.longFuse) {
            // Set after the landing call, so this is the last count-down value written before the
            // tick.
            weapon->setBlowUpCountDown(kLongFuse);
        }
    }
    if (weapons_->contains(weapon)) {
        weapon->tick();
    }
}

// ---- A bird's touches ----

void WeaponField::checkBird(Bird* bird, const StairField& stairs, const HazardField& hazards,
                            Listener& listener) const {
    for (const auto& held : weapons_->snapshot()) {
        Weapon* weapon = held.get();
        if (!weapons_->contains(weapon)) {
            continue;
        }
        // In this switch `continue` moves on to the next weapon, while `return` ends the bird's
        // check for this frame. List order therefore decides which of two overlapping weapons
        // acts.
        switch (weapon->getTag()) {
        case WEAPON_BANANA:
            // A flying bird cannot slip, and a banana met in the list ends its check, so weapons
            // further on are not tested.
            if (bird->getFlying()) {
                return;
            }
            if (slipOnBanana(bird, weapon, listener)) {
                return;
            }
            continue;
        case WEAPON_COCONUT_FLYING:
            if (!weapon->isVisible() || !touches(bird, weapon)) {
                continue;
            }
            ActorSceneHost::get()->playSound("material/sounds/orangCoconut.wav");
            bird->birdDazzled();
            // The coconut stays in the list with a new picture and tag. The tag takes it out of
            // this case, so it cannot daze a bird a second time.
            weapon->initBomb("material/bomb0.png");
            weapon->setTag(WEAPON_SHELL);
            if (eng::Node* parent = weapon->getParent()) {
                eng::Sprite* shell = eng::Sprite::create("material/coco1.png");
                shell->setPosition(weapon->getPosition());
                parent->addChild(shell);
                // The spawn lasts as long as its longest part, the 0.75 s fade, and then the
                // sprite removes itself.
                shell->runAction(eng::Sequence::create({
                    eng::Spawn::create({eng::ScaleTo::create(0.5f, 1.5f), eng::FadeOut::create(0.75f)}),
                    eng::RemoveSelf::create(),
                }));
            }
            return;
        case WEAPON_BOMB:
            if (weapon->getHide()) {
                return;
            }
            if (!touches(bird, weapon)) {
                continue;
            }
            knockBomb(bird, weapon, stairs, hazards);
            // The check ends here even if knockBomb did nothing because the bomb was not in front
            // of the bird.
            return;
        case WEAPON_SCALED:
        case WEAPON_DEADLY: {
            const float s = weapon->getScale();
            // WEAPON_DEADLY kills at any scale. WEAPON_SCALED kills from 1.3 to 1.8, both ends
            // included, so at scale 1.0 it is harmless.
            const bool deadly =
                weapon->getTag() == WEAPON_DEADLY || (s >= kDeadlyScaleFrom && s <= kDeadlyScaleTo);
            if (!weapon->isVisible() || !deadly || !touches(bird, weapon)) {
                continue;
            }
            listener.deadlyTouch(bird);
            return;
        }
        case WEAPON_BURNING:
            if (!weapon->isVisible() || !touches(bird, weapon)) {
                continue;
            }
            if (!bird->getBurned()) {
                bird->burn();
            }
            return;
        case WEAPON_FAN_BOX: {
            if (!weapon->isVisible()) {
                continue;
            }
            // The box stands in its own parent; its centre is taken into the bird's layer.
            eng::Node* world = bird->getParent();
            const eng::Size s = weapon->getContentSize();
            eng::Vec2 centre = weapon->convertToWorldSpace({s.width / 2, s.height / 2});
            if (world) {
                centre = world->convertToNodeSpace(centre);
            }
            const bool over = std::fabs(bird->getPositionX() - centre.x) < (bird->getWidth() + s.width) / 2 &&
                              std::fabs(bird->getPositionY() - centre.y) < (bird->getHeight() + s.height) / 2;
            // While the bird's fan-through flag is set the box leaves it alone. Being outside the
            // box clears the flag, so the next entry can push the bird down again.
            if (over) {
                if (!bird->getBossFanThrough()) {
                    bird->fanDrop(true);
                }
            } else {
                bird->setBossFanThrough(false);
            }
            return;
        }
        default:
            return;
        }
    }
}

bool WeaponField::slipOnBanana(Bird* bird, Weapon* banana, Listener& listener) const {
    // Stricter than touches: the bird's centre must lie inside the peel's own box, so a peel 60
    // wide needs a distance below 30.
    if (!banana->isVisible() ||
        std::fabs(bird->getPositionX() - banana->getPositionX()) >= banana->getWidth() / 2 ||
        std::fabs(bird->getPositionY() - banana->getPositionY()) >= banana->getHeight() / 2) {
        return false;
    }
    // Holds the banana to the end of the method, because leaving the list and the parent gives up
    // references while its parent and position are still to be read.
    eng::RefPtr<Weapon> keep(banana);
    bird->slide();
    listener.bananaSlipped(bird);
    forgetStair(banana);
    weapons_->remove(banana);
    // Parent and position are read before the removal, since the flying peel needs both.
    eng::Node* parent = banana->getParent();
    const eng::Vec2 at = banana->getPosition();
    banana->removeFromParent();
    if (parent) {
        // Mirrors the flight and the spin: from x 400, a bird going left gets curve points at 250
        // and 100, one going right at 550 and 700.
        const float d = bird->getDirectionX() < 0 ? -1.0f : 1.0f;
        eng::Sprite* peel = eng::Sprite::create("material/banana1.png");
        peel->setPosition(at);
        parent->addChild(peel);
        peel->runAction(eng::Sequence::create({
            eng::Spawn::create({
                eng::BezierTo::create(0.5f, {at, {at.x + 150 * d, at.y + 150}, {at.x + 300 * d, at.y - 100}}),
                eng::RotateBy::create(0.75f, -180 * d),
                eng::FadeOut::create(1.0f),
            }),
            eng::RemoveSelf::create(),
        }));
    }
    ActorSceneHost::get()->playSound("material/sounds/orangBanana2.wav");
    return true;
}

// A bomb just in front of a running bird is knocked the other way; the bird turns back from it.
void WeaponField::knockBomb(Bird* bird, Weapon* bomb, const StairField& stairs,
                            const HazardField& hazards) const {
    const float bx = bird->getPositionX();
    const float wx = bomb->getPositionX();
    const float half = bird->getWidth() / 2;
    const bool movingLeft = bird->getDirectionX() < 0;
    // The bomb's centre must lie strictly within half the bird's width on the side it is running
    // to. A bird at 100, 40 wide and running right, knocks bombs between 100 and 120.
    const bool inFront = movingLeft ? (bx - half < wx && wx < bx) : (bx < wx && wx < bx + half);
    if (!inFront) {
        return;
    }
    // Half of both widths sets the bird back until the boxes just meet, which the strict plain-box
    // test no longer counts as touching. Running right into a bomb at 110, with widths 30 and 40,
    // it is put at 75.
    const float away = (bomb->getWidth() + bird->getWidth()) / 2;
    bird->setDirectionX(-bird->getDirectionX());
    if (movingLeft) {
        bird->setPositionX(wx + away);
        bird->faceRight();
    } else {
        bird->setPositionX(wx - away);
        bird->faceLeft();
    }
    bird->hit();
    // A bomb that is not yet actived gets the lists it needs before it is set moving.
    if (!bomb->getActived()) {
        bomb->setStairs(stairs.getList());
        bomb->setWalls(hazards.getWalls());
        bomb->setWeapons(weapons_.get());
    }
    // The direction is read after the turn, so a bird that came in at 1 passes -1. The cast drops
    // any fraction.
    bomb->hitted(int(bird->getDirectionX()));
}

// ---- Bullets ----

void WeaponField::tickBullets(Bird* player, float scrollOffset, eng::Size screen, Listener& listener) {
    // The loop runs over a copy because bullets are erased from the member list on the way; the
    // copy also keeps an erased bullet alive until the loop is done.
    const auto bullets = bullets_;
    for (const auto& bullet : bullets) {
        bullet->tick();
        const float x = bullet->getPositionX();
        // Only the height is shifted by the scroll, for the screen test; the hit test below uses
        // world positions for both sides.
        const float y = bullet->getPositionY() + scrollOffset;
        if (x < 0 || x > screen.width || y < 0 || y > screen.height) {
            bullet->removeFromParent();
            std::erase(bullets_, bullet);
            continue;
        }
        // With no player, or one still blinking from a hit, the bullets fly on but cannot hit.
        if (!player || player->getDamaging()) {
            continue;
        }
        const bool hits = std::fabs(bullet->getPositionY() - player->getPositionY()) <
                              (bullet->getHeight() + player->getHeight()) / 2 &&
                          std::fabs(bullet->getPositionX() - player->getPositionX()) <
                              (bullet->getWidth() + player->getWidth()) / 2;
        if (hits) {
            bullet->removeFromParent();
            std::erase(bullets_, bullet);
            listener.bulletHit(player);
            // One call reports at most one hit; the bullets behind this one in the list wait for
            // the next call.
            return;
        }
    }
}

// ---- Leaving play ----

void WeaponField::release(float y, const StairField& stairs) {
    int n = 0;
    for (const auto& weapon : weapons_->snapshot()) {
        if (weapon->getPositionY() < y) {
            // Here the stairs themselves are searched for the weapon, so the link is cut without
            // relying on the weapon's user object.
            for (const auto& stair : stairs) {
                if (stair->getWWeapon() == weapon.get()) {
                    stair->setWWeapon(nullptr);
                }
            }
            weapons_->remove(weapon.get());
            // The weapon is already out of the list, so it no longer acts on birds while it sinks.
            // The running number staggers the departures: 0 for the first, 1 for the second, 2 for
            // the third.
            weapon->direct_dispear(float(n++));
        }
    }
}

void WeaponField::clear() {
    for (const auto& weapon : weapons_->snapshot()) {
        // The stairs may outlive this call, so their links are cut before the weapons go.
        forgetStair(weapon.get());
        weapon->removeFromParent();
    }
    weapons_->clear();
    for (const auto& bullet : bullets_) {
        bullet->removeFromParent();
    }
    bullets_.clear();
}
