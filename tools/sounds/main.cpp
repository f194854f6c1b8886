// rivulet-sounds: makes the game's sound set from code and checks the files it made.
//   make <resources> [--wav DIR]   write every clip as <resources>/<name>.ogg (and WAVs to DIR)
//   check <resources>              every clip decodes, is mono, is heard, peaks below -1 dBFS,
//                                  and every loop joins its end to its start without a step
//
// The clips come out byte for byte the same on every run: the synthesis draws from fixed
// seeds and the files hold nothing that varies (see OggVorbis.h).

#include "Clip.h"
#include "OggVorbis.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace rivulet::sounds {
namespace {

// Vorbis quality, -0.1 (smallest) to 1: the loops and the music are long and carry most of
// the set's size; soft material encodes cleanly low down.
constexpr double kOneShotQuality = 0.2;
constexpr double kLoopQuality = 0.0;

constexpr double kLoudestPeak = -1.0;  // dBFS, after decoding
constexpr double kQuietestRms = -45.0; // dBFS: anything under is as good as silent

double ToDecibels(double ratio) {
    // For reports only: the check compares ratios, so printf's log10 is fine here.
    return ratio > 0.0 ? 20.0 * std::log10(ratio) : -200.0;
}

int Make(const std::filesystem::path& resources, const std::filesystem::path& wavFolder) {
    std::vector<Clip> clips = MakeEffects();
    std::vector<Clip> music = MakeMusic();
    clips.insert(clips.end(), std::make_move_iterator(music.begin()), std::make_move_iterator(music.end()));
    int failed = 0;
    for (const Clip& clip : clips) {
        const std::filesystem::path file = resources / (clip.name + ".ogg");
        std::filesystem::create_directories(file.parent_path());
        std::string error = WriteOggVorbis(clip, clip.loop ? kLoopQuality : kOneShotQuality, file);
        if (error.empty() && !wavFolder.empty()) {
            const std::filesystem::path wav = wavFolder / (clip.name + ".wav");
            std::filesystem::create_directories(wav.parent_path());
            error = WriteWav(clip, wav);
        }
        if (!error.empty()) {
            std::cerr << clip.name << ": " << error << "\n";
            ++failed;
            continue;
        }
        std::printf("%-20s %6.2f s  %5.0f Hz  %7ju bytes\n", clip.name.c_str(),
                    static_cast<double>(clip.samples.size()) / clip.sampleRate, clip.sampleRate,
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
    }
    return failed == 0 ? 0 : 1;
}

bool IsLoop(const std::string& name) {
    return name == "Sounds/water_stream" || name == "Sounds/waterfall" || name.starts_with("Music/");
}

// The largest step between neighbouring samples that the clip takes in its 999 of 1000
// smallest steps: what "a step like any other" means for this clip.
double UsualLargestStep(const Samples& samples) {
    std::vector<double> steps;
    for (size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    if (steps.empty()) return 0.0;
    const size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    return steps[at];
}

std::vector<std::string> Problems(const std::string& name, const Decoded& decoded) {
    if (!decoded.error.empty()) return {decoded.error};
    std::vector<std::string> problems;
    if (decoded.channels != 1)
        problems.push_back("has " + std::to_string(decoded.channels) + " channels, not 1");
    if (decoded.samples.empty()) return {"holds no samples"};
    const double peak = Peak(decoded.samples);
    const double rms = Rms(decoded.samples);
    if (ToDecibels(peak) > kLoudestPeak)
        problems.push_back("peaks at " + std::to_string(ToDecibels(peak)) + " dBFS");
    if (ToDecibels(rms) < kQuietestRms)
        problems.push_back("is silent (" + std::to_string(ToDecibels(rms)) + " dBFS)");
    if (IsLoop(name)) {
        const double seam = std::abs(decoded.samples.front() - decoded.samples.back());
        if (seam > 1.5 * UsualLargestStep(decoded.samples) + 1e-4)
            problems.push_back("jumps by " + std::to_string(seam) + " where the loop comes round");
    }
    return problems;
}

int Check(const std::filesystem::path& resources) {
    int checked = 0;
    int failed = 0;
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"Sounds", "Music"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(resources / folder, error))
            if (entry.path().extension() == ".ogg") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string name = file.parent_path().filename().string() + "/" + file.stem().string();
        const Decoded decoded = ReadOggVorbis(file);
        const std::vector<std::string> problems = Problems(name, decoded);
        ++checked;
        if (!problems.empty()) {
            ++failed;
            for (const std::string& problem : problems)
                std::cerr << file.string() << ": " << problem << "\n";
            continue;
        }
        std::printf("%-20s ok  %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS%s\n", name.c_str(),
                    static_cast<double>(decoded.samples.size()) / decoded.sampleRate,
                    ToDecibels(Peak(decoded.samples)), ToDecibels(Rms(decoded.samples)),
                    IsLoop(name) ? "  loop" : "");
    }
    if (checked == 0) {
        std::cerr << resources.string() << ": no clips under Sounds/ or Music/\n";
        return 1;
    }
    std::printf("%d clips, %d with problems\n", checked, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace
} // namespace rivulet::sounds

int main(int argc, char** argv) {
    CLI::App app{"Makes Rivulet's sound set and checks the files.", "rivulet-sounds"};
    app.require_subcommand(1);
    std::string resources;
    std::string wav;
    CLI::App* make = app.add_subcommand("make", "Write every clip under RESOURCES");
    make->add_option("resources", resources, "The resources folder")->required();
    make->add_option("--wav", wav, "Also write 16-bit WAV copies under DIR");
    CLI::App* check = app.add_subcommand("check", "Check every clip under RESOURCES");
    check->add_option("resources", resources, "The resources folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    if (*make) return rivulet::sounds::Make(resources, wav);
    return rivulet::sounds::Check(resources);
}
