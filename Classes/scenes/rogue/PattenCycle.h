#pragma once

#include <array>
#include <string>

class Bird;
class PattenDto;

// The order in which the endless climb is made: nine patterns per boss stage (three normal ones, a
// shop, three normal ones, the ordinary shop, the boss), and after the sixth boss nothing but the
// final stages. Normal patterns come from the filterset of the current difficulty, which rises one
// step per normal pattern along the stage-wave table row of the bird's completed abilities; a
// pattern drawn in the last five normal draws is not drawn again while another one can be.
// Randomness comes from MathUtil's stream, in the order the choice needs it.
class PattenCycle {
public:
    enum class Kind { Normal, SecondShop, Shop, Boss, Final };

    static constexpr int kCycle = 9;
    static constexpr int kFinalBossStage = 6;
    static constexpr int kRecent = 5;
    // Random draws before a small filterset may repeat a recent pattern.
    static constexpr int kDrawTries = 8;
    // The root bird's stretch of level 9 is the others' own: for it that level changes nothing.
    static constexpr int kRootBird = 100101;
    static constexpr int kBirdLevel = 9;

    struct Choice {
        Kind kind = Kind::Normal;
        std::string id;
        PattenDto* patten = nullptr; // null: the id is not in the catalogue, or no candidate
        int index = -1;              // normal patterns: the filterset index and its size
        int candidates = 0;
        bool filtersetChanged = false; // the difficulty moved to another level
    };

    static Kind kindFor(int patternCount, int bossStage);
    static const char* bossPattenId(int bossStage);
    // "final_stage001".."final_stage004" from a draw r in [0, 1): the outer two half as often.
    static std::string finalStageId(float r);
    // The camera's smoothing for a boss stage.
    static float followRateFor(int bossStage);

    // Starts a run at a boss stage and difficulty step (both 0 outside the boss test).
    void reset(int bossStage, int process);

    // The next pattern. `firstBlood` is handed to the filterset when the level changes (the scene
    // clears its flag when `filtersetChanged` comes back true). Shops, bosses and final stages
    // leave the difficulty alone; a normal pattern gets its mirror flag drawn.
    Choice next(const Bird* bird, bool firstBlood);

    // The repeat-avoiding draw of one of n candidates (n > 0); records the index as recent.
    int drawIndex(int n);
    void clearRecent() { recent_.fill(-1); }

    int getPatternCount() const { return patternCount_; }
    int getSegmentCount() const { return segmentCount_; }
    int getProcess() const { return process_; }
    int getDifficultyLevel() const { return difficultyLevel_; }
    int getLastLevel() const { return lastLevel_; }
    int getBossStage() const { return bossStage_; }
    float getFollowRate() const { return followRate_; }
    const std::array<int, kRecent>& getRecent() const { return recent_; }

    // The development label's line for a choice.
    std::string describe(const Choice& choice) const;

private:
    void chooseNormal(const Bird* bird, bool firstBlood, Choice& choice);
    void updateDifficulty(const Bird* bird, bool firstBlood, Choice& choice);
    void blockLevel(const PattenDto& patten);
    bool isRecent(int index) const;

    int patternCount_ = 0;
    int segmentCount_ = 0;
    int process_ = 0;
    int difficultyLevel_ = 1;
    int lastLevel_ = -1;
    int bossStage_ = 0;
    float followRate_ = 0.5f;
    std::array<int, kRecent> recent_{-1, -1, -1, -1, -1};
};
