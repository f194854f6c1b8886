#pragma once
// UTF-8 decoding for text drawing. Malformed input never stops drawing: each bad byte,
// overlong form, surrogate or value past U+10FFFF decodes to U+FFFD.

#include <string>
#include <string_view>

namespace rivulet::engine {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

std::u32string DecodeUtf8(std::string_view text);

} // namespace rivulet::engine
