#pragma once
// Greedy word wrapping for overlay texts, apart from any font so it is testable alone:
// `measure` gives the drawn width of a piece of one line.

#include <functional>
#include <string>
#include <string_view>

namespace rivulet::engine {

// The text with a '\n' put in place of the space before each word that would make its
// line wider than `width`. Existing line breaks stay; a word wider than `width` keeps a
// line to itself rather than being cut.
std::string WrapText(std::string_view text, float width,
                     const std::function<float(std::string_view)>& measure);

} // namespace rivulet::engine
