/*
 * Builds the results node of a run and pays out its crystals. init() copies the run's numbers,
 * then lays out the top boards, the scrolled achievement lines and a pool of crystal carriers. A
 * tap on a collect or reward button splits its amount into flights, locks the menus and queues the
 * flights on the carriers. Each flight takes its share off the source at take-off and adds it to
 * the purse on landing. flightsLeft_ ties the steps together: the landing that brings it to 0
 * saves the purse and unlocks the menus.
 */
#include "scenes/rogue/RogueResults.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Layers/GameOverLayer.h"
#include "actors/ActorSceneHost.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "data/AchievementDto.h"

#include "engine/Action.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kFont = "material/Font/BC_txt_01.fnt";
constexpr int kCarrierZ = 12;
constexpr int kTotalZ = 11;
constexpr int kCrystalTag = 100;
// The scroll view's window and its container (the container grows when more lines come than fit).
constexpr float kViewY = 130;
constexpr float kViewHeight = 700;
constexpr float kContainerHeight = 3000;
constexpr float kLineStep = 70;
constexpr float kFirstLineBelowTop = 60;
constexpr float kGap = 4;
// The boss track's places (its picture draws a boss's face at each), and the bird's marker that
// stands this far after the last passed one (or from the track's start): after the sixth place
// the bird stays on the track and in the game area.
constexpr float kFirstMark = 100;
constexpr float kMarkStep = 85;
constexpr float kMarkerAfter = 45;
// A line's text runs from 57 to the reward's crystal (centred at 418, 40 wide); the reward's
// "x %d" from 445 to the button at 525.
constexpr float kTextRoom = 330;
constexpr float kRewardRoom = 76;

// A picture with a caption on it; the pressed face sits 5 points lower.
eng::Node* captioned(const char* picture, const std::string& caption, float drop) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    const eng::Size size = sprite->getContentSize();
    eng::Node* face = eng::Node::create();
    // The node keeps the picture's full size whatever the drop, so both faces of a button cover
    // the same area and only the picture inside moves. The caption is a child of the picture and
    // sinks with it.
    face->setContentSize(size);
    sprite->setPosition(size.width / 2, size.height / 2 - drop);
    face->addChild(sprite);
    if (!caption.empty()) {
        LabelStyle style = GameLabel::caption(32);
        // Leaves 12 points free on either side of the centred caption.
        style.maxWidth = size.width - 24;
        GameLabel* label = GameLabel::create(caption, style);
        // On the button's face, which lies in the top of the picture above its raised edge.
        label->setPosition(size.width / 2, size.height / 2 + 3);
        sprite->addChild(label);
    }
    return face;
}

eng::Node* plainFace(const char* picture, float drop) {
    return captioned(picture, "", drop);
}

std::string rewardText(int reward) {
    return "x " + std::to_string(reward);
}

// The midpoint at the left edge and a change rate in x alone make the bar grow from left to right.
// The percentage is cut to 0 to 100, so a value of 150 just gives a full bar.
eng::ProgressTimer* bar(const char* picture, float percent) {
    eng::ProgressTimer* p = eng::ProgressTimer::create(eng::Sprite::create(picture));
    p->setType(eng::ProgressTimer::Type::Bar);
    p->setMidpoint({0, 0.5f});
    p->setBarChangeRate({1, 0});
    p->setAnchorPoint({0, 0});
    p->setPercentage(std::clamp(percent, 0.0f, 100.0f));
    return p;
}

} // namespace

// The new object holds one reference. A failed init() gives it back at once; otherwise the
// autorelease pool takes it over, so the caller has to add the node to a parent or retain it to
// keep it.
RogueResults* RogueResults::create(const Run& run, GameOverLayer* overlay) {
    auto* results = new RogueResults();
    if (!results->init(run, overlay)) {
        results->release();
        return nullptr;
    }
    results->autorelease();
    return results;
}

