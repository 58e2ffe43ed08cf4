#pragma once

#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;
struct LayoutSequence;
struct LayoutTrackBase;
class LayoutPlayer;

// Plays the named sequences of one layout file over the nodes the file built. A sequence runs as an
// action of the root node, so it moves with the director's fixed steps (a 0.5 s sequence started
// between frames ends on the 30th step), pauses with the root and stops when the root is cleaned up.
//
// Starting a sequence first puts every property it animates at its first key, and every property
// that only other sequences animate back to its value in the node tree. At the end the completion
// call-back gets the sequence's name; then the sequence's chain starts, unless the call-back started
// a sequence itself. A sequence never repeats by itself.
//
// The root owns its manager (as the root's user object); the manager does not own the root, so use
// it only while the root lives.
class AnimationManager : public Ref {
public:
    using CompletedCallback = std::function<void(const std::string& sequenceName)>;

    static AnimationManager* create();
    bool init() { return true; }
    ~AnimationManager() override;

    // Returns false (with a log line) when the file has no sequence of that name; what ran goes on.
    bool runAnimationsForSequenceNamed(const std::string& name);
    // Stops the running sequence where it is, without a completion.
    void stopAnimations();
    // "" when nothing runs (also once a sequence has ended and nothing followed it).
    const std::string& getRunningSequenceName() const;
    const std::string& getLastCompletedSequenceName() const { return lastCompleted_; }
    // Seconds into the running sequence.
    double getElapsed() const { return elapsed_; }

    // One call-back; `target` names who it belongs to (not retained). An empty function clears it.
    void setAnimationCompletedCallback(Ref* target, CompletedCallback fn);
    void clearAnimationCompletedCallback() { setAnimationCompletedCallback(nullptr, nullptr); }
    Ref* getAnimationCompletedTarget() const { return completedTarget_; }
    bool hasAnimationCompletedCallback() const { return bool(completed_); }

    // The sequence that starts by itself when `name` ends ("" for none). False for unknown names.
    bool chain(const std::string& name, const std::string& next);
    bool hasSequence(const std::string& name) const;
    std::vector<std::string> getSequenceNames() const;
    // Seconds; negative for an unknown name.
    float getSequenceDuration(const std::string& name) const;
    const std::string& getAutoPlaySequenceName() const { return autoPlay_; }

    Node* getRootNode() const { return root_; }

    // Sounds of sequences play only while this is on (the game ties it to its sound switch).
    static void setSoundEnabled(bool on);
    static bool isSoundEnabled();

    // Used by the reader.
    void setRootNode(Node* root) { root_ = root; }
    void setSource(const std::string& file, int line);
    void setAutoPlaySequenceName(const std::string& name) { autoPlay_ = name; }
    void addSequence(std::unique_ptr<LayoutSequence> sequence);
    // Records the tree's values of every animated property (the values sequences return to).
    void captureBaseValues();

private:
    friend class LayoutPlayer;
    LayoutSequence* find(const std::string& name) const;
    void start(LayoutSequence* sequence);
    void applyResetRule(const LayoutSequence& sequence);
    // Called by the player once per step.
    void advance(double dt);
    void complete();
    void playerGone(LayoutPlayer* player);

    Node* root_ = nullptr; // non-owning: the root owns the manager
    std::string file_;
    int line_ = 0;
    std::string autoPlay_;
    std::vector<std::unique_ptr<LayoutSequence>> sequences_;
    std::vector<std::unique_ptr<LayoutTrackBase>> bases_;

    LayoutSequence* running_ = nullptr;
    LayoutPlayer* player_ = nullptr; // non-owning: the root's action manager owns it
    double elapsed_ = 0;
    size_t nextEvent_ = 0;
    unsigned generation_ = 0;
    std::string lastCompleted_;

    Ref* completedTarget_ = nullptr; // non-owning
    CompletedCallback completed_;
};

} // namespace eng
