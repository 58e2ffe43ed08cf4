/*
 * Puts a bomb or a banana peel on a stair and registers it with the stair, the layer and the
 * weapon list, both kinds through one shared helper.
 */
#include "play/StairItems.h"

#include "actors/Stair.h"

namespace {

Weapon* standOn(Stair* stair, const char* picture, int tag, eng::Node* layer, ActorList<Weapon>* weapons) {
    Weapon* weapon = Weapon::create();
    weapon->initBomb(picture);
    // Half of each height lifts the weapon's centre: a stair 20 high and a weapon 40 high give 30
    // above the stair's centre.
    weapon->setPosition(stair->getPositionX(),
                        stair->getPositionY() + weapon->getContentSize().height / 2 + stair->getHeight() / 2);
    weapon->setTag(tag);
    stair->setWWeapon(weapon);
    layer->addChild(weapon);
    weapons->add(weapon);
    return weapon;
}

} // namespace

namespace StairItems {

Weapon* standBomb(Stair* stair, eng::Node* layer, ActorList<Weapon>* weapons, ActorList<Wall>* walls,
                  ActorList<eng::Node>* targets) {
    Weapon* bomb = standOn(stair, "material/bomb0.png", kBombTag, layer, weapons);
    // An actived bomb gets no lists from WeaponField::knockBomb, so they are handed over here.
    bomb->setWalls(walls);
    bomb->setWeapons(weapons);
    bomb->setTargets(targets);
    bomb->setNoCountDown(true);
    bomb->setActived(true);
    return bomb;
}

Weapon* standBanana(Stair* stair, eng::Node* layer, ActorList<Weapon>* weapons) {
    return standOn(stair, "material/banana0.png", kBananaTag, layer, weapons);
}

} // namespace StairItems
