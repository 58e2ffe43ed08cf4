/*
 * Turns text recipes into mono float samples and encodes samples as WAV or MP3. Both renderers
 * parse the whole recipe first, then add voices into one growing buffer, settle its length and
 * only then scale it to the wanted peak. That order matters: folding a tail into the start changes
 * the peak, so scaling has to come last. Music is reduced to the same voices as sounds, with one
 * voice for each note or drum hit. Noise comes from a seeded generator, so a recipe gives the same
 * samples on each run.
 */
#include "Synth.h"

#include "Common.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

namespace ag {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Start values for keys a recipe leaves out. Times are in seconds and frequencies in Hz. A to of 0
// or less means no sweep, and 0 switches off decay, vibrato, lowpass, highpass, attack or release.
// depth is a fraction of the frequency: 0.02 swings it by 2 percent each way.
struct Voice {
    std::string wave = "sine";
    std::string drum;
    double start = 0, len = 0.2, from = 440, to = -1;
    bool expSweep = true;
    double attack = 0.005, release = 0.03, decay = 0, gain = 0.5, duty = 0.5;
    double vibrato = 0, depth = 0, lowpass = 0, highpass = 0;
    uint32_t seed = 1;
};

// Must list each key that readVoice looks up; a key missing here is rejected before its value is
// read.
const char* const kVoiceKeys[] = {"wave",   "start",   "len",      "from", "to",   "sweep",
                                  "attack", "release", "decay",    "gain", "duty", "vibrato",
                                  "depth",  "lowpass", "highpass", "seed", "drum"};

// Keys are checked first, so a misspelt one is an error rather than a silent default. v supplies
// the defaults, and on failure it may be partly filled while bad says why.
bool readVoice(const KeyValues& kv, Voice& v, std::string& bad) {
    for (const auto& item : kv.items) {
        bool known = false;
        for (const char* k : kVoiceKeys) {
            known = known || item.first == k;
        }
        if (!known) {
            bad = "unknown key '" + item.first + "'";
            return false;
        }
    }
    v.wave = kv.get("wave", v.wave);
    if (v.wave != "sine" && v.wave != "square" && v.wave != "triangle" && v.wave != "saw" &&
        v.wave != "noise") {
        bad = "unknown wave '" + v.wave + "'";
        return false;
    }
    v.drum = kv.get("drum", v.drum);
    if (!v.drum.empty() && v.drum != "kick" && v.drum != "snare" && v.drum != "hat") {
        bad = "unknown drum '" + v.drum + "'";
        return false;
    }
    v.start = kv.number("start", v.start);
    v.len = kv.number("len", v.len);
    v.from = kv.number("from", v.from);
    v.to = kv.number("to", v.to);
    v.expSweep = kv.get("sweep", "exp") != "lin";
    v.attack = kv.number("attack", v.attack);
    v.release = kv.number("release", v.release);
    v.decay = kv.number("decay", v.decay);
    v.gain = kv.number("gain", v.gain);
    v.duty = kv.number("duty", v.duty);
    v.vibrato = kv.number("vibrato", v.vibrato);
    v.depth = kv.number("depth", v.depth);
    v.lowpass = kv.number("lowpass", v.lowpass);
    v.highpass = kv.number("highpass", v.highpass);
    v.seed = static_cast<uint32_t>(kv.number("seed", v.seed));
    // from is a divisor in the exponential sweep, so 0 cannot be let through, and start becomes an
    // unsigned sample index.
    if (v.len <= 0 || v.from <= 0 || v.start < 0) {
        bad = "len and from must be above 0, start not below 0";
        return false;
    }
    return true;
}

// Adds one voice into out (which grows as needed); time is in samples from the start of out.
void mixVoice(const Voice& v, std::vector<float>& out) {
    // Growing the buffer keeps what earlier voices added. A voice with start=0.2 and len=0.1 fills
    // samples 8820 to 13229.
    size_t first = static_cast<size_t>(v.start * kSampleRate);
    size_t count = static_cast<size_t>(v.len * kSampleRate);
    if (out.size() < first + count) {
        out.resize(first + count, 0.f);
    }
    double to = v.to > 0 ? v.to : v.from;
    double phase = 0;
    uint32_t rng = v.seed * 2654435761u + 12345u;
    double lp = 0, hpIn = 0, hpOut = 0, held = 0;
    double lpA = v.lowpass > 0 ? 1 - std::exp(-kTwoPi * v.lowpass / kSampleRate) : 1;
    double hpA = v.highpass > 0 ? std::exp(-kTwoPi * v.highpass / kSampleRate) : 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // u runs from 0 on the first sample to exactly 1 on the last, so the sweep ends on its
        // target; a one-sample voice would otherwise divide 0 by 0. Halfway from 440 to 880 the
        // exponential sweep is at about 622 Hz, the linear one at 660.
        double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        double freq = v.expSweep ? v.from * std::pow(to / v.from, u) : v.from + (to - v.from) * u;
        if (v.vibrato > 0) {
            freq *= 1 + v.depth * std::sin(kTwoPi * v.vibrato * t);
        }
        // The phase is accumulated, not computed from t, so a changing frequency bends the wave
        // without jumps. It is kept in the range 0 up to 1, which the wave shapes below rely on.
        phase += freq / kSampleRate;
        phase -= std::floor(phase);
        double s = 0;
        if (v.wave == "sine") {
            s = std::sin(kTwoPi * phase);
        } else if (v.wave == "square") {
            s = phase < v.duty ? 1 : -1;
        } else if (v.wave == "triangle") {
            // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            s = 4 * std::fabs(phase - 0.5) - 1;
        } else if (v.wave == "saw") {
            s = 2 * phase - 1;
        } else {
            // Noise is held for one period of freq, so "from" colours it.
            if (phase < freq / kSampleRate || i == 0) {
                // A phase smaller than one step means that it has just wrapped; the first sample
                // has not wrapped, hence the i == 0 case. At 9000 Hz a new value comes about every
                // 4.9 samples. The generator relies on 32-bit wraparound, and its upper 24 bits
                // are mapped to the range -1 up to, but not including, 1.
                rng = rng * 1664525u + 1013904223u;
                held = static_cast<double>(rng >> 8) / 8388608.0 - 1;
            }
            s = held;
        }
        // One-pole low-pass: lp moves the fraction lpA towards the input. At 6000 Hz lpA is about
        // 0.57; without a lowpass it is 1, so the input passes through.
        lp += lpA * (s - lp);
        s = lp;
        // The high-pass passes on changes of its input and lets a constant level die away. With
        // hpA at 0 it would output silence, so it is skipped when not asked for.
        if (hpA > 0) {
            hpOut = hpA * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        // Attack, release and decay multiply each other. The release is measured back from the end
        // of len, so it does not lengthen the voice, and after one decay time the level is at
        // about 0.37.
        double env = 1;
        if (v.attack > 0 && t < v.attack) {
            env = t / v.attack;
        }
        double left = v.len - t;
        if (v.release > 0 && left < v.release) {
            env *= std::max(0.0, left / v.release);
        }
        if (v.decay > 0) {
            env *= std::exp(-t / v.decay);
        }
        out[first + i] += static_cast<float>(s * env * v.gain);
    }
}

// Every sound peaks at 0.85 times its recipe's gain, so recipes set loudness, not mixing luck.
void finish(std::vector<float>& out, double gain) {
    float peak = 0;
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
    }
    // Silence has no peak to scale by, and dividing by it would fail.
    if (peak <= 0) {
        return;
    }
    // The target is capped at full scale: gain 1 with a peak of 0.4 scales by 2.125, while gain 2
    // aims at 1.0 and not 1.7.
    float scale = static_cast<float>(std::min(1.0, 0.85 * gain)) / peak;
    for (float& s : out) {
        s *= scale;
    }
}

