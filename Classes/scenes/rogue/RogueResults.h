#pragma once

#include "core/Catalogue.h"
#include "core/InfoListDto.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class AchievementDto;
class GameOverLayer;
class GameLabel;
namespace eng {
class LabelBMFont;
class Menu;
class MenuItem;
class ScrollView;
class Sprite;
} // namespace eng

// The results of a rogue run, under the result overlay: the crystals held, the boss encounters
// passed, the crystals the run won with the button that pays them into the purse, a new best floor,
// and the achievement lines, each reached level with a button that pays its reward. Crystals fly
// from the button to the purse in flights of 1 and 10; the purse is stored once the last flight of
// a collection has landed, together with what marks the collection as done, so that a kill of the
// process at any moment pays nothing twice. Positions are screen units; the node stands at the
// scene's origin.
class RogueResults : public eng::Node {
public:
    struct Run {
        int birdId = 0;
        // The purse as the run began, and the crystals the run won.
        int storedCrystals = 0;
        int crystalGain = 0;
        // Boss encounters passed (the boss stage of the last one passed).
        int passedBossStage = 0;
        int floor = 0;
        bool newBest = false;
        bool newDailyBest = false;
        bool daily = false;
        float leftMargin = 0;
        // This run's count for an achievement id.
        std::function<int(const std::string&)> countOf;
    };

    // One achievement line as shown.
    struct Line {
        eng::RefPtr<InfoListDto> info;
        std::string id;
        int type = 0;
        int level = 0;
        std::string desc;
        eng::RefPtr<eng::MenuItem> button; // null when the line is not complete or pays nothing
    };

    static constexpr int kCarriers = 5;
    static constexpr int kGainTagBase = 100;
    static constexpr float kFlightSeconds = 0.1f;
    static constexpr float kFlightGap = 0.05f;

    // `overlay`: the result overlay whose menu is hidden while crystals fly (may be null).
    static RogueResults* create(const Run& run, GameOverLayer* overlay);
    using eng::Node::init;
    bool init(const Run& run, GameOverLayer* overlay);

    // The lines of the achievements (types 0 and 1; others are not shown), by percent, highest
    // first, and the lines that pay nothing behind the others, each group keeping its order.
    static std::vector<Line> achievementLines(const RecordList<AchievementDto>* achievements,
                                              const std::function<int(const std::string&)>& countOf);
    // The flights a collection of `amount` crystals takes: first ones of 1 until the rest is a
    // multiple of 10, then ones of 10.
    static std::vector<int> crystalFlights(int amount);
    // The flights of a reward: 10 each, the last one the rest.
    static std::vector<int> rewardFlights(int reward);

    void collect_callback(eng::Ref* button);
    void displayFinalInfo_callback(eng::Ref* button);

    int getStoredCrystals() const { return storedCrystals_; }
    int getCrystalGain() const { return crystalGain_; }
    int getPassedBossStage() const { return run_.passedBossStage; }
    const Run& getRun() const { return run_; }
    const std::vector<Line>& getLines() const { return lines_; }
    // Crystals are in the air: the overlay's menu and the results' buttons wait.
    bool isCollecting() const { return flightsLeft_ > 0; }
    eng::ScrollView* getScrollView() const { return scroll_; }
    eng::MenuItem* getCollectButton() const { return collectButton_.get(); }
    eng::Node* getBirdMarker() const { return marker_; }
    GameLabel* getBestLabel() const { return bestLabel_; }
    eng::Node* getGainLabel() const;
    // Line `n`'s height in the scroll view's container.
    float lineY(int n) const;

private:
    void buildTop();
    void buildLines();
    void startCollecting();
    void endCollecting();
    void fly(int index, float delay, eng::Vec2 from, int amount, eng::Ref* line);
    void landed(eng::Node* carrier);
    void showTotal();

    Run run_;
    eng::RefPtr<eng::Node> overlay_;
    int storedCrystals_ = 0;
    int crystalGain_ = 0;
    std::vector<Line> lines_;
    // The collection in the air: flights still to land, and the line whose reward flies (null for
    // the run's crystals).
    int flightsLeft_ = 0;
    eng::RefPtr<eng::Ref> collectingLine_;
    int nextCarrier_ = 0;
    std::array<eng::Node*, kCarriers> carriers_{}; // children of this node
    std::array<int, kCarriers> carried_{};
    eng::Sprite* totalPanel_ = nullptr; // children of this node
    eng::LabelBMFont* totalLabel_ = nullptr;
    eng::LabelBMFont* gainLabel_ = nullptr;
    eng::Node* marker_ = nullptr;
    GameLabel* bestLabel_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    eng::Node* container_ = nullptr;
    eng::Menu* lineMenu_ = nullptr;
    eng::Menu* collectMenu_ = nullptr;
    eng::RefPtr<eng::MenuItem> collectButton_;
    float containerHeight_ = 3000;
};
