/*
 * Finds the play screen among the running scene's children and puts up a quit-or-continue pop-up
 * whose answer comes back as a notification. Both answers are observed in the screen's name before
 * the pop-up opens, and whichever arrives ends the listening for both.
 */
#include "core/PlayPause.h"

#include "Layers/InstructionLayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

PlayPause* PlayPause::running() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (eng::Node* child : scene->getChildren()) {
        // A node matches only if its class also derives from PlayPause; grandchildren of the scene
        // are not searched.
        if (auto* play = dynamic_cast<PlayPause*>(child)) {
            return play;
        }
    }
    return nullptr;
}

bool PlayPause::isPauseQuestion(const std::string& id) {
    return id == kReturnQuestion || id == kStageReturnQuestion;
}

bool PlayPause::askToQuitOrContinue(eng::Layer* screen, std::function<void()> quit, const char* question) {
    if (!screen || InstructionLayer::showingInstructionCount() > 0) {
        return false;
    }
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    auto stopListening = [screen] {
        eng::NotificationCenter::getInstance()->removeObserver(screen, "instruction_ok");
        eng::NotificationCenter::getInstance()->removeObserver(screen, "instruction_cancel");
    };
    centre->addObserver(
        screen,
        [stopListening, quit](eng::Ref*) {
            // Listening ends before `quit` runs, because `quit` leaves the screen the observers
            // are registered for.
            stopListening();
            quit();
        },
        "instruction_ok");
    centre->addObserver(
        screen, [stopListening](eng::Ref*) { stopListening(); }, "instruction_cancel");
    // Without a pop-up no answer belongs to this call, and observers left behind would react to
    // the next pop-up's answer.
    if (!InstructionLayer::showInstructionBy(question, screen, false)) {
        stopListening();
        return false;
    }
    eng::log("PlayPause: play waits for a tap on \"%s\"", question);
    return true;
}