// For 23 this gives 1, 1, 1, 10, 10: the ones stop as soon as 20 is left. Zero or a negative
// amount gives no flights.
std::vector<int> RogueResults::crystalFlights(int amount) {
    std::vector<int> flights;
    while (amount > 0) {
        const int step = amount % 10 != 0 ? 1 : 10;
        flights.push_back(step);
        amount -= step;
    }
    return flights;
}

// For 25 this gives 10, 10, 5. The last step still subtracts a full 10, and the negative rest ends
// the loop.
std::vector<int> RogueResults::rewardFlights(int reward) {
    std::vector<int> flights;
    for (; reward > 0; reward -= 10) {
        flights.push_back(std::min(reward, 10));
    }
    return flights;
}

// Makes new info objects on each call, from the catalogue, the saved counters and the run's
// counts. A null catalogue gives an empty list, and an empty countOf counts as 0 for each
// achievement.
std::vector<RogueResults::Line>
RogueResults::achievementLines(const RecordList<AchievementDto>* achievements,
                               const std::function<int(const std::string&)>& countOf) {
    std::vector<Line> lines;
    if (!achievements) {
        return lines;
    }
    for (const auto& a : *achievements) {
        if (!a || (a->getType() != 0 && a->getType() != 1)) {
            continue;
        }
        Line line;
        line.id = a->getId();
        line.type = a->getType();
        line.level = a->getLevel();
        line.desc = a->getDesc();
        line.info = InfoListDto::create();
        InfoListDto* info = line.info.get();
        const int run = countOf ? countOf(line.id) : 0;
        if (line.type == 0) {
            // The saved counter has to include this run already, since the earlier value is found
            // by taking the run's count off: 120 saved with 30 from the run means 90 before it.
            const float value = float(SavedKeys::getExpInt(0, "RPG_EXP_" + line.id));
            info->setValue(value);
            info->setPreValue(value - float(run));
            info->setCollectedKey(InfoListDto::counterCollectedKey(line.id, line.level));
        } else {
            // This type counts within the run alone and is cut at the line to reach: 50 against a
            // line of 40 gives 40. It gets no earlier value, and buildLines() draws no older bar
            // for it.
            info->setValue(float(std::min(run, a->getLine())));
            info->setCollectedKey(InfoListDto::runCollectedKey(line.id, line.level));
        }
        info->setReward(a->getReward());
        // What goes in is the count to reach, not a finished percentage, whereas getPercent() is
        // read elsewhere in this class with 100 meaning reached.
        info->setPercent(float(a->getLine()));
        lines.push_back(std::move(line));
    }
    // The sort has to come before the partition, which keeps the order it finds. With A at 100
    // paying nothing, and B at 60 and C at 80 paying, the sort gives A, C, B and the partition C,
    // B, A.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.info->getPercent() > b.info->getPercent();
    });
    std::stable_partition(lines.begin(), lines.end(), [](const Line& l) { return l.info->getReward() >= 1; });
    return lines;
}

bool RogueResults::init(const Run& run, GameOverLayer* overlay) {
    if (!eng::Node::init()) {
        return false;
    }
    // These members are filled before the build steps, which read the counts for their labels and
    // run_ for the layout.
    run_ = run;
    overlay_ = overlay;
    storedCrystals_ = run.storedCrystals;
    crystalGain_ = run.crystalGain;
    buildTop();
    buildLines();
    for (int i = 0; i < kCarriers; ++i) {
        eng::Node* carrier = eng::Node::create();
        if (eng::Node* crystal =
                ActorSceneHost::get()->createEffect("crystal", ActorSceneHost::EffectPlay::Repeat)) {
            // fly() and landed() find the crystal by this tag. If the effect could not be created,
            // the carrier stays empty but still flies, so the amount is paid all the same.
            crystal->setTag(kCrystalTag);
            crystal->setVisible(false);
            carrier->addChild(crystal);
        }
        addChild(carrier, kCarrierZ);
        carriers_[size_t(i)] = carrier;
    }
    return true;
}

