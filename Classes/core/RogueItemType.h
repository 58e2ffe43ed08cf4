/*
 * Names the integer ids of the rogue items and the kinds they fall into. The ids drive the
 * switches that put an item on a bird or take it off, and they are the keys of the item registry.
 * Both sets are plain ints, so the compiler does not notice when an id is passed where a kind is
 * meant.
 */
#pragma once

// Rogue item types: the numbers stored in saves, pattern files and ability slots. The gaps (25, 27,
// ..., 43 to 62) are free numbers that no item uses.
using RogueItemType = int;

namespace RogueItem {
// Stands for "no item": an unknown name resolves to it, and a registry search for it gives null.
inline constexpr RogueItemType None = 0;
inline constexpr RogueItemType JumpPlus = 1;
inline constexpr RogueItemType OneRoundJumpPlus = 2;
inline constexpr RogueItemType RunSpeedPlus = 3;
inline constexpr RogueItemType CanFly = 4;
inline constexpr RogueItemType FlySpeedPlus = 5;
// The three attack ids must stay consecutive and in this order, since flushBird computes the bonus
// from the distance to this one.
inline constexpr RogueItemType AttackPlus1 = 6;
inline constexpr RogueItemType AttackPlus2 = 7;
inline constexpr RogueItemType AttackPlus3 = 8;
inline constexpr RogueItemType ScrollSlow = 9;
inline constexpr RogueItemType ScrollStop = 10;
inline constexpr RogueItemType DoubleCoin = 11;
inline constexpr RogueItemType BreakStones = 12;
inline constexpr RogueItemType ThroughStones = 13;
inline constexpr RogueItemType NoMoreSpring = 14;
inline constexpr RogueItemType MaxHpPlus = 15;
inline constexpr RogueItemType OneRoundSmallBody = 16;
inline constexpr RogueItemType OneRoundAutoCollectCoins = 17;
inline constexpr RogueItemType OneRoundAvoidBomb = 18;
inline constexpr RogueItemType OneRoundAvoidGround = 19;
inline constexpr RogueItemType OneRoundAvoidNpc = 20;
inline constexpr RogueItemType OneRoundDoubleCoin = 21;
inline constexpr RogueItemType Recover1Hp = 22;
inline constexpr RogueItemType RecoverAllHp = 23;
inline constexpr RogueItemType ShadowKick = 24;
inline constexpr RogueItemType UpperFist = 26;
inline constexpr RogueItemType Slash = 28;
inline constexpr RogueItemType GoldFinger = 30;
inline constexpr RogueItemType Vampire = 32;
inline constexpr RogueItemType Miner = 34;
inline constexpr RogueItemType Spliter = 36;
inline constexpr RogueItemType Yukihime = 38;
inline constexpr RogueItemType DoubleCrystal = 40;
inline constexpr RogueItemType OneRound100Coin = 42;
// The empty ability: also the value of an empty ability slot.
inline constexpr RogueItemType MainSpecial = 63;
// Has no row in the registry's built-in table, and flushBird only logs it.
inline constexpr RogueItemType RandomOneRound = 64;

// Item kinds (`RougeItemDto::getType`).
inline constexpr int KindEmpty = 0;
// The built-in table writes kinds as bare digits, so renumbering them here means changing its rows
// too.
inline constexpr int KindPermanent = 1;
inline constexpr int KindOneRound = 2;
inline constexpr int KindInstant = 3;
inline constexpr int KindFullRecovery = 4;
} // namespace RogueItem
