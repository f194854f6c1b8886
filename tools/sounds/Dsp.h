#pragma once
// The synthesiser's arithmetic. Every clip must come out bit for bit the same on every build
// (g++ or clang++, optimised or not), so nothing here calls the C library's maths: the sine
// and the exponential are our own polynomials, noise is our own generator, and the tool is
// compiled without fused multiply-adds. Only + - * / and floor reach the hardware, and
// those round the same everywhere.
//
// Sections: numbers, noise, filters, buffers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rivulet::sounds {

// ---- numbers ----

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

double Sin(double x);
double Cos(double x);
// e^x for |x| up to a few hundred.
double Exp(double x);
// 2^x.
double Exp2(double x);
// The frequency of a MIDI note (69 is A 440 Hz).
double NoteHz(double note);
// A level in decibels as a ratio of amplitudes (-6 dB is about a half).
double DecibelsToRatio(double decibels);

// A smooth rise from 0 to 1 over [0, 1] (half a cosine), clamped outside.
double SmoothStep(double t);

// ---- noise ----

// A small fast generator (xorshift64*), the same sequence on every machine for one seed.
class Noise {
public:
    explicit Noise(uint64_t seed);
    uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [-1, 1).
    double Signed();
    double Range(double low, double high);
    int Below(int count);

private:
    uint64_t state_;
};

// ---- filters ----

// One pole: a gentle slope of 6 dB per octave above (or below) the cut-off.
class OnePole {
public:
    OnePole(double cutoffHz, double sampleRate);
    double Low(double x);
    double High(double x);

private:
    double a_;
    double state_ = 0.0;
};

// The cookbook biquad: band-pass (constant peak gain) and low-pass, retunable per sample.
class Biquad {
public:
    void SetBandPass(double centreHz, double q, double sampleRate);
    void SetLowPass(double cutoffHz, double q, double sampleRate);
    double Process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// ---- buffers ----

using Samples = std::vector<double>;

// Adds `sound` into `into` from `at` on; a loop wraps what runs past its end to its start,
// so a note that rings across the loop point is heard whole on the way round.
void MixInto(Samples& into, const Samples& sound, long at, double gain, bool wrap);

// Runs a filter over a loop twice and keeps the second pass, so the filter's memory at the
// start is what the end of the loop left: no step where the loop comes round.
template <class Filter> Samples FilterLoop(const Samples& in, Filter& filter) {
    for (double x : in)
        filter(x);
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = filter(in[i]);
    return out;
}

double Peak(const Samples& samples);
double Rms(const Samples& samples);
// Scales so that the peak sits at `peakDecibels` (below full scale).
void NormalizePeak(Samples& samples, double peakDecibels);
// Scales to an RMS of `rmsDecibels`, then lowers again if the peak would pass `peakDecibels`.
void NormalizeRms(Samples& samples, double rmsDecibels, double peakDecibels);
// A raised-cosine fade over the first and last samples of a one-shot.
void FadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds, double sampleRate);

} // namespace rivulet::sounds
