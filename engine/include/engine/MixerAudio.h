#pragma once

#include "engine/Audio.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Sound through SDL_mixer: effects on mixing channels, one music stream. A file that cannot be
// loaded is reported as a missing asset once and plays as silence (its id is still valid).
class MixerAudio : public Audio {
public:
    // Opens the audio device; isOpen() tells whether that worked.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    bool isOpen() const { return open_; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // The mixing channel an effect id plays on, or -1 when it has ended (or never played).
    int channelOf(unsigned id) const;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_; // null: known to be missing
    std::map<std::string, Mix_Music*> music_;
    std::vector<unsigned> channelIds_; // effect id per channel
    std::vector<Mix_Chunk*> channelChunks_;
    unsigned nextId_ = 1;
    bool musicPlaying_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

} // namespace eng
