#pragma once

class Bird;

// Two birds against each other, for every play scene: whether they touch and who ran into whom.
// What a bump costs or earns (a strike, a slash, a counter-hit) is the mode's; so is whether a bird
// turns (a frozen bird does not).
class BirdContact {
public:
    enum class Bump {
        None,   // apart, or running away from each other
        Both,   // head-on: each ran into the other
        First,  // the first bird caught up with the second from behind
        Second, // the second caught up with the first
    };

    // The birds touch when their centres are closer than the first bird's height vertically and
    // its width horizontally.
    static bool touching(const Bird* a, const Bird* b);
    static Bump bump(const Bird* a, const Bird* b);

    // What a meeting of two touching birds comes to, before any of it is done: the bird that ran
    // into the other turns back (both when they met head-on), unless it is frozen in a bubble; the
    // player turns only from a bird immune to its skills, or when it has neither the shadow kick
    // nor the upper fist to send the other bird away. The player strikes the other bird when it
    // was the one that ran into it; two non-player birds only bump.
    struct Meeting {
        Bump bump = Bump::None;
        bool firstTurns = false;
        bool secondTurns = false;
        bool strike = false;
    };
    static Meeting meet(const Bird* a, const Bird* b, bool firstIsPlayer);
    // The bird turns back: the other way, facing it, with its hit reaction.
    static void turnBack(Bird* bird);
};
