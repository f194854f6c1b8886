#include "engine/core/FloatText.h"

#include <cstdio>
#include <cstdlib>

namespace rivulet::engine {

std::string ShortestText(float value) {
    // A float needs at most 9 significant digits to read back; the first precision that
    // does is the shortest.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

} // namespace rivulet::engine
