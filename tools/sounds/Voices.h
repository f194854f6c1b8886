#pragma once
// The instruments the clips and the music are played on. Each renders one note into a
// buffer of its own, starting at sample 0, with a soft attack (no note begins with a step)
// and a tail that dies away to silence.

#include "Dsp.h"

namespace rivulet::sounds {

struct Partial {
    double ratio;     // of the fundamental
    double amplitude; // at the start
    double decay;     // seconds for the partial to fall to 1/e
};

// Damped partials: struck wood, bars and bells are all this, with different ratios.
Samples Struck(double hz, const std::vector<Partial>& partials, double attack, double seconds,
               double sampleRate);

// A struck wooden knock: low partials that die within a few hundredths of a second.
Samples WoodKnock(double hz, double decay, double sampleRate);
// A soft mallet on a tuned bar: the warm lead of the music.
Samples Mallet(double hz, double seconds, double sampleRate);
// A small bell with a shimmer an octave up: the stars and the win.
Samples Bell(double hz, double seconds, double sampleRate);
// A plucked string, rounder and shorter than the mallet: the game music's arpeggios.
Samples Pluck(double hz, double seconds, double sampleRate);
// A slow warm chord tone: three slightly detuned sines that swell in and fade out.
Samples Pad(double hz, double seconds, double sampleRate);
// A round low note.
Samples Bass(double hz, double seconds, double sampleRate);

} // namespace rivulet::sounds
