// The game's effects. Levels: one-shots peak at -1.5 dBFS (the game sets how loud each
// plays); the loops are set by their loudness, with the peak kept at -1.5 dBFS as well.
#include "Clip.h"
#include "Voices.h"

namespace rivulet::sounds {
namespace {

constexpr double kPeak = -1.5;
constexpr double kLoopLoudness = -16.0;

long At(double seconds, double sampleRate) {
    return static_cast<long>(seconds * sampleRate);
}

// ---- taps ----

Clip Tap(int variant) {
    // Four pieces of wood of slightly different size, so that a run of turns does not
    // sound like one sample repeated.
    const double pitches[] = {640.0, 720.0, 585.0, 805.0};
    const double decays[] = {0.030, 0.026, 0.034, 0.028};
    const double sr = kOneShotRate;
    Samples out = WoodKnock(pitches[variant], decays[variant], sr);
    // The contact itself: a few milliseconds of bright noise.
    Noise noise(0x7a9000 + static_cast<uint64_t>(variant));
    Biquad band;
    band.SetBandPass(2600.0 + 300.0 * variant, 1.4, sr);
    const double fall = Exp(-1.0 / (0.004 * sr));
    double envelope = 0.5;
    for (size_t i = 0; i < out.size() && envelope > 1e-6; ++i) {
        out[i] += envelope * band.Process(noise.Signed());
        envelope *= fall;
    }
    FadeEdges(out, 0.0015, 0.03, sr);
    NormalizePeak(out, kPeak);
    return {"Sounds/tap_" + std::to_string(variant + 1), false, sr, std::move(out)};
}

// ---- water ----

// A bubble: a short sine whose pitch rises as it dies away; a brook is many of them.
Samples Bubble(double hz, double seconds, double rise, double sampleRate) {
    Samples out(static_cast<size_t>(seconds * sampleRate), 0.0);
    const double fall = Exp(-3.0 / (seconds * sampleRate));
    double envelope = 1.0;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        out[i] = envelope * Sin(phase);
        envelope *= fall;
        phase += kTwoPi * hz * (1.0 + rise * t) / sampleRate;
    }
    FadeEdges(out, 0.002, 0.004, sampleRate);
    return out;
}

// Noise filtered round the loop, so that it has no seam.
Samples LoopNoise(size_t length, uint64_t seed, double lowPassHz, double highPassHz, double sampleRate) {
    Noise noise(seed);
    Samples white(length);
    for (double& x : white)
        x = noise.Signed();
    Biquad low;
    low.SetLowPass(lowPassHz, 0.707, sampleRate);
    OnePole high(highPassHz, sampleRate);
    auto filter = [&](double x) { return high.High(low.Process(x)); };
    return FilterLoop(white, filter);
}

// Bubbles scattered round a loop, `perSecond` of them, their pitches spread evenly over
// `octaves` from `lowHz` up.
void AddBubbles(Samples& loop, uint64_t seed, double perSecond, double lowHz, double octaves, double gain,
                double sampleRate) {
    Noise noise(seed);
    const double seconds = static_cast<double>(loop.size()) / sampleRate;
    const int count = static_cast<int>(seconds * perSecond);
    for (int i = 0; i < count; ++i) {
        const double pitch = lowHz * Exp2(noise.Unit() * octaves);
        const double length = noise.Range(0.018, 0.06);
        const double level = gain * noise.Range(0.25, 1.0);
        // One draw a statement: the order in which a call's arguments are worked out is the
        // compiler's choice, and the sequence must not depend on it.
        const double rise = noise.Range(0.4, 1.2);
        const long at = At(noise.Unit() * seconds, sampleRate);
        MixInto(loop, Bubble(pitch, length, rise, sampleRate), at, level, true);
    }
}

Clip WaterStream() {
    const double sr = kLoopRate;
    Samples loop = LoopNoise(static_cast<size_t>(8.0 * sr), 0x57ea4, 900.0, 120.0, sr);
    for (double& x : loop)
        x *= 0.6;
    AddBubbles(loop, 0xb0bb1e, 18.0, 380.0, 1.6, 0.32, sr);
    // The game plays the stream at a tenth of full volume, a bed under everything: the
    // file is as loud as its bubbles' peaks allow.
    NormalizeRms(loop, -12.0, kPeak);
    return {"Sounds/water_stream", true, sr, std::move(loop)};
}

Clip Waterfall() {
    const double sr = kLoopRate;
    const size_t length = static_cast<size_t>(6.0 * sr);
    Samples rush = LoopNoise(length, 0xfa11, 2400.0, 90.0, sr);
    const Samples rumble = LoopNoise(length, 0x4b1e, 200.0, 40.0, sr);
    for (size_t i = 0; i < length; ++i) {
        // The roar swells a little, three and seven times round the loop, so it breathes.
        const double t = static_cast<double>(i) / static_cast<double>(length);
        const double swell = 1.0 + 0.14 * Sin(kTwoPi * 3.0 * t) + 0.07 * Sin(kTwoPi * 7.0 * t + 1.0);
        rush[i] = swell * (0.8 * rush[i] + 2.2 * rumble[i]);
    }
    AddBubbles(rush, 0x5b1a54, 30.0, 1400.0, 1.05, 0.12, sr);
    NormalizeRms(rush, kLoopLoudness, kPeak);
    return {"Sounds/waterfall", true, sr, std::move(rush)};
}

// ---- clouds ----

Clip Wind() {
    const double sr = kOneShotRate;
    const double seconds = 2.6;
    Samples out(static_cast<size_t>(seconds * sr), 0.0);
    Noise noise(0x3147d);
    Biquad low;
    Biquad high;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        if (i % 32 == 0) {
            // The gust's note rises and falls as it passes.
            const double bump = Sin(kPi * t / seconds);
            low.SetBandPass(280.0 * Exp2(1.5 * bump), 1.1, sr);
            high.SetBandPass(900.0 * Exp2(1.2 * bump), 1.6, sr);
        }
        const double white = noise.Signed();
        const double envelope = SmoothStep(t / 0.9) * (1.0 - SmoothStep((t - 1.3) / 1.25));
        out[i] = envelope * (low.Process(white) + 0.35 * high.Process(white));
    }
    FadeEdges(out, 0.05, 0.05, sr);
    NormalizePeak(out, -4.0); // a breath of air behind the clouds, never a blast
    return {"Sounds/wind", false, sr, std::move(out)};
}

