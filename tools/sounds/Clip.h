#pragma once
// One clip of the game's sound set as the synthesiser makes it: its resource name, whether
// the game loops it, its sample rate and its samples (mono, full scale at 1).

#include "Dsp.h"

#include <string>
#include <vector>

namespace rivulet::sounds {

struct Clip {
    std::string name; // "Sounds/tap_1": the file is <resources>/Sounds/tap_1.ogg
    bool loop = false;
    double sampleRate = 22050.0;
    Samples samples;
};

// Loops play at the mixer's own rate: a clip that must be resampled on loading gets its two
// ends filtered apart, and the seam of a loop would tick. One-shots start and end in
// silence and can take half the rate.
inline constexpr double kLoopRate = 44100.0;
inline constexpr double kOneShotRate = 22050.0;

// The effects: taps, water, waterfall, wind, stars and the win.
std::vector<Clip> MakeEffects();
// The menu's and the levels' music.
std::vector<Clip> MakeMusic();

} // namespace rivulet::sounds
