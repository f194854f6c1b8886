/*
 * Turns a mono clip into an Ogg Vorbis or 16-bit WAV file, and decodes a Vorbis file back into
 * samples. For Vorbis, samples enter the analysis in chunks, Drain moves finished blocks through
 * the bitrate manager as packets, and the Ogg stream gathers those into pages for the file.
 * Encoder holds the library state for one such run, so its setup, headers, audio and end mark must
 * follow in that order. Both writers report failure as text and success as an empty string; the
 * reader puts its error in the result.
 */
#include "OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>

namespace rivulet::sounds {
namespace {

// FNV-1a of the clip's name: a stream serial number that never changes between runs.
int SerialOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the value within a positive int: 0xffffffff becomes 0x7fffffff.
    return static_cast<int>(hash & 0x7fffffff);
}

// The encoder's state, released in reverse order of making whatever happens.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These record how far setup got, so that the destructor clears only what was initialised.
    bool analysing = false;
    bool streaming = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streaming) ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Encodes what the analysis has ready and writes every full page.
void Drain(Encoder& encoder, std::ofstream& out) {
    // One write may complete no block or several, so this runs until the analysis wants more
    // input.
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
        // No packet is taken here because the bitrate manager hands them out below.
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet)) {
            ogg_stream_packetin(&encoder.stream, &packet);
            ogg_page page;
            // Packets that do not yet fill a page stay in the stream for a later call or the final
            // flush.
            while (ogg_stream_pageout(&encoder.stream, &page))
                WritePage(out, page);
        }
    }
}

} // namespace

std::string WriteOggVorbis(const Clip& clip, double quality, const std::filesystem::path& file) {
    Encoder encoder;
    // On refusal only info and comment exist, and both flags are still false.
    if (vorbis_encode_init_vbr(&encoder.info, 1, static_cast<long>(clip.sampleRate),
                               static_cast<float>(quality)) != 0)
        return "the encoder refuses this rate and quality";
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    encoder.analysing = true;
    ogg_stream_init(&encoder.stream, SerialOf(clip.name));
    encoder.streaming = true;

    // Opened only once the settings are accepted, since opening empties an existing file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file.string();

    ogg_packet identity, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identity, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identity);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    // The headers stand on pages of their own, as players expect.
    ogg_page page;
    while (ogg_stream_flush(&encoder.stream, &page))
        WritePage(out, page);

    constexpr size_t kChunk = 4096;
    for (size_t start = 0; start < clip.samples.size(); start += kChunk) {
        const size_t count = std::min(kChunk, clip.samples.size() - start);
        // The buffer belongs to the encoder and is requested afresh for each chunk; 10000 samples
        // go in as 4096, 4096 and 1808.
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            buffer[0][i] = static_cast<float>(clip.samples[start + i]);
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        Drain(encoder, out);
    }
    // Zero samples marks the end of the stream, which releases the blocks still held back for
    // lookahead.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    Drain(encoder, out);
    while (ogg_stream_flush(&encoder.stream, &page))
        WritePage(out, page);
    // Closing pushes out buffered bytes, so a late write failure still shows in the result.
    out.close();
    return out ? std::string() : "cannot finish writing " + file.string();
}

std::string WriteWav(const Clip& clip, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file.string();
    // Low byte first, as WAV requires, whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The size excludes the first 8 bytes of the 44-byte header: 100 samples give 200 data bytes
    // and 236 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double x : clip.samples) {
        const double clamped = x > 1.0 ? 1.0 : x < -1.0 ? -1.0 : x;
        const double scaled = clamped * 32767.0;
        // The cast truncates, so half is added away from zero first: 0.5 scales to 16383.5 and is
        // stored as 16384.
        u16(static_cast<uint16_t>(static_cast<int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5)));
    }
    return out ? std::string() : "cannot finish writing " + file.string();
}

Decoded ReadOggVorbis(const std::filesystem::path& file) {
    Decoded decoded;
    OggVorbis_File vorbis;
    if (ov_fopen(file.string().c_str(), &vorbis) != 0) {
        decoded.error = "not a readable Ogg Vorbis file";
        return decoded;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    decoded.sampleRate = static_cast<double>(info->rate);
    decoded.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // May return fewer frames than asked; zero means the end and a negative value an error.
        // The library owns pcm, so the samples are copied out before the next read.
        const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (frames < 0) {
            decoded.error = "damaged audio data";
            break;
        }
        if (frames == 0) break;
        for (long i = 0; i < frames; ++i)
            decoded.samples.push_back(pcm[0][i]);
    }
    ov_clear(&vorbis);
    return decoded;
}

} // namespace rivulet::sounds