// Adds whatever lies past length back onto the start, wrapping as often as needed, so a repeat
// carries the tail on. With length 11025 and 13230 samples, samples 11025 to 13229 land on 0 to
// 2204. A shorter buffer is padded with silence. length is a divisor and must not be 0.
void foldTail(std::vector<float>& out, size_t length) {
    for (size_t i = length; i < out.size(); ++i) {
        out[i % length] += out[i];
    }
    out.resize(length);
}

std::string where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

// Returns the MIDI note number, or -1 if tok is not a note. The table holds semitones above C: C4
// is 0 + 12 * 5 = 60, A4 is 69 and Bb3 is 11 - 1 + 48 = 58. The lowest accepted note, Cb0, gives
// 11, so -1 cannot be mistaken for a note.
int noteNumber(const std::string& tok) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (tok.size() < 2 || tok[0] < 'A' || tok[0] > 'G') {
        return -1;
    }
    int n = base[tok[0] - 'A'];
    size_t i = 1;
    if (tok[i] == '#') {
        ++n;
        ++i;
    } else if (tok[i] == 'b') {
        --n;
        ++i;
    }
    // The length test has to come first: for "C#", i is already 2 and there is no digit to read.
    if (i + 1 != tok.size() || tok[i] < '0' || tok[i] > '8') {
        return -1;
    }
    return n + 12 * (tok[i] - '0' + 1);
}

