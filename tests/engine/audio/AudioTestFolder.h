#pragma once
// A resources folder of its own for each audio test: Resources reads from it while the
// folder lives, and it is removed afterwards.

#include "engine/core/Resources.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace rivulet::engine::testing {

class AudioTestFolder {
public:
    AudioTestFolder() {
        static int counter = 0;
        base_ = std::filesystem::temp_directory_path() /
                ("rivulet-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(Resources());
        previous_ = depth_++ > 0 ? rivulet::engine::Resources::Root() : std::filesystem::path();
        rivulet::engine::Resources::SetRoot(Resources());
    }
    ~AudioTestFolder() {
        --depth_;
        rivulet::engine::Resources::SetRoot(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    AudioTestFolder(const AudioTestFolder&) = delete;
    AudioTestFolder& operator=(const AudioTestFolder&) = delete;

    // The resources folder; Base() holds it.
    std::filesystem::path Resources() const { return base_ / "resources"; }
    const std::filesystem::path& Base() const { return base_; }

    // Writes `bytes` to the resources folder's `relative` file, making folders as needed.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        WriteFile(Resources() / relative, bytes);
    }
    static void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A mono 16-bit PCM WAV of `frames` samples of a quiet square wave.
    static std::vector<uint8_t> Wav(int frames, int rate = 22050) {
        std::vector<uint8_t> out;
        out.reserve(44 + static_cast<size_t>(frames) * 2);
        auto text = [&](const char* tag) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(tag[i]));
        };
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
        text("RIFF");
        u32(36 + dataBytes);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate) * 2);
        u16(2);
        u16(16);
        text("data");
        u32(dataBytes);
        for (int i = 0; i < frames; ++i)
            u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
        return out;
    }

private:
    static inline int depth_ = 0;
    std::filesystem::path base_;
    std::filesystem::path previous_; // empty: the default folder
};

} // namespace rivulet::engine::testing