void RogueResults::buildTop() {
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();

    totalPanel_ = eng::Sprite::create("material/totalCrystal_s.png");
    totalPanel_->setAnchorPoint({0.5f, 1});
    totalPanel_->setPosition(screenW / 2, screenH);
    addChild(totalPanel_, kTotalZ);
    totalLabel_ = eng::LabelBMFont::create(std::to_string(storedCrystals_), kFont);
    totalLabel_->setAnchorPoint({0, 0.5f});
    totalLabel_->setPosition(78, 69);
    totalLabel_->setScale(0.5f);
    totalPanel_->addChild(totalLabel_);

    // The boss track hangs just below the purse, the gain board just below the track: each clear
    // of the one above, so that the purse's count, the bosses' faces and the gain all show whole.
    eng::Sprite* progress = eng::Sprite::create("material/monky_process.png");
    progress->setAnchorPoint({0.5f, 1});
    const float barY = screenH - totalPanel_->getContentSize().height;
    progress->setPosition(screenW / 2, barY);
    addChild(progress);
    const eng::Size barSize = progress->getContentSize();
    float markX = kMarkerAfter;
    // With two encounters passed the marks sit at 100 and 185 and the bird at 185 + 45 = 230. With
    // none passed the loop is skipped and the bird waits at 45.
    for (int j = 0; j < run_.passedBossStage; ++j) {
        eng::Sprite* mark = eng::Sprite::create("material/monkey_process_del.png");
        markX = kFirstMark + kMarkStep * float(j);
        mark->setPosition(markX, barSize.height / 2);
        progress->addChild(mark);
        markX += kMarkerAfter;
    }
    eng::Sprite* marker = eng::Sprite::create("material/boss_process_bird_shadow.png");
    marker->setPosition(markX, barSize.height / 2);
    progress->addChild(marker, 2);
    marker_ = marker;
    if (RoleAnimationLayer* bird = AnimationUtil::shareAnimationUtil()->createByRID(run_.birdId)) {
        bird->setPosition(marker->getContentSize().width / 2, marker->getContentSize().height / 2);
        bird->run(3);
        marker->addChild(bird);
    }

    const float gainY = barY - barSize.height - kGap;
    eng::Sprite* gain = eng::Sprite::create("material/crystal_num_plus_bg.png");
    gain->setAnchorPoint({0.5f, 1});
    gain->setPosition(screenW / 2, gainY);
    addChild(gain);
    const eng::Size gainSize = gain->getContentSize();
    eng::LabelBMFont* times = eng::LabelBMFont::create("x", kFont);
    times->setScale(0.8f);
    times->setPosition(220, gainSize.height / 2 + 11);
    gain->addChild(times);
    gainLabel_ = eng::LabelBMFont::create(std::to_string(crystalGain_), kFont);
    gainLabel_->setAnchorPoint({0, 0.5f});
    gainLabel_->setScale(0.8f);
    gainLabel_->setPosition(258, gainSize.height / 2 + 7);
    gain->addChild(gainLabel_);

    const eng::Vec2 collectAt(screenW / 2 + 80, gainY);
    // The grey face lies at the same spot as the green button and below it, so it shows when there
    // is nothing to collect and again once collect_callback() hides the green one.
    eng::Node* grey =
        captioned("material/collect_gray.png", GlobalData::shareGlobalData()->getLocalCollect(), 0);
    grey->setAnchorPoint({0, 1});
    grey->setPosition(collectAt);
    addChild(grey);
    collectMenu_ = eng::Menu::create();
    collectMenu_->setPosition(0, 0);
    addChild(collectMenu_, 2);
    if (crystalGain_ > 0) {
        const char* text = GlobalData::shareGlobalData()->getLocalCollect();
        auto* button = eng::MenuItemSprite::create(captioned("material/collect_green.png", text, 0),
                                                   captioned("material/collect_green.png", text, 5),
                                                   [this](eng::Ref* sender) { collect_callback(sender); });
        button->setCallbackName("collect_callback");
        // The tag carries the gain to the callback: 37 crystals make 137, and collect_callback()
        // takes the 100 off again.
        button->setTag(crystalGain_ + kGainTagBase);
        button->setAnchorPoint({0, 1});
        button->setPosition(collectAt);
        collectMenu_->addChild(button);
        collectButton_ = button;
    }

    // A floor above the bird's best (or the day's) is the news of the run.
    if (run_.newBest || run_.newDailyBest) {
        // The daily wording needs both flags. A new daily best in a run not marked as daily gets
        // the plain text.
        const bool daily = run_.newDailyBest && run_.daily;
        const bool japanese = std::strcmp(GlobalData::shareGlobalData()->getLanguage(), "JPN") == 0;
        char text[96];
        if (japanese) {
            std::snprintf(text, sizeof text, daily ? "デイリーベスト更新！ %d階" : "ベスト更新！ %d階",
                          run_.floor);
        } else {
            std::snprintf(text, sizeof text, daily ? "NEW DAILY BEST: FLOOR %d" : "NEW BEST: FLOOR %d",
                          run_.floor);
        }
        bestLabel_ = GameLabel::create(text, GameLabel::banner(34, GameLabel::kSun));
        bestLabel_->setAnchorPoint({0.5f, 1});
        bestLabel_->setPosition(screenW / 2, gainY - gainSize.height - 8);
        addChild(bestLabel_, 3);
    }
}

