/*
 * Checks UTF-8 decoding against a table of valid and malformed input, including how many
 * replacement characters each error yields.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace rivulet::engine {
namespace {

struct Utf8Case {
    const char* name;
    std::string input;
    std::u32string expected;
};

TEST(Utf8, DecodesTextAndReplacesEveryMalformedSequence) {
    const char32_t R = ReplacementCharacter;
    // In "\xE2\x82z" the first two bytes begin a three-byte character that z cannot finish, so
    // they become one replacement and z is decoded normally. The overlong pair C0 AF instead gives
    // one replacement per byte.
    const Utf8Case cases[] = {
        {"ascii", "Level 3", U"Level 3"},
        {"two and three bytes", "Straße €", U"Straße €"},
        {"cyrillic", "Уровень", U"Уровень"},
        {"four bytes", "\xF0\x9F\x92\xA7", U"\U0001F4A7"},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"truncated at the end", "ab\xE2\x82", {U'a', U'b', R}},
        {"broken in the middle resumes at the breaking byte", "\xE2\x82z", {R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"empty", "", U""},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.input), c.expected) << c.name;
}

} // namespace
} // namespace rivulet::engine
