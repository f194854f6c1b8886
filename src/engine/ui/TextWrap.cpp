/*
 * Splits the text at its own line breaks and wraps the pieces one by one into a shared output
 * string, measuring whole candidate lines rather than summing word widths.
 */
#include "engine/ui/TextWrap.h"

namespace rivulet::engine {
namespace {

void WrapLine(std::string_view line, float width, const std::function<float(std::string_view)>& measure,
              std::string& out) {
    size_t lineStart = out.size();
    size_t wordStart = 0;
    // The <= lets a trailing space yield a last empty word, so that space is not lost.
    while (wordStart <= line.size()) {
        const size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        const std::string_view word = line.substr(wordStart, wordEnd - wordStart);
        if (wordStart == 0) {
            out.append(word);
        } else {
            const std::string candidate = out.substr(lineStart) + " " + std::string(word);
            // With width 5 and one unit per character, "aa bb cc" becomes "aa bb", then "cc" on a
            // new line.
            if (measure(candidate) <= width) {
                out += ' ';
            } else {
                out += '\n';
                lineStart = out.size();
            }
            out.append(word);
        }
        wordStart = wordEnd + 1;
    }
}

} // namespace

std::string WrapText(std::string_view text, float width,
                     const std::function<float(std::string_view)>& measure) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // The <= keeps the empty line after a final '\n'.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (start > 0) out += '\n';
        WrapLine(text.substr(start, end - start), width, measure, out);
        start = end + 1;
    }
    return out;
}

} // namespace rivulet::engine