// Defined here because the header only declares LabelBMFont, and the conversion to Node* needs the
// full type.
eng::Node* RogueResults::getGainLabel() const {
    return gainLabel_;
}

float RogueResults::lineY(int n) const {
    return containerHeight_ - kFirstLineBelowTop - kLineStep * float(n);
}

void RogueResults::buildLines() {
    const float screenW = GlobalData::screenWidth();
    const float left = run_.leftMargin;
    lines_ = achievementLines(GlobalData::shareGlobalData()->getAchievements(), run_.countOf);
    // 41 lines need 60 + 2870 + 40 = 2970 and fit the usual height; 42 need 3040 and make the
    // container grow.
    containerHeight_ = std::max(kContainerHeight, kFirstLineBelowTop + kLineStep * float(lines_.size()) + 40);

    container_ = eng::Node::create();
    container_->setContentSize({screenW, containerHeight_});
    scroll_ = eng::ScrollView::create({screenW, kViewHeight}, container_);
    scroll_->setDirection(eng::ScrollView::Direction::Vertical);
    scroll_->setPosition(0, kViewY);
    addChild(scroll_);
    // Opens the list at its top: the container's origin is at its lower end, so 700 - 3000 = -2300
    // brings the upper edge level with the window's.
    scroll_->setContentOffset({0, kViewHeight - containerHeight_});
    lineMenu_ = eng::Menu::create();
    lineMenu_->setPosition(0, 0);
    container_->addChild(lineMenu_, 2);

    for (size_t n = 0; n < lines_.size(); ++n) {
        Line& line = lines_[n];
        InfoListDto* info = line.info.get();
        const float y = lineY(int(n));
        const float x = left + 57;
        LabelStyle style = GameLabel::caption(30);
        style.align = eng::TextHAlignment::Left;
        style.maxWidth = kTextRoom;
        char text[320];
        std::snprintf(text, sizeof text, "%s %d", line.desc.c_str(), int(info->getLine()));
        GameLabel* label = GameLabel::create(text, style);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x, y);
        label->setTag(line.type == 0 ? 101 : 102);
        label->setUserObject(info);
        container_->addChild(label, 1);

        const eng::Vec2 barAt(x - 30, y - 30);
        eng::ProgressTimer* full = bar("material/achieve_100.png", 100);
        full->setPosition(barAt);
        container_->addChild(full);
        eng::ProgressTimer* now = bar("material/achieve_new.png", info->getPercent());
        now->setPosition(barAt);
        container_->addChild(now);
        // The bars share one place and later ones cover earlier ones. With 60 percent now and 45
        // before, the picture for new progress stays visible only between 45 and 60, which is what
        // the run added.
        if (line.type == 0) {
            eng::ProgressTimer* before = bar("material/achieve_old.png", info->getPrePercent());
            before->setPosition(barAt);
            container_->addChild(before);
        }
        // A line that pays nothing ends here with its text and bars, and its button stays null.
        if (info->getReward() < 1) {
            continue;
        }
        eng::Sprite* ruby = eng::Sprite::create("material/achieve_crystal.png");
        ruby->setPosition(left + 418, y);
        container_->addChild(ruby, 1);
        LabelStyle rewardStyle = GameLabel::caption(30);
        rewardStyle.align = eng::TextHAlignment::Left;
        rewardStyle.maxWidth = kRewardRoom;
        GameLabel* reward = GameLabel::create(rewardText(info->getReward()), rewardStyle);
        reward->setAnchorPoint({0, 0.5f});
        reward->setPosition(left + 445, y);
        container_->addChild(reward, 1);
        // Through the info, fly() writes the amount still owed into this label, and landed() hides
        // label and crystal once the reward is paid.
        info->setRewardTxt(reward);
        info->setRewardRuby(ruby);
        if (info->getPercent() >= 100) {
            auto* ok = eng::MenuItemSprite::create(
                plainFace("material/achieve_ok.png", 0), plainFace("material/achieve_ok.png", 5),
                [this](eng::Ref* sender) { displayFinalInfo_callback(sender); });
            ok->setCallbackName("displayFinalInfo_callback");
            ok->setTag(int(n));
            // The callback finds its line through this object, not through the tag.
            ok->setUserObject(info);
            ok->setAnchorPoint({0, 0.5f});
            ok->setPosition(left + 525, y);
            lineMenu_->addChild(ok);
            line.button = ok;
        } else {
            eng::Sprite* waiting = eng::Sprite::create("material/achieve_not.png");
            waiting->setAnchorPoint({0, 0.5f});
            waiting->setPosition(left + 525, y);
            container_->addChild(waiting, 1);
        }
    }
}

