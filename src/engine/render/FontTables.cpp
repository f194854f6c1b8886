// The table directory check that every font passes before a rasteriser reads it.

#include "engine/render/FontFace.h"

#include <array>

namespace rivulet::engine {
namespace {

// Reads big-endian without a bounds check, so the caller must have shown that `at + 3` lies inside
// `bytes`. Bytes widen to uint32_t before the shift, because 0x80 or more shifted by 24 as a plain
// int would reach the sign bit.
uint32_t ReadU32(std::span<const unsigned char> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

uint16_t ReadU16(std::span<const unsigned char> bytes, size_t at) {
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Bytes outside printable ASCII become '?', so a damaged tag cannot put control characters into an
// error message: 0x676C7900 reads as "gly?".
std::string TagText(uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
        text[static_cast<size_t>(i)] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

// The array type admits four characters and the terminator, so a three-letter tag must carry its
// space, as in "CFF ".
constexpr uint32_t Tag(const char (&text)[5]) {
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

constexpr size_t kOffsetTableBytes = 12;
constexpr size_t kTableRecordBytes = 16;
constexpr uint16_t kMaxTables = 256;

// The offset of the first font's directory: 0, or the first entry of a collection.
std::optional<size_t> FirstFontOffset(std::span<const unsigned char> bytes, std::string& problem) {
    if (bytes.size() < kOffsetTableBytes) {
        problem = "the file is " + std::to_string(bytes.size()) + " bytes, too short to be a font";
        return std::nullopt;
    }
    if (ReadU32(bytes, 0) != Tag("ttcf")) return 0;
    // The twelve bytes checked above cover the count at 8; the size test here covers the read at
    // 12 below.
    if (ReadU32(bytes, 8) == 0 || bytes.size() < 16) {
        problem = "the font collection lists no font";
        return std::nullopt;
    }
    const uint32_t offset = ReadU32(bytes, 12);
    // Added in 64 bits so that an offset near 2^32 cannot wrap round to a small one. Passing
    // guarantees the twelve header bytes that CheckTables reads without a test of its own.
    if (uint64_t{offset} + kOffsetTableBytes > bytes.size()) {
        problem = "the font collection's first font lies past the end of the file";
        return std::nullopt;
    }
    return offset;
}

} // namespace

std::optional<std::string> FontFace::CheckTables(std::span<const unsigned char> bytes) {
    std::string problem;
    const std::optional<size_t> start = FirstFontOffset(bytes, problem);
    if (!start) return problem;
    const uint32_t version = ReadU32(bytes, *start);
    if (version != 0x00010000u && version != Tag("true") && version != Tag("OTTO"))
        return "not a TrueType or OpenType font";
    const uint16_t tables = ReadU16(bytes, *start + 4);
    if (tables == 0 || tables > kMaxTables)
        return "the font lists " + std::to_string(tables) + " tables (a font has 1 to " +
               std::to_string(kMaxTables) + ")";
    // With 10 tables at offset 0 the directory ends at 12 + 10 * 16 = 172. Once that fits, the
    // record reads in the loop are in bounds.
    const uint64_t directoryEnd = *start + kOffsetTableBytes + uint64_t{tables} * kTableRecordBytes;
    if (directoryEnd > bytes.size())
        return "the table directory runs past the end of the file (" + std::to_string(bytes.size()) +
               " bytes)";

    bool hasOutlines = false;
    std::array<bool, 5> required{};
    constexpr std::array<uint32_t, 5> requiredTags{Tag("cmap"), Tag("head"), Tag("hhea"), Tag("hmtx"),
                                                   Tag("maxp")};
    for (uint16_t i = 0; i < tables; ++i) {
        const size_t record = *start + kOffsetTableBytes + size_t{i} * kTableRecordBytes;
        const uint32_t tag = ReadU32(bytes, record);
        // Offset plus length, counted from the start of the file even inside a collection. In 64
        // bits 0xFFFFFFF0 + 0x20 stays 0x100000010; in 32 bits it would wrap to 0x10 and seem to
        // fit.
        const uint64_t end = uint64_t{ReadU32(bytes, record + 8)} + ReadU32(bytes, record + 12);
        if (end > bytes.size())
            return "table '" + TagText(tag) + "' ends at byte " + std::to_string(end) +
                   ", past the end of the file (" + std::to_string(bytes.size()) + " bytes)";
        for (size_t k = 0; k < requiredTags.size(); ++k)
            if (tag == requiredTags[k]) required[k] = true;
        // One outline table of the three is enough; a tag listed twice merely sets its flag again.
        if (tag == Tag("glyf") || tag == Tag("CFF ") || tag == Tag("CFF2")) hasOutlines = true;
    }
    for (size_t k = 0; k < requiredTags.size(); ++k)
        if (!required[k]) return "the font has no '" + TagText(requiredTags[k]) + "' table";
    if (!hasOutlines) return "the font has no glyph outlines";
    return std::nullopt;
}

} // namespace rivulet::engine
