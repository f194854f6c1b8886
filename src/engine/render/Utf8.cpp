#include "engine/render/Utf8.h"

namespace rivulet::engine {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens, 0 for a byte that cannot open one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char32_t MinimumFor(int length) {
    switch (length) {
    case 2:
        return 0x80;
    case 3:
        return 0x800;
    default:
        return 0x10000;
    }
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        if (length == 1) {
            decoded.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            decoded.push_back(ReplacementCharacter);
            ++i;
            continue;
        }
        char32_t value = lead & (0xFF >> (length + 1));
        int read = 1;
        for (; read < length && i + static_cast<size_t>(read) < text.size(); ++read) {
            const auto byte = static_cast<unsigned char>(text[i + static_cast<size_t>(read)]);
            if (!IsContinuation(byte)) break;
            value = (value << 6) | (byte & 0x3F);
        }
        if (read < length) {
            // A truncated sequence, at the end or cut by another lead byte: one replacement for
            // the bytes read so far, then resume at the byte that broke it.
            decoded.push_back(ReplacementCharacter);
            i += static_cast<size_t>(read);
            continue;
        }
        const bool invalid =
            value < MinimumFor(length) || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
        decoded.push_back(invalid ? ReplacementCharacter : value);
        i += static_cast<size_t>(length);
    }
    return decoded;
}

} // namespace rivulet::engine
