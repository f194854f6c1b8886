/*
 * Supplies the arithmetic that sounds are built from. Sin and Exp reduce their argument to a small
 * range and sum a series there; cosine, fades, pitches, decibels and filter coefficients all go
 * through them. Noise and the filters carry state from call to call, so samples must be fed in
 * order, with a separate filter for each signal. The buffer functions work on whole clips,
 * changing them in place.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace rivulet::sounds {
namespace {

// sin on [-pi/2, pi/2] by its Taylor series to x^17: the error there is below 1e-15.
double SinNear(double x) {
    // Each term comes from the one before: n = 1 divides by 2 * 3 to give -x^3/6, and n = 8
    // reaches x^17.
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// e^x on [-ln2/2, ln2/2] by its series to x^14.
double ExpNear(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term *= x / static_cast<double>(n);
        sum += term;
    }
    return sum;
}

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

} // namespace

// ---- numbers ----

double Sin(double x) {
    // Into [-pi, pi], then folded into [-pi/2, pi/2] where the series is accurate.
    x -= kTwoPi * std::floor(x / kTwoPi + 0.5);
    // Uses sin(pi - x) = sin(x): 3pi/4 becomes pi/4.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    return SinNear(x);
}

double Cos(double x) {
    return Sin(x + kPi / 2);
}

double Exp(double x) {
    // Picks the nearest power of two. For x = 1, k is 1, the series gets about 0.307, and the
    // result is doubled once.
    const double k = std::floor(x / kLn2 + 0.5);
    double result = ExpNear(x - k * kLn2);
    // Scaling by whole powers of two is exact.
    const int whole = static_cast<int>(k);
    // At most one of these loops runs, depending on the sign of k.
    for (int i = 0; i < whole; ++i)
        result *= 2.0;
    for (int i = 0; i > whole; --i)
        result *= 0.5;
    return result;
}

double Exp2(double x) {
    return Exp(x * kLn2);
}

double NoteHz(double note) {
    // Twelve notes double the frequency: note 81 gives 880 Hz.
    return 440.0 * Exp2((note - 69.0) / 12.0);
}

double DecibelsToRatio(double decibels) {
    return Exp(decibels / 20.0 * kLn10);
}

double SmoothStep(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    return 0.5 - 0.5 * Cos(kPi * t);
}

// ---- noise ----

Noise::Noise(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}

// Zero would map to itself here, hence the constructor's replacement for a zero seed. The final
// multiplication scrambles the output, not the state.
uint64_t Noise::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dULL;
}

double Noise::Unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1 is never
    // reached.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::Signed() {
    return Unit() * 2.0 - 1.0;
}

double Noise::Range(double low, double high) {
    return low + (high - low) * Unit();
}

// A count of zero or less returns 0 without advancing the sequence.
int Noise::Below(int count) {
    return count > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(count)) : 0;
}

// ---- filters ----

OnePole::OnePole(double cutoffHz, double sampleRate) : a_(1.0 - Exp(-kTwoPi * cutoffHz / sampleRate)) {}

// Low and High advance the same state, so call just one of them per sample.
double OnePole::Low(double x) {
    state_ += a_ * (x - state_);
    return state_;
}

double OnePole::High(double x) {
    return x - Low(x);
}

// Only coefficients change; the past samples stay, so retuning mid-sound does not restart the
// filter. Needs q above 0 and a centre between 0 and half the sample rate.
void Biquad::SetBandPass(double centreHz, double q, double sampleRate) {
    const double w = kTwoPi * centreHz / sampleRate;
    const double alpha = Sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b1_ = 0.0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * Cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
}

void Biquad::SetLowPass(double cutoffHz, double q, double sampleRate) {
    const double w = kTwoPi * cutoffHz / sampleRate;
    const double alpha = Sin(w) / (2.0 * q);
    const double cosw = Cos(w);
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 - cosw) / 2.0 / a0;
    b1_ = (1.0 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first, or it would be overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// ---- buffers ----

void MixInto(Samples& into, const Samples& sound, long at, double gain, bool wrap) {
    const long length = static_cast<long>(into.size());
    if (length == 0) return;
    for (size_t i = 0; i < sound.size(); ++i) {
        long place = at + static_cast<long>(i);
        if (wrap) {
            // The remainder keeps the sign: for a length of 100, -30 stays -30 and becomes 70
            // below.
            place %= length;
            if (place < 0) place += length;
        } else if (place < 0 || place >= length) {
            continue;
        }
        into[static_cast<size_t>(place)] += gain * sound[i];
    }
}

double Peak(const Samples& samples) {
    double peak = 0.0;
    for (double x : samples)
        peak = std::max(peak, x < 0 ? -x : x);
    return peak;
}

double Rms(const Samples& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (double x : samples)
        sum += x * x;
    const double mean = sum / static_cast<double>(samples.size());
    // Newton's square root: a handful of steps from a fair start is exact to the last bit
    // that matters here, and needs no library call.
    double root = mean > 1.0 ? mean : 1.0;
    // Starting at 1 or above avoids dividing by zero; a tiny mean first roughly halves the root
    // each step, so quiet clips need more rounds.
    for (int i = 0; i < 60; ++i)
        root = 0.5 * (root + mean / root);
    return root;
}

void NormalizePeak(Samples& samples, double peakDecibels) {
    const double peak = Peak(samples);
    if (peak <= 0.0) return;
    const double gain = DecibelsToRatio(peakDecibels) / peak;
    for (double& x : samples)
        x *= gain;
}

void NormalizeRms(Samples& samples, double rmsDecibels, double peakDecibels) {
    const double rms = Rms(samples);
    if (rms <= 0.0) return;
    double gain = DecibelsToRatio(rmsDecibels) / rms;
    const double peakLimit = DecibelsToRatio(peakDecibels);
    // An RMS of 0.1 raised to -12 dB needs a gain near 2.5; a peak of 0.8 would reach 2, so a -1.5
    // dB limit cuts the gain to about 1.05.
    if (Peak(samples) * gain > peakLimit) gain = peakLimit / Peak(samples);
    for (double& x : samples)
        x *= gain;
}

void FadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds, double sampleRate) {
    const size_t in = static_cast<size_t>(fadeInSeconds * sampleRate);
    const size_t out = static_cast<size_t>(fadeOutSeconds * sampleRate);
    // The outermost sample at each end becomes exactly 0. A fade of zero length skips its loop,
    // and with it the division.
    for (size_t i = 0; i < in && i < samples.size(); ++i)
        samples[i] *= SmoothStep(static_cast<double>(i) / static_cast<double>(in));
    for (size_t i = 0; i < out && i < samples.size(); ++i)
        samples[samples.size() - 1 - i] *= SmoothStep(static_cast<double>(i) / static_cast<double>(out));
}

} // namespace rivulet::sounds
