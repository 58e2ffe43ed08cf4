#pragma once

// What ends a stage attempt in a clear ("Finish" / "Type" of a stage file).
enum FinishType {
    FINISH_TYPE_FLOOR_COUNT = 0, // the bird lands above floor `FinLine`
    FINISH_TYPE_TIME_COUNT = 1,  // `FinLine` seconds have passed
    FINISH_TYPE_NPC_COUNT = 2,   // `FinLine` bosses of id `FinTargetId` are beaten
    FINISH_TYPE_ITEM_COUNT = 3,  // `FinLine` items of id `FinTargetId` are eaten
};

// What a stage target measures ("ScoreType" of a stage file); 0 for a name that is none of them.
enum TargetType {
    SCORE_TYPE_NONE = 0,
    SCORE_TYPE_TOTAL_TIME = 1,
    SCORE_TYPE_SEC_JUMP_COUNT = 2,
    SCORE_TYPE_FLYING_TIME = 3,
    SCORE_TYPE_JUMP_COUNT = 4,
    SCORE_TYPE_ULTRA_JUMP_COUNT = 5,
    SCORE_TYPE_SPRING_JUMP_COUNT = 6,
    SCORE_TYPE_MORPH_COUNT = 7,
    SCORE_TYPE_ITEM_EAT_COUNT = 8,
    SCORE_TYPE_HEAVY_SPRING_JUMP_COUNT = 9,
    SCORE_TYPE_BE_SLIM_COUNT = 10,
    SCORE_TYPE_BE_FAT_COUNT = 11,
    SCORE_TYPE_SLIM_CLEAR = 12,
    SCORE_TYPE_ONE_SLIM_CLEAR = 13,
    SCORE_TYPE_FAT_CLEAR = 14,
    SCORE_TYPE_ULTRA_JUMP_CLEAR = 15,
    SCORE_TYPE_SPRING_JUMP_CLEAR = 16,
    SCORE_TYPE_REACH_FLOOR = 17,
    SCORE_TYPE_BOSS_DEFEAT = 18,
    SCORE_TYPE_NPC_NUMBER = 19,
};

// The names the stage files use. A name that is none of them gives -1 (the loader then keeps the
// type the file's rules give an unknown name, 0, and reports it).
int finishTypeByName(const char* name);
int targetTypeByName(const char* name);
const char* finishTypeName(int type);
const char* targetTypeName(int type);
