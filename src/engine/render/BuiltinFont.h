#pragma once
// The font compiled into the program, so that text is drawn even when the content
// folder's font is missing or damaged.

#include <span>

namespace rivulet::engine {

std::span<const unsigned char> BuiltinFontBytes();

} // namespace rivulet::engine
