#include "Voices.h"

namespace rivulet::sounds {
namespace {

// Seconds over which every tail is finally faded to nothing, so a note never ends in a step.
constexpr double kTailFade = 0.05;

size_t Length(double seconds, double sampleRate) {
    return static_cast<size_t>(seconds * sampleRate);
}

} // namespace

Samples Struck(double hz, const std::vector<Partial>& partials, double attack, double seconds,
               double sampleRate) {
    Samples out(Length(seconds, sampleRate), 0.0);
    for (const Partial& partial : partials) {
        const double frequency = hz * partial.ratio;
        if (frequency >= sampleRate * 0.45) continue; // above what the clip can carry
        // A damped sine by its two-term recurrence, y[n] = 2 r cos(w) y[n-1] - r^2 y[n-2]:
        // one multiply-add a sample instead of a sine.
        const double w = kTwoPi * frequency / sampleRate;
        const double r = Exp(-1.0 / (partial.decay * sampleRate));
        const double c = 2.0 * r * Cos(w);
        const double d = r * r;
        double before = 0.0;
        double now = partial.amplitude * r * Sin(w);
        for (size_t i = 1; i < out.size(); ++i) {
            out[i] += now;
            const double next = c * now - d * before;
            before = now;
            now = next;
        }
    }
    FadeEdges(out, attack, kTailFade, sampleRate);
    return out;
}

Samples WoodKnock(double hz, double decay, double sampleRate) {
    // A wood block's modes sit near 1, 2.7 and 5.3 times the lowest; the upper ones die
    // fastest, which is what makes it a knock and not a ping.
    return Struck(
        hz,
        {{1.0, 1.0, decay}, {2.71, 0.45, decay * 0.45}, {5.33, 0.18, decay * 0.22}, {0.5, 0.12, decay * 0.8}},
        0.0015, decay * 6.0, sampleRate);
}

Samples Mallet(double hz, double seconds, double sampleRate) {
    // A tuned bar's overtones at 4 and 10 times the fundamental.
    return Struck(hz, {{1.0, 1.0, 0.9}, {4.0, 0.16, 0.18}, {10.0, 0.04, 0.05}, {2.0, 0.08, 0.5}}, 0.006,
                  seconds, sampleRate);
}

Samples Bell(double hz, double seconds, double sampleRate) {
    return Struck(hz,
                  {{1.0, 1.0, 1.1},
                   {2.0, 0.42, 0.8},
                   {3.01, 0.22, 0.5},
                   {4.17, 0.12, 0.32},
                   {5.43, 0.06, 0.2},
                   {2.003, 0.2, 1.0}},
                  0.004, seconds, sampleRate);
}

Samples Pluck(double hz, double seconds, double sampleRate) {
    return Struck(hz, {{1.0, 1.0, 0.55}, {2.0, 0.35, 0.3}, {3.0, 0.14, 0.18}, {4.0, 0.06, 0.1}}, 0.004,
                  seconds, sampleRate);
}

Samples Pad(double hz, double seconds, double sampleRate) {
    Samples out(Length(seconds, sampleRate), 0.0);
    // Each sine by the undamped recurrence, started apart so that the three do not all
    // begin at a peak; the octave above is the recurrence at twice the rate.
    struct Sine {
        double c, before, now;
        double Next() {
            const double next = c * now - before;
            before = now;
            now = next;
            return before;
        }
    };
    auto sine = [sampleRate](double frequency, double phase) {
        const double w = kTwoPi * frequency / sampleRate;
        return Sine{2.0 * Cos(w), Sin(phase - w), Sin(phase)};
    };
    for (double detune : {0.9975, 1.0, 1.0025}) {
        Sine fundamental = sine(hz * detune, detune * 1.7);
        Sine octave = sine(2.0 * hz * detune, detune * 3.7);
        for (double& x : out)
            x += (fundamental.Next() + 0.18 * octave.Next()) / 3.0;
    }
    FadeEdges(out, seconds * 0.3, seconds * 0.4, sampleRate);
    return out;
}

Samples Bass(double hz, double seconds, double sampleRate) {
    return Struck(hz, {{1.0, 1.0, 1.4}, {2.0, 0.25, 0.6}, {3.0, 0.06, 0.3}}, 0.02, seconds, sampleRate);
}

} // namespace rivulet::sounds
