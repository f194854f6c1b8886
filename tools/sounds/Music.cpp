// The two music loops, composed from a chord chart and a fixed seed: a soft pad on the
// chords, a round bass on their roots, and a mallet melody that wanders over the key's
// pentatonic scale (which sounds well over every chord of the key) and lands on a chord
// tone at the start of each bar. The level music adds a plucked arpeggio. Every note is
// written round the loop, so what rings past the end is heard at the start: the loop has
// no seam.
//
// Sections: chords, parts, the two songs.
#include "Clip.h"
#include "Voices.h"

#include <algorithm>

namespace rivulet::sounds {
namespace {

// ---- chords ----

struct Chord {
    int root;                   // pitch class, 0 = C
    std::vector<int> intervals; // semitones above the root
};

const std::vector<int> kMaj7{0, 4, 7, 11};
const std::vector<int> kMin7{0, 3, 7, 10};
const std::vector<int> kMaj{0, 4, 7};
const std::vector<int> kSix{0, 4, 7, 9};
const std::vector<int> kSus4{0, 5, 7};

constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, Bb = 10, B = 11, Fs = 6;

// The chord's notes placed in the octave from `low` up.
std::vector<int> Voice(const Chord& chord, int low) {
    std::vector<int> notes;
    for (int interval : chord.intervals) {
        const int pitchClass = (chord.root + interval) % 12;
        notes.push_back(low + ((pitchClass - low % 12) + 12) % 12);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

bool InChord(const Chord& chord, int note) {
    for (int interval : chord.intervals)
        if ((chord.root + interval) % 12 == note % 12) return true;
    return false;
}

struct Song {
    std::string name;
    double beatsPerMinute;
    int beatsPerBar;
    std::vector<Chord> bars;
    std::vector<int> scale; // pitch classes of the melody
    int melodyLow;          // the melody's range
    int melodyHigh;
    uint64_t seed;
};

struct Timing {
    double sampleRate;
    long beat; // samples; the tempo is chosen so that a beat is a whole number of them
    long bar;
    long length;

    long Eighth(int bar, int eighth) const { return bar * this->bar + eighth * beat / 2; }
    double Seconds(long samples) const { return static_cast<double>(samples) / sampleRate; }
};

Timing TimingOf(const Song& song, double sampleRate) {
    Timing timing;
    timing.sampleRate = sampleRate;
    timing.beat = static_cast<long>(sampleRate * 60.0 / song.beatsPerMinute + 0.5);
    timing.bar = timing.beat * song.beatsPerBar;
    timing.length = timing.bar * static_cast<long>(song.bars.size());
    return timing;
}

// ---- parts ----

void AddPad(Samples& mix, const Song& song, const Timing& timing, double gain) {
    // Each chord swells in just before its bar and fades under the next.
    const double seconds = timing.Seconds(timing.bar) + 1.8;
    const long lead = static_cast<long>(0.5 * timing.sampleRate);
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const std::vector<int> notes = Voice(song.bars[bar], 53);
        for (int note : notes)
            MixInto(mix, Pad(NoteHz(note), seconds, timing.sampleRate),
                    static_cast<long>(bar) * timing.bar - lead, gain / static_cast<double>(notes.size()),
                    true);
    }
}

void AddBass(Samples& mix, const Song& song, const Timing& timing, double gain) {
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const int root = 36 + song.bars[bar].root; // C2 up to B2
        const long start = static_cast<long>(bar) * timing.bar;
        MixInto(mix, Bass(NoteHz(root), timing.Seconds(timing.bar) * 0.75, timing.sampleRate), start, gain,
                true);
        // The fifth on the bar's second half, softer.
        MixInto(mix, Bass(NoteHz(root + 7), timing.Seconds(timing.bar) * 0.5, timing.sampleRate),
                start + timing.bar / 2, gain * 0.55, true);
    }
}

// The melody's next note: a step or two along the scale, turning back at the range's ends;
// the first note of a bar moves to the nearest tone of its chord.
class Melody {
public:
    Melody(const Song& song, uint64_t seed) : noise_(seed) {
        for (int note = song.melodyLow; note <= song.melodyHigh; ++note)
            if (std::find(song.scale.begin(), song.scale.end(), note % 12) != song.scale.end())
                notes_.push_back(note);
        index_ = static_cast<int>(notes_.size()) / 2;
    }

    int Next(const Chord& chord, bool downbeat) {
        const int steps[] = {-2, -1, -1, 1, 1, 2, 0};
        index_ += steps[noise_.Below(7)];
        if (index_ < 1) index_ = 2;
        if (index_ >= static_cast<int>(notes_.size()) - 1) index_ = static_cast<int>(notes_.size()) - 3;
        if (downbeat) {
            for (int reach = 0; reach < 3; ++reach) {
                if (InChord(chord, notes_[static_cast<size_t>(index_ + reach)])) {
                    index_ += reach;
                    break;
                }
                if (index_ - reach >= 0 && InChord(chord, notes_[static_cast<size_t>(index_ - reach)])) {
                    index_ -= reach;
                    break;
                }
            }
        }
        return notes_[static_cast<size_t>(index_)];
    }

