#pragma once

// What a weapon on the field is: the node tag of every prop and bomb the bosses throw or the scenes
// place. A prop in flight carries its landed tag raised by `WEAPON_IN_FLIGHT`.
enum WeaponTag {
    WEAPON_BANANA = 1001,     // lying on a stair: a bird that walks into it slides
    WEAPON_BOMB = 1002,       // knockable bomb (also a landed coconut); explodes in turn in a blast
    WEAPON_BOSS_BOMB = 1003,  // bomb thrown by the boss: cannot be knocked
    WEAPON_SCALED = 1005,     // deadly only while its scale is from 1.3 to 1.8
    WEAPON_SWEEP = 1006,      // sweeping prop: blows the clouds away while it is scaled up
    WEAPON_PROP = 1007,       // harmless prop
    WEAPON_BURNING = 1008,    // burns the bird and the clouds other than stones
    WEAPON_DEADLY = 1009,     // deadly prop
    WEAPON_FAN_BOX = 1010,    // the boss's fan box: pushes the bird down
    WEAPON_IN_FLIGHT = 10000, // added to the landed tag while a prop flies
    WEAPON_BANANA_FLYING = 11001,
    WEAPON_COCONUT_FLYING = 11002,
    WEAPON_BOMB_FLYING = 11003,
    WEAPON_SHELL = 11102, // a coconut that hit a bird in flight: it no longer acts
};
