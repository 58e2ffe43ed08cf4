#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Sound effects and background music. The window uses the mixer backend; tests and headless runs use
// the recording backend, which plays nothing but remembers every call so a test can assert on it.
class Audio {
public:
    virtual ~Audio() = default;

    static Audio* get();
    // Installs a backend (the previous one is destroyed); null restores the recording one.
    static void install(std::unique_ptr<Audio> backend);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Returns an id (never 0) for stopping, pausing and resuming.
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() const = 0;
};

// Plays nothing; records every call. A sound or music file that is not found through the search
// paths is reported as missing (once per path), as the mixer would, so strict runs without sound
// output still catch it.
class RecordingAudio : public Audio {
public:
    struct Event {
        std::string call; // "playEffect", "stopEffect", "playBackgroundMusic", ...
        std::string path;
        unsigned id = 0;
        bool loop = false;
    };
    struct Playing {
        unsigned id;
        std::string path;
        bool loop;
        bool paused;
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setBackgroundMusicVolume(float v) override { musicVolume_ = v; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override { effectsVolume_ = v; }
    float getEffectsVolume() const override { return effectsVolume_; }

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // How many times an effect with this path was started.
    int timesPlayed(const std::string& path) const;
    // Effects started with loop and not stopped.
    std::vector<Playing> loopingEffects() const;
    const std::string& musicPath() const { return musicPath_; }
    bool isMusicPaused() const { return musicPaused_; }

private:
    void checkFile(const char* kind, const std::string& path);

    std::vector<Event> events_;
    std::vector<Playing> playing_;
    std::set<std::string> checked_;
    unsigned nextId_ = 1;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

} // namespace eng