    Noise& Chance() { return noise_; }

private:
    std::vector<int> notes_;
    int index_ = 0;
    Noise noise_;
};

// Rhythms of one bar, in eighths; the empty one lets the melody breathe.
const std::vector<std::vector<int>> kRhythms{{0, 3, 4},    {0, 2, 4, 6}, {1, 4, 6}, {0, 5},
                                             {0, 3, 6, 7}, {},           {0, 4}};

void AddMelody(Samples& mix, const Song& song, const Timing& timing, double gain, int everyBars) {
    Melody melody(song, song.seed);
    Samples line(static_cast<size_t>(timing.length), 0.0);
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const bool phraseEnd = bar % 4 == 3;
        if (bar % static_cast<size_t>(everyBars) != 0 && !phraseEnd) continue;
        // A phrase ends on one long note; otherwise a rhythm of the set.
        const std::vector<int> rhythm =
            phraseEnd ? std::vector<int>{0} : kRhythms[static_cast<size_t>(melody.Chance().Below(7))];
        for (size_t n = 0; n < rhythm.size(); ++n) {
            const int note = melody.Next(song.bars[bar], n == 0);
            const double velocity = melody.Chance().Range(0.65, 1.0) * (n == 0 ? 1.0 : 0.85);
            MixInto(line, Mallet(NoteHz(note), 1.8, timing.sampleRate),
                    timing.Eighth(static_cast<int>(bar), rhythm[n]), velocity, true);
        }
    }
    // A soft echo three eighths later gives the mallet a room to ring in.
    Samples echoed = line;
    MixInto(echoed, line, timing.beat * 3 / 2, 0.28, true);
    MixInto(echoed, line, timing.beat * 3, 0.08, true);
    MixInto(mix, echoed, 0, gain, true);
}

void AddArpeggio(Samples& mix, const Song& song, const Timing& timing, double gain) {
    // Up the chord and back, one note an eighth, the bar's first note a little stronger.
    const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
    Noise noise(song.seed ^ 0xa4e6);
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        std::vector<int> notes = Voice(song.bars[bar], 62);
        notes.push_back(notes.front() + 12);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int note = notes[static_cast<size_t>(pattern[eighth]) % notes.size()];
            const double velocity = (eighth == 0 ? 1.0 : 0.7) * noise.Range(0.85, 1.0);
            MixInto(mix, Pluck(NoteHz(note), 0.9, timing.sampleRate),
                    timing.Eighth(static_cast<int>(bar), eighth), gain * velocity, true);
        }
    }
}

Clip Render(const Song& song, bool arpeggio) {
    const Timing timing = TimingOf(song, kLoopRate);
    Samples mix(static_cast<size_t>(timing.length), 0.0);
    AddPad(mix, song, timing, arpeggio ? 0.42 : 0.55);
    AddBass(mix, song, timing, 0.42);
    AddMelody(mix, song, timing, arpeggio ? 0.3 : 0.45, arpeggio ? 2 : 1);
    if (arpeggio) AddArpeggio(mix, song, timing, 0.2);
    NormalizePeak(mix, -1.5);
    return {song.name, true, timing.sampleRate, std::move(mix)};
}

// ---- the two songs ----

// The menu: F major at 75 beats a minute (a beat is 0.8 s), twenty bars, 64 seconds.
Song MenuSong() {
    return {"Music/main",
            75.0,
            4,
            {
                {F, kMaj7},  {A, kMin7},  {Bb, kMaj7}, {C, kSix},  //
                {F, kMaj7},  {D, kMin7},  {G, kMin7},  {C, kMaj},  //
                {Bb, kMaj7}, {A, kMin7},  {G, kMin7},  {F, kMaj7}, //
                {D, kMin7},  {Bb, kMaj7}, {G, kMin7},  {C, kSus4}, //
                {F, kMaj7},  {A, kMin7},  {Bb, kMaj7}, {C, kMaj},  //
            },
            {F, G, A, C, D},
            69,
            86,
            0x6d656e75};
}

// The levels: D major at 90 beats a minute, twenty-four bars, 64 seconds, a little more
// motion under the player's thinking.
Song LevelSong() {
    return {"Music/game",
            90.0,
            4,
            {
                {D, kMaj},  {B, kMin7},  {G, kMaj7},  {A, kMaj},  //
                {D, kMaj},  {Fs, kMin7}, {G, kMaj7},  {A, kSix},  //
                {B, kMin7}, {G, kMaj7},  {D, kMaj},   {A, kMaj},  //
                {G, kMaj7}, {A, kMaj},   {Fs, kMin7}, {B, kMin7}, //
                {G, kMaj7}, {A, kMaj},   {D, kMaj},   {D, kMaj7}, //
                {E, kMin7}, {G, kMaj7},  {A, kSus4},  {A, kMaj},  //
            },
            {D, E, Fs, A, B},
            74,
            88,
            0x6c6576656c};
}

} // namespace

std::vector<Clip> MakeMusic() {
    return {Render(MenuSong(), false), Render(LevelSong(), true)};
}

} // namespace rivulet::sounds