// ---- the end of a level ----

// The three stars climb the D major chord; each has a softer bell an octave up that comes
// in a moment later, like a chime's second strike.
Clip Star(int index) {
    const double sr = kOneShotRate;
    const double notes[] = {78.0, 81.0, 86.0}; // F#5, A5, D6
    const double seconds = 1.8;
    Samples out(static_cast<size_t>(seconds * sr), 0.0);
    MixInto(out, Bell(NoteHz(notes[index]), seconds, sr), 0, 1.0, false);
    MixInto(out, Bell(NoteHz(notes[index] + 12.0), seconds - 0.04, sr), At(0.035, sr), 0.22, false);
    NormalizePeak(out, kPeak);
    return {"Sounds/star_" + std::to_string(index + 1), false, sr, std::move(out)};
}

Clip Win() {
    const double sr = kOneShotRate;
    const double seconds = 2.8;
    Samples out(static_cast<size_t>(seconds * sr), 0.0);
    // A quick run up the chord on the mallet, then the chord rung together on bells.
    const double run[] = {74.0, 78.0, 81.0, 86.0}; // D5 F#5 A5 D6
    for (int i = 0; i < 4; ++i)
        MixInto(out, Mallet(NoteHz(run[i]), 1.2, sr), At(0.1 * i, sr), 0.7 + 0.1 * i, false);
    for (const double note : {86.0, 90.0, 93.0})
        MixInto(out, Bell(NoteHz(note), seconds - 0.45, sr), At(0.45, sr), 0.45, false);
    FadeEdges(out, 0.002, 0.3, sr);
    NormalizePeak(out, kPeak);
    return {"Sounds/win", false, sr, std::move(out)};
}

} // namespace

std::vector<Clip> MakeEffects() {
    std::vector<Clip> clips;
    for (int variant = 0; variant < 4; ++variant)
        clips.push_back(Tap(variant));
    clips.push_back(WaterStream());
    clips.push_back(Waterfall());
    clips.push_back(Wind());
    for (int star = 0; star < 3; ++star)
        clips.push_back(Star(star));
    clips.push_back(Win());
    return clips;
}

} // namespace rivulet::sounds
