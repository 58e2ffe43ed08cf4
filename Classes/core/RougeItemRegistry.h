#pragma once

#include "core/RougeItemDto.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

// The rogue item table of the game: the 64 items in type order (item i holds type i + 1, or is an
// empty placeholder of type 0 where no item has that number), their names in data files, and the
// relations between them. The lists live in GlobalData; these operations build and search them.
class RougeItemRegistry {
public:
    using List = std::vector<eng::RefPtr<RougeItemDto>>;
    static constexpr int kItemCount = 64;

    // Replaces the list's contents with the 64 items and their built-in values.
    static void createItems(List& items);
    // Sets the Depends and Overwrites relations (after the rogue item file has been read).
    static void setRelations(const List& items);
    // Item a needs item b before it may be offered / is not offered while b is held.
    static void setRougeDepends(const List& items, RogueItemType a, RogueItemType b);
    static void setRougeOverwrite(const List& items, RogueItemType a, RogueItemType b);

    // The first item of that type; null for 0 and for types no item has.
    static RougeItemDto* find(const List& items, RogueItemType type);
    // The type named in data files ("ROGUE_ITME_JUMP_PLUS" ...), 0 for any other text.
    static RogueItemType getRougeItemTypeByName(const std::string& name);
    // The built-in English description of a type ("Can fly"), "" for types without an item.
    static const char* builtinDesc(RogueItemType type);
};
