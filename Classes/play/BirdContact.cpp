/*
 * Judges a collision of two birds in steps: touching() feeds bump(), and bump() feeds meet().
 * These only read the birds; turnBack() is the one that changes a bird, and the caller decides
 * when to use it.
 */
#include "play/BirdContact.h"

#include "actors/Bird.h"

#include <cmath>

bool BirdContact::touching(const Bird* a, const Bird* b) {
    return std::fabs(b->getPositionY() - a->getPositionY()) < a->getHeight() &&
           std::fabs(b->getPositionX() - a->getPositionX()) < a->getWidth();
}

BirdContact::Bump BirdContact::bump(const Bird* a, const Bird* b) {
    if (!touching(a, b)) {
        return Bump::None;
    }
    const float dx = b->getPositionX() - a->getPositionX();
    const float da = a->getDirectionX();
    // The first bird runs toward the second.
    const bool aAhead = (dx > 0 && da > 0) || (dx < 0 && da < 0);
    // With the first at 100 heading 1 and the second at 150 heading -1, both ran in; with the
    // headings swapped they are parting, which is no bump.
    if (da != b->getDirectionX()) {
        return aAhead ? Bump::Both : Bump::None;
    }
    return aAhead ? Bump::First : Bump::Second;
}

BirdContact::Meeting BirdContact::meet(const Bird* a, const Bird* b, bool firstIsPlayer) {
    Meeting m;
    m.bump = bump(a, b);
    if (m.bump == Bump::None) {
        return m;
    }
    // A head-on bump counts for both birds, so each test rules out only the other bird's case.
    const bool firstRanIn = m.bump != Bump::Second;
    const bool secondRanIn = m.bump != Bump::First;
    const bool sendsAway = !b->getImmuneSkill() && (a->getShadowKick() || a->getUpperFist());
    m.firstTurns = firstRanIn && !a->getPaused() && !(firstIsPlayer && sendsAway);
    m.secondTurns = secondRanIn && !b->getPaused();
    m.strike = firstIsPlayer && firstRanIn;
    return m;
}

void BirdContact::turnBack(Bird* bird) {
    bird->setDirectionX(-bird->getDirectionX());
    if (bird->getDirectionX() < 0) {
        bird->faceLeft();
    } else {
        bird->faceRight();
    }
    bird->hit();
}
