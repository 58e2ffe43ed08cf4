/*
 * Plays music and sound effects through SDL_mixer. Files are loaded on first use and kept by path,
 * with a failed load kept as null. Each effect started gets a number, which is looked up again
 * among the channels when the caller wants to stop, pause or resume it. If the device cannot be
 * opened, open_ is not set and calls skip the mixer, while volumes are still remembered.
 */
#include "engine/MixerAudio.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kChannels = 32;
// Maps 0..1 onto SDL_mixer's 0..128 scale, so 0.5 gives 64; input outside the range is clamped.
int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

MixerAudio::MixerAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("MixerAudio: no audio: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Stereo at 44100 Hz with 1024 sample frames per buffer, about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("MixerAudio: cannot open the audio device: %s", Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // Both arrays are indexed by channel number, so their size must match the count given to the
    // mixer. Id 0 means no effect.
    channelIds_.assign(kChannels, 0);
    channelChunks_.assign(kChannels, nullptr);
}

MixerAudio::~MixerAudio() {
    if (!open_) {
        return;
    }
    // Playback stops before the sounds are freed, because the mixer may still be reading them, and
    // they are freed before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [path, music] : music_) {
        if (music) {
            Mix_FreeMusic(music);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
}

// Null is cached too, so a missing file is searched for and reported once, not at each play.
// unloadEffect drops the entry and so allows another try.
Mix_Chunk* MixerAudio::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty() && open_) {
        chunk = Mix_LoadWAV(full.c_str());
    }
    if (!chunk) {
        if (!full.empty() && open_) {
            logWarning("MixerAudio: %s: %s", full.c_str(), Mix_GetError());
        }
        Assets::reportMissing("sound", path);
    }
    chunks_[path] = chunk;
    return chunk;
}

// Works like chunkFor, but no method here removes a single track: tracks stay loaded until the
// destructor.
Mix_Music* MixerAudio::musicFor(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) {
        return it->second;
    }
    Mix_Music* music = nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty() && open_) {
        music = Mix_LoadMUS(full.c_str());
    }
    if (!music) {
        if (!full.empty() && open_) {
            logWarning("MixerAudio: %s: %s", full.c_str(), Mix_GetError());
        }
        Assets::reportMissing("music", path);
    }
    music_[path] = music;
    return music;
}

void MixerAudio::preloadBackgroundMusic(const std::string& path) {
    musicFor(path);
}

void MixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* music = musicFor(path);
    musicPlaying_ = true;
    if (music) {
        Mix_VolumeMusic(mixVolume(musicVolume_));
        // Mix_PlayMusic counts plays, so 1 is once through; Mix_PlayChannel in playEffect counts
        // repeats, so there 0 is once through.
        Mix_PlayMusic(music, loop ? -1 : 1);
    } else if (open_) {
        // A track that cannot be loaded still ends the previous one.
        Mix_HaltMusic();
    }
}

void MixerAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    if (open_) {
        Mix_HaltMusic();
    }
}

void MixerAudio::pauseBackgroundMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void MixerAudio::resumeBackgroundMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    if (!open_) {
        return false;
    }
    // SDL_mixer reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) {
        Mix_VolumeMusic(mixVolume(musicVolume_));
    }
}

void MixerAudio::preloadEffect(const std::string& path) {
    chunkFor(path);
}

void MixerAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        return;
    }
    if (it->second) {
        // Channels last given this chunk are cleared before it is freed, so that none keeps a
        // pointer to freed memory.
        for (int ch = 0; ch < kChannels && open_; ++ch) {
            if (channelChunks_[size_t(ch)] == it->second) {
                Mix_HaltChannel(ch);
                channelIds_[size_t(ch)] = 0;
                channelChunks_[size_t(ch)] = nullptr;
            }
        }
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop) {
    unsigned id = nextId_++;
    // On wrap-around 0 is skipped, because channelOf takes it as no effect.
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        return id; // silence: the caller's id stays usable
    }
    // A loaded chunk implies an open device, so the channel arrays have their size. With all 32
    // channels busy this gives -1, and the returned id simply matches no channel.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        return id;
    }
    // The mixer picks the channel, so its volume can be set only once the effect has started.
    Mix_Volume(ch, mixVolume(effectsVolume_));
    channelIds_[size_t(ch)] = id;
    channelChunks_[size_t(ch)] = chunk;
    return id;
}

// A channel reused by playEffect holds the newer id, so the older id gives -1. Paused channels
// still count as playing, which lets resumeEffect find them.
int MixerAudio::channelOf(unsigned id) const {
    if (!open_ || id == 0) {
        return -1;
    }
    for (int ch = 0; ch < int(channelIds_.size()); ++ch) {
        if (channelIds_[size_t(ch)] == id) {
            // The channel may have finished or been taken by a newer effect.
            return Mix_Playing(ch) ? ch : -1;
        }
    }
    return -1;
}

void MixerAudio::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        channelIds_[size_t(ch)] = 0;
    }
}

void MixerAudio::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) {
        Mix_Pause(ch);
    }
}

void MixerAudio::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) {
        Mix_Resume(ch);
    }
}

void MixerAudio::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
        std::fill(channelIds_.begin(), channelIds_.end(), 0u);
    }
}

void MixerAudio::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void MixerAudio::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void MixerAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) {
        // Channel -1 means all of them, so sounds already playing change too.
        Mix_Volume(-1, mixVolume(effectsVolume_));
    }
}

} // namespace eng
