// A small synthesizer for the game's sounds and music, driven by text recipes.
//
// Sound recipe (".sfx"): one "voice" line per sound layer, keys in any order:
//   voice wave=square start=0 len=0.12 from=440 to=880 sweep=exp attack=0.005 release=0.05
//         decay=0.1 gain=0.4 duty=0.5 vibrato=6 depth=0.02 lowpass=3000 highpass=200 seed=1
//   wave: sine, square, triangle, saw, noise; times in seconds, frequencies in Hz.
//   "length S" fixes the length, "gain G" the loudness (the sound peaks at 0.85 x G), "loop" folds the tail
//   into the start so that the sound repeats without a click.
// Music recipe (".mus"): "tempo BPM", "steps N" (steps per beat), "gain G" (as above),
//   "inst NAME key=value..." (the voice keys above, plus drum=kick|snare|hat),
//   "seq NAME tokens..." appends steps to that instrument: a note like C4, F#5 or Bb3,
//   "_" holds the previous note one more step, "." is a rest, any other token strikes a drum.
//   Shorter sequences repeat to the length of the longest; the piece loops seamlessly.
//   "#" at the start of a line or "%" anywhere begins a comment ("#" also marks sharps).
#pragma once

#include <string>
#include <vector>

namespace ag {

constexpr int kSampleRate = 44100;

bool renderSfx(const std::string& recipe, const std::string& file, std::vector<float>& out,
               std::string& error);
bool renderMusic(const std::string& recipe, const std::string& file, std::vector<float>& out,
                 std::string& error);

// 16-bit mono PCM WAV.
std::string encodeWav(const std::vector<float>& samples);
// Constant-bit-rate mono MP3 with an Info frame (encoder delay and padding) and no ID3 tags;
// equal samples give equal bytes.
bool encodeMp3(const std::vector<float>& samples, std::string& out, std::string& error);

} // namespace ag