// Locks both menus for the length of a collection. With no overlay the cast gives null and only
// the menus of this node are locked.
void RogueResults::startCollecting() {
    if (auto* overlay = dynamic_cast<GameOverLayer*>(overlay_.get())) {
        overlay->hideMenu();
    }
    lineMenu_->setEnabled(false);
    collectMenu_->setEnabled(false);
}

// Called by the last landing, after it has finished with the info that collectingLine_ holds.
void RogueResults::endCollecting() {
    collectingLine_ = nullptr;
    if (auto* overlay = dynamic_cast<GameOverLayer*>(overlay_.get())) {
        overlay->showMenu();
    }
    lineMenu_->setEnabled(true);
    collectMenu_->setEnabled(true);
}

void RogueResults::showTotal() {
    totalLabel_->setString(std::to_string(storedCrystals_));
}

// A flight: the carrier waits `delay`, takes `amount` off what is left to pay and shows its crystal
// at `from`, flies to the purse, and adds the amount there.
void RogueResults::fly(int index, float delay, eng::Vec2 from, int amount, eng::Ref* line) {
    // Carriers serve in turn, so one starts again 5 x 0.05 = 0.25 seconds after its last start,
    // while a flight takes 0.1. Its earlier amount has therefore been paid in before carried_[k]
    // is overwritten; changes to the pool size or the timings have to keep that margin.
    const size_t k = size_t(index % kCarriers);
    eng::Node* carrier = carriers_[k];
    const eng::Vec2 purse(totalPanel_->getPositionX() - 75, totalPanel_->getPositionY() - 30);
    carrier->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::CallFunc::create([this, carrier, k, from, amount, line] {
            // This runs at take-off and not at the tap, so the shown amount falls flight by
            // flight. The captured line is a plain pointer; collectingLine_ holds a reference to
            // it until the last landing.
            carried_[k] = amount;
            if (auto* info = dynamic_cast<InfoListDto*>(line)) {
                info->setReward(info->getReward() - amount);
                if (auto* label = dynamic_cast<eng::LabelTTF*>(info->getRewardTxt())) {
                    label->setString(rewardText(info->getReward()));
                }
            } else {
                crystalGain_ -= amount;
                gainLabel_->setString(std::to_string(crystalGain_));
            }
            // The start is set only now because one carrier can have several flights queued: with
            // seven flights the first carrier flies the first and the sixth.
            carrier->setPosition(from);
            if (eng::Node* crystal = carrier->getChildByTag(kCrystalTag)) {
                crystal->setVisible(true);
            }
        }),
        eng::MoveTo::create(kFlightSeconds, purse),
        eng::CallFunc::create([this, carrier] { landed(carrier); }),
    }));
}

