/*
 * Draws a translucent band with two text lines at the foot of the screen while a recorded run is
 * watched. init builds the band and both labels once. visit then puts the status text together at
 * each draw, from the application's playback state, the director's frame count and the callbacks
 * in Facts, before the base node draws the children. shown_ keeps the text last given to the
 * label, so an unchanged text is not set again.
 */
#include "ReplayBanner.h"

#include "core/GameLabel.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"

#include <cstdio>

namespace {

constexpr float kBandHeight = 84;

// "1:05.50": minutes, seconds and hundredths of the run's own time.
std::string clock(uint64_t frames) {
    char text[32];
    // Multiplies before dividing to keep the fraction of a second: 3930 frames give 6550
    // hundredths, printed as 1, 05 and 50.
    uint64_t hundredths = frames * 100 / 60;
    std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", static_cast<unsigned long long>(hundredths / 6000),
                  static_cast<unsigned long long>(hundredths / 100 % 60),
                  static_cast<unsigned long long>(hundredths % 100));
    return text;
}

} // namespace

ReplayBanner* ReplayBanner::create(Facts facts) {
    auto* banner = new ReplayBanner();
    if (!banner->init(std::move(facts))) {
        delete banner;
        return nullptr;
    }
    banner->autorelease();
    return banner;
}

bool ReplayBanner::init(Facts facts) {
    if (!eng::Node::init()) {
        return false;
    }
    facts_ = std::move(facts);
    eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    auto* band = eng::LayerColor::create(eng::Color4B{30, 24, 48, 190}, screen.width, kBandHeight);
    // At the bottom, clear of the head-up display at the top that a watcher wants to read.
    band->setPosition(0, 0);
    addChild(band);
    line_ = GameLabel::create("REPLAY", GameLabel::banner(26, GameLabel::kWhite));
    line_->setPosition(screen.width / 2, kBandHeight * 0.66f);
    band->addChild(line_);
    keys_ = GameLabel::create("Space pause   Right one frame   Up / Down speed   Esc close",
                              GameLabel::banner(18, GameLabel::kSun));
    keys_->setPosition(screen.width / 2, kBandHeight * 0.25f);
    band->addChild(keys_);
    return true;
}

void ReplayBanner::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld,
                         uint8_t parentOpacity, eng::Color3B parentColor) {
    eng::PlaybackState state = eng::Application::playbackState();
    uint64_t frame = eng::Director::getInstance()->getFrameCount();
    // Either callback may be left empty; it then counts as 0, which for the mismatch means none.
    uint64_t mismatch = facts_.mismatchFrame ? facts_.mismatchFrame() : 0;
    uint64_t checked = facts_.checkedHashes ? facts_.checkedHashes() : 0;
    std::string text = "REPLAY " + clock(frame) + " / " + clock(facts_.frames);
    // At most one note is added, the first that applies: skipping hides the end, the end hides a
    // pause, and a pause hides the speed.
    if (state.skipping) {
        text += "  running through to the climb";
    } else if (frame >= facts_.frames) {
        text += "  the end";
    } else if (state.paused) {
        text += "  paused";
    } else if (state.speed != 1) {
        char speed[16];
        // %g drops trailing zeros, so a speed of 2 reads "x2" and a half reads "x0.5".
        std::snprintf(speed, sizeof speed, "  x%g", state.speed);
        text += speed;
    }
    if (mismatch) {
        text += "  DIFFERS at frame " + std::to_string(mismatch);
        line_->setColor(eng::Color3B{255, 130, 130});
    } else {
        text += "  " + std::to_string(checked) + (checked == 1 ? " hash" : " hashes") + " match";
        line_->setColor(eng::Color3B{255, 255, 255});
    }
    if (text != shown_) {
        shown_ = text;
        line_->setString(text);
    }
    eng::Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
}
