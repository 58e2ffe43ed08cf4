#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"

namespace {
constexpr float kDropOutLine = -800;
} // namespace

// The field hazards (play/HazardField) in rogue play's frame.
void GameScene::tick_fan(Bird* bird) {
    if (!zooming_) {
        hazards_.blow(bird);
    }
}

void GameScene::tick_walls() {
    // Walls stand still: nothing to do each frame.
}

void GameScene::checkBirdAndWalls(Bird* bird) {
    hazards_.bounceOffWalls(bird, stairs_);
}

void GameScene::checkBirdAndJellys(Bird* bird) {
    hazards_.bounceOffJellies(bird);
}

void GameScene::tick_jelly() {
    if (!zooming_) {
        hazards_.tickJellies(stairs_, coins_, camera_, kDropOutLine);
    }
}

void GameScene::tick_drop() {
    if (!zooming_) {
        hazards_.tickDrops(stairs_, camera_, kDeathLine);
    }
}

// Health packs heal the player alone.
void GameScene::checkBirdAndDrops(Bird* bird) {
    if (bird && isPlayer(bird) && hazards_.heal(bird) > 0) {
        updateHpBox();
    }
}

// The boss area is passed: stones soften into clouds and the downward fans go.
void GameScene::stone_meltdown() {
    hazards_.meltStones(stairs_);
}