void RogueResults::landed(eng::Node* carrier) {
    const size_t k = size_t(std::find(carriers_.begin(), carriers_.end(), carrier) - carriers_.begin());
    // The amount joins the count in memory and on the label only; nothing is saved until the last
    // flight is down.
    storedCrystals_ += carried_[k];
    carried_[k] = 0;
    showTotal();
    if (eng::Node* crystal = carrier->getChildByTag(kCrystalTag)) {
        crystal->setVisible(false);
    }
    if (--flightsLeft_ > 0) {
        return;
    }
    // The last flight has landed: the purse and the mark of what was paid go in one flush.
    if (auto* info = dynamic_cast<InfoListDto*>(collectingLine_.get())) {
        {
            // The braces bound the group's lifetime: both writes happen inside it, and it ends
            // before the views are touched.
            SavedKeys::Group group;
            SavedKeys::setAchieveCollected(info->getCollectedKey(), true);
            SavedKeys::setCrystals(storedCrystals_);
        }
        if (info->getRewardTxt()) {
            info->getRewardTxt()->setVisible(false);
        }
        if (info->getRewardRuby()) {
            info->getRewardRuby()->setVisible(false);
        }
    } else {
        SavedKeys::storeCollectedCrystals(storedCrystals_);
    }
    endCollecting();
}

void RogueResults::collect_callback(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItem*>(sender);
    // A second tap during a collection would overwrite flightsLeft_ and lose count of the flights
    // under way, so it is ignored.
    if (!button || isCollecting() || crystalGain_ <= 0) {
        return;
    }
    ActorSceneHost::get()->playSound("material/sounds/tap.wav");
    const int gain = button->getTag() - kGainTagBase;
    // The smaller of the two is taken, so the flights can't carry off more than the gain still
    // left.
    const std::vector<int> flights = crystalFlights(std::min(gain, crystalGain_));
    button->setVisible(false);
    startCollecting();
    // Set before the first flight is queued, since landed() counts it down and isCollecting()
    // reads it.
    flightsLeft_ = int(flights.size());
    collectingLine_ = nullptr;
    // The menu stands at this node's origin, so the button's position already is in the
    // coordinates the carriers use.
    const eng::Vec2 from(button->getPositionX() - 250, button->getPositionY() - 60);
    for (size_t i = 0; i < flights.size(); ++i) {
        // Flight i leaves i x 0.05 seconds after the tap. For 23 crystals there are five flights,
        // the last leaving at 0.2 and landing at 0.3 seconds.
        fly(nextCarrier_++, float(i) * kFlightGap, from, flights[i], nullptr);
    }
}

void RogueResults::displayFinalInfo_callback(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItem*>(sender);
    auto* info = button ? dynamic_cast<InfoListDto*>(button->getUserObject()) : nullptr;
    // The reward in the info is counted down by the flights, so it is 0 after a full payment and
    // the same line can't be collected again.
    if (!info || isCollecting() || info->getReward() < 1) {
        return;
    }
    ActorSceneHost::get()->playSound("material/sounds/tap.wav");
    const std::vector<int> flights = rewardFlights(info->getReward());
    button->setVisible(false);
    startCollecting();
    flightsLeft_ = int(flights.size());
    // Marks this as a line's collection, which makes landed() store the line's collected key along
    // with the purse.
    collectingLine_ = info;
    const eng::Vec2 at =
        convertToNodeSpace(button->convertToWorldSpace({0, button->getContentSize().height / 2}));
    const eng::Vec2 from(at.x - 100, at.y);
    for (size_t i = 0; i < flights.size(); ++i) {
        fly(nextCarrier_++, float(i) * kFlightGap, from, flights[i], info);
    }
}