// Starts from a copy of the instrument, so settings not assigned below, such as gain and seed,
// still come from the recipe. Drum lengths are fixed and do not follow the step length, so a hit
// can ring on over later steps. The last branch is the hat, since readVoice accepts just three
// drum names.
Voice drumVoice(const Voice& inst, double start) {
    Voice v = inst;
    v.start = start;
    if (inst.drum == "kick") {
        v.wave = "sine";
        v.from = 150;
        v.to = 45;
        v.len = 0.22;
        v.attack = 0.001;
        v.decay = 0.09;
    } else if (inst.drum == "snare") {
        v.wave = "noise";
        v.from = 9000;
        v.len = 0.16;
        v.attack = 0.001;
        v.decay = 0.05;
        v.lowpass = 6000;
        v.highpass = 700;
    } else {
        v.wave = "noise";
        v.from = 16000;
        v.len = 0.05;
        v.attack = 0.001;
        v.decay = 0.015;
        v.highpass = 6000;
    }
    return v;
}

} // namespace

// Voices are collected before any is mixed, so "length", "gain" and "loop" may stand before or
// after them. Without a length, the sound ends with its last voice.
bool renderSfx(const std::string& recipe, const std::string& file, std::vector<float>& out,
               std::string& error) {
    out.clear();
    std::istringstream in(recipe);
    std::string line;
    int lineNo = 0;
    double length = 0, gain = 1;
    bool loop = false;
    std::vector<Voice> voices;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line.substr(0, line.find('#')));
        if (t.empty()) {
            continue;
        }
        auto words = splitWords(t);
        if (words[0] == "voice") {
            KeyValues kv;
            std::string bad;
            Voice v;
            if (!parseKeyValues(words, 1, kv, bad)) {
                error = where(file, lineNo) + "expected key=value, got '" + bad + "'";
                return false;
            }
            if (!readVoice(kv, v, bad)) {
                error = where(file, lineNo) + bad;
                return false;
            }
            voices.push_back(v);
        } else if (words[0] == "length" && words.size() == 2) {
            length = std::atof(words[1].c_str());
        } else if (words[0] == "gain" && words.size() == 2) {
            gain = std::atof(words[1].c_str());
        } else if (words[0] == "loop" && words.size() == 1) {
            loop = true;
        } else {
            error = where(file, lineNo) + "cannot read '" + t + "'";
            return false;
        }
    }
    if (voices.empty()) {
        error = file + ": a sound needs at least one voice";
        return false;
    }
    for (const auto& v : voices) {
        mixVoice(v, out);
    }
    if (length > 0) {
        size_t n = static_cast<size_t>(length * kSampleRate);
        if (loop) {
            foldTail(out, n);
        } else {
            // Without "loop" the sound is cut at the length, or padded with silence up to it.
            out.resize(n, 0.f);
        }
    }
    finish(out, gain);
    return true;
}

