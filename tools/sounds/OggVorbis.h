#pragma once
// Writing and reading the clips' files. The writer is deterministic: the same samples give
// the same bytes (the Ogg stream's serial number comes from the clip's name, and the
// comment header holds only the encoder's own vendor string).

#include "Clip.h"

#include <filesystem>
#include <string>

namespace rivulet::sounds {

// Mono Ogg Vorbis at the clip's rate, variable bit rate at `quality` (-0.1 .. 1).
// The error says what failed; empty on success.
std::string WriteOggVorbis(const Clip& clip, double quality, const std::filesystem::path& file);

// 16-bit mono WAV, for listening to and measuring a clip outside the game.
std::string WriteWav(const Clip& clip, const std::filesystem::path& file);

struct Decoded {
    std::string error; // empty when the file decoded
    double sampleRate = 0;
    int channels = 0;
    Samples samples; // the first channel
};

Decoded ReadOggVorbis(const std::filesystem::path& file);

} // namespace rivulet::sounds