bool renderMusic(const std::string& recipe, const std::string& file, std::vector<float>& out,
                 std::string& error) {
    out.clear();
    std::istringstream in(recipe);
    std::string line;
    int lineNo = 0;
    double tempo = 120, gain = 1;
    int steps = 4;
    std::map<std::string, Voice> insts;
    // Holds each instrument once, by first declaration. A repeated "inst" line replaces the
    // settings without adding the name again, so its sequence is not mixed twice.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> seqs;
    while (std::getline(in, line)) {
        ++lineNo;
        // Here '#' starts a comment only at the beginning of a line, because notes such as F#5
        // contain it.
        std::string t = trim(line.substr(0, line.find('%')));
        if (t.empty() || t[0] == '#') {
            continue;
        }
        auto words = splitWords(t);
        if (words[0] == "tempo" && words.size() == 2) {
            tempo = std::atof(words[1].c_str());
        } else if (words[0] == "steps" && words.size() == 2) {
            steps = std::atoi(words[1].c_str());
        } else if (words[0] == "gain" && words.size() == 2) {
            gain = std::atof(words[1].c_str());
        } else if (words[0] == "inst" && words.size() >= 2) {
            KeyValues kv;
            std::string bad;
            Voice v;
            if (!parseKeyValues(words, 2, kv, bad)) {
                error = where(file, lineNo) + "expected key=value, got '" + bad + "'";
                return false;
            }
            if (!readVoice(kv, v, bad)) {
                error = where(file, lineNo) + bad;
                return false;
            }
            if (!insts.count(words[1])) {
                order.push_back(words[1]);
            }
            insts[words[1]] = v;
        } else if (words[0] == "seq" && words.size() >= 2) {
            if (!insts.count(words[1])) {
                error = where(file, lineNo) + "no instrument '" + words[1] + "'";
                return false;
            }
            const Voice& inst = insts[words[1]];
            for (size_t i = 2; i < words.size(); ++i) {
                const std::string& tok = words[i];
                // Notes are checked while the line number is known, so the mixing loop can use
                // noteNumber without testing for -1. For a drum instrument any token is accepted.
                if (inst.drum.empty() && tok != "." && tok != "_" && noteNumber(tok) < 0) {
                    error = where(file, lineNo) + "'" + tok + "' is not a note";
                    return false;
                }
                seqs[words[1]].push_back(tok);
            }
        } else {
            error = where(file, lineNo) + "cannot read '" + t + "'";
            return false;
        }
    }
    // These limits also keep the piece from having no samples: the shortest step, 60 / 400 / 16 s,
    // is still 413 samples long, and foldTail divides by the length.
    if (tempo < 20 || tempo > 400 || steps < 1 || steps > 16) {
        error = file + ": tempo or steps out of range";
        return false;
    }
    size_t total = 0;
    for (const auto& s : seqs) {
        total = std::max(total, s.second.size());
    }
    if (total == 0) {
        error = file + ": a piece needs at least one seq line";
        return false;
    }
    // At tempo 120 with 4 steps to the beat, a step lasts 0.125 s.
    double stepSec = 60.0 / tempo / steps;
    for (const auto& name : order) {
        const auto& seq = seqs[name];
        // An instrument without a seq line has nothing to play, and i % seq.size() would divide by
        // zero.
        if (seq.empty()) {
            continue;
        }
        const Voice& inst = insts[name];
        for (size_t i = 0; i < total; ++i) {
            const std::string& tok = seq[i % seq.size()];
            if (tok == "." || tok == "_") {
                continue;
            }
            if (!inst.drum.empty()) {
                mixVoice(drumVoice(inst, static_cast<double>(i) * stepSec), out);
                continue;
            }
            size_t hold = 1;
            // Holding looks through the repeats of a short sequence, so a "_" at its start extends
            // the last note of the round before. It stops at the end of the piece.
            while (i + hold < total && seq[(i + hold) % seq.size()] == "_") {
                ++hold;
            }
            Voice v = inst;
            v.start = static_cast<double>(i) * stepSec;
            // The last 5 percent stays silent, so that repeated notes are heard apart. A note held
            // for two steps of 0.125 s lasts 0.2375 s.
            v.len = static_cast<double>(hold) * stepSec * 0.95;
            // A4, number 69, is 440 Hz and 12 semitones double it; C4 gives about 261.6 Hz.
            // Clearing to keeps the note at one pitch even if the instrument names a sweep.
            v.from = 440.0 * std::pow(2.0, (noteNumber(tok) - 69) / 12.0);
            v.to = -1;
            mixVoice(v, out);
        }
    }
    // The length comes from the step count, not from where the sounds end. A kick on the last of 8
    // steps of 0.125 s runs to 1.095 s, and its last 0.095 s is added to the start.
    foldTail(out, static_cast<size_t>(static_cast<double>(total) * stepSec * kSampleRate));
    finish(out, gain);
    return true;
}

std::string encodeWav(const std::vector<float>& samples) {
    std::string out;
    // WAV numbers are little-endian; taking the bytes by shifts gives that order on any machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes and the samples.
    // The fields that follow are positional, so their order and widths must stay.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataSize);
    for (float s : samples) {
        // Clamping before scaling keeps the value within -32767 to 32767, so the cast to 16 bits
        // cannot wrap.
        long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

// Each way out after lame_init has to close the encoder. out is first assigned after encoding
// succeeds, so the earlier failures leave it untouched.
bool encodeMp3(const std::vector<float>& samples, std::string& out, std::string& error) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "lame_init failed";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    // The "Info" frame records the encoder's delay and padding, so that players which read it
    // (gapless decoders) loop the music without a gap; it holds no time or date.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "lame_init_params failed";
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    }
    // A quarter more than the sample count plus 7200 is LAME's worst case for one call. The same
    // buffer is reused for the flush and the Info frame, so its content must be copied to out
    // after each call.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 * 2);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buf.data(),
                               static_cast<int>(buf.size()));
    if (n < 0) {
        lame_close(lame);
        error = "MP3 encoding failed";
        return false;
    }
    out.assign(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(n));
    n = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
    if (n > 0) {
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(n));
    }
    // The stream starts with room for the Info frame; it can only be filled in at the end.
    size_t tagSize = lame_get_lametag_frame(lame, buf.data(), buf.size());
    // The frame overwrites the space kept for it and is not inserted, so the size of the stream
    // does not change.
    if (tagSize > 0 && tagSize <= out.size()) {
        std::memcpy(out.data(), buf.data(), tagSize);
    }
    lame_close(lame);
    return true;
}

} // namespace ag
