/*
 * Checks the save codec in memory in both directions: against known bytes, through round trips,
 * and with damaged input that Decode must answer with an error. The damage tests start from the
 * golden fixture, cut it at a given length or record start, or swap one byte pattern with Patched,
 * which builds on the encoded strings and integers made by Str and I32. Many of them also look for
 * part of the error message, so input refused for some other reason does not pass.
 */
#include "game/progress/SavesCodec.h"
#include "game/progress/GoldenSave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace rivulet::game {
namespace {

using golden::I32;
using golden::Str;
using ::testing::HasSubstr;
using L = LevelStateEnum;

ChaptersList TwoStarsThenOpenList() {
    return {LevelsData{{L::TwoStars, L::Open}, ""}};
}

// `bytes` with the first occurrence of `from` replaced by `to`.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    // Just the first match is replaced, so a pattern must be long enough to hit the intended
    // place; that is why many patterns below include neighbouring fields. A pattern that is not
    // found fails the test, since unchanged bytes would prove nothing.
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "the pattern to patch is not in the fixture";
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

// A round trip alone would miss a mistake that Encode and Decode share, so each direction is also
// held against fixed bytes.
TEST(SavesCodec, WritesTheHandDerivedBytes) {
    EXPECT_EQ(SavesCodec::Encode(Saves{TwoStarsThenOpenList()}), golden::TwoStarsThenOpen().bytes);
}

TEST(SavesCodec, ReadsTheHandDerivedBytes) {
    const engine::Result<Saves> saves = SavesCodec::Decode(golden::TwoStarsThenOpen().bytes);
    ASSERT_TRUE(saves.ok()) << saves.error().message;
    EXPECT_EQ(saves.value().ChaptersData, TwoStarsThenOpenList());
}

// Capacities past 4 (spare slots as runs of nulls and as zero states), shared and distinct
// names, every state value, and the largest list the game accepts.
TEST(SavesCodec, RoundTripsProgressOfEveryShape) {
    // 129 is one more than a power of two: a capacity that grows by doubling goes from 128 to 256
    // and leaves 127 spare slots.
    ChaptersList manyChapters(129, LevelsData{{L::ThreeStars, L::Open}, ""});
    ChaptersList everyState = {LevelsData{{L::Locked, L::Open, L::Passed, L::OneStar, L::TwoStars,
                                           L::ThreeStars, L::Passed, L::OneStar, L::Open},
                                          "first"},
                               LevelsData{{L::Open}, "first"}, LevelsData{{L::Open}, "other"}};
    ChaptersList widest(256, LevelsData{{L::Open}, ""});
    widest.front().LevelsState.assign(1024, L::OneStar);
    for (const ChaptersList& list : {TwoStarsThenOpenList(), manyChapters, everyState, widest}) {
        const engine::Result<Saves> read = SavesCodec::Decode(SavesCodec::Encode(Saves{list}));
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value().ChaptersData, list);
    }
}

TEST(SavesCodec, ReadsFilesOfAnyLibraryName) {
    const std::string bytes = SavesCodec::Encode(
        Saves{TwoStarsThenOpenList()},
        "Some.Other.Build, Version=3.2.1.0, Culture=neutral, PublicKeyToken=0123456789abcdef");
    const engine::Result<Saves> saves = SavesCodec::Decode(bytes);
    ASSERT_TRUE(saves.ok()) << saves.error().message;
    EXPECT_EQ(saves.value().ChaptersData, TwoStarsThenOpenList());
}

TEST(SavesCodec, NullOrEmptyListReadsAsNoProgress) {
    // An empty list does not survive the round trip as an empty list. It comes back as no list,
    // just like a missing one.
    for (const Saves& saves : {Saves{}, Saves{ChaptersList{}}}) {
        const engine::Result<Saves> read = SavesCodec::Decode(SavesCodec::Encode(saves));
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_FALSE(read.value().ChaptersData.has_value());
    }
}

// The long null run is the third of the format's null records; the serializer uses it for
// spare capacity of 256 slots and more.
TEST(SavesCodec, AcceptsEveryNullRecordInArrays) {
    const std::string golden = golden::TwoStarsThenOpen().bytes;
    // Kind 0x0D with a one-byte count of 3 fills the spare slots of a four-slot array that holds
    // one chapter. The replacements say the same with three single nulls, or with kind 0x0E and a
    // four-byte count.
    const std::string shortRun = "\x0D\x03";
    for (const std::string& nulls : {std::string("\x0A\x0A\x0A"), "\x0E" + I32(3)}) {
        const engine::Result<Saves> saves = SavesCodec::Decode(Patched(golden, shortRun, nulls));
        ASSERT_TRUE(saves.ok()) << saves.error().message;
        EXPECT_EQ(saves.value().ChaptersData, TwoStarsThenOpenList());
    }
}

TEST(SavesCodec, EveryTruncationIsRefused) {
    const golden::SaveBytes golden = golden::TwoStarsThenOpen();
    for (size_t length = 0; length < golden.bytes.size(); ++length)
        EXPECT_FALSE(SavesCodec::Decode(std::string_view(golden.bytes).substr(0, length)).ok())
            << "length " << length;
    for (size_t start : golden.recordStarts) {
        // A cut at 0 leaves empty input, which the loop above covers and which is not held to the
        // wording checked here.
        if (start == 0) continue;
        EXPECT_THAT(SavesCodec::Decode(golden.bytes.substr(0, start)).error().message, HasSubstr("ends"));
    }
}

// One way to spoil the fixture: `from` is replaced by `to`, `error` is a fragment the message must
// contain, and `what` names the case when a check fails.
struct Damage {
    const char* what;
    std::string from;
    std::string to;
    const char* error;
};

TEST(SavesCodec, DamagedFilesAreRefusedWithTheReason) {
    const std::string golden = golden::TwoStarsThenOpen().bytes;
    const std::string stateClass = Str("LevelStateEnum") + I32(1);
    // Built with an explicit length, because a zero byte in a plain literal would end the text
    // when it is converted to a string.
    const std::string kZero(1, '\0');
    // String lengths take seven bits per byte, lowest first. FF FF FF FF 07 gives 28 + 3 bits, or
    // 2147483647, a legal length that no file here reaches; with 1F as the last byte the value
    // needs 33 bits and is out of range. Kind 0x2A is reported in decimal as 42.
    const std::vector<Damage> damages = {
        {"member count beyond the bytes left", Str("Saves") + I32(1), Str("Saves") + I32(100000),
         "member count"},
        {"string longer than the stream", Str("ChaptersData"), "\xFF\xFF\xFF\xFF\x07",
         "longer than the stream"},
        {"string length of more than 31 bits", Str("ChaptersData"), "\xFF\xFF\xFF\xFF\x1F", "out of range"},
        {"array length beyond the limit", I32(4) + kZero + I32(1) + I32(4),
         I32(4) + kZero + I32(1) + I32(0x7FFFFFFF), "array length"},
        {"null run past its array", "\x0D\x03", "\x0D\x09", "overruns"},
        {"unknown record kind", "\x09" + I32(3), "\x2A" + I32(3), "unexpected record kind 42"},
        {"record kind a progress graph never uses", "\x09" + I32(3), "\x08" + I32(3),
         "unexpected record kind 8"},
        {"foreign root class", Str("Saves"), Str("Shoes"), "class Shoes, which is not a progress class"},
        {"foreign class inside", I32(5) + Str("LevelsData"), I32(5) + Str("Intruder"), "class Intruder"},
        {"list of a foreign class", "List`1[[LevelsData,", "List`1[[LevelsDatX,", "List`1[[LevelsDatX"},
        {"dangling reference", "\x09" + I32(3), "\x09" + I32(99), "missing object 99"},
        {"class named by a missing object", I32(-10) + I32(-9), I32(-10) + I32(-99), "not defined before it"},
        {"state outside LevelStateEnum", stateClass + Str("value__") + kZero + "\x08" + I32(2) + I32(2),
         stateClass + Str("value__") + kZero + "\x08" + I32(2) + I32(7), "7 is not a level state"},
        {"count larger than its array", I32(4) + I32(1) + I32(1), I32(4) + I32(5) + I32(1), "counts 5 items"},
        {"object id used twice", "\x05" + I32(5), "\x05" + I32(4), "used twice"},
        {"format version", I32(-1) + I32(1) + I32(0), I32(-1) + I32(2) + I32(0), "version 2.0"},
        {"bytes after the end record", I32(0) + "\x0B", I32(0) + "\x0B" + kZero, "follow the end record"},
    };
    for (const Damage& damage : damages) {
        // Every case starts again from the intact bytes, so one input carries one fault.
        const engine::Result<Saves> saves = SavesCodec::Decode(Patched(golden, damage.from, damage.to));
        ASSERT_FALSE(saves.ok()) << damage.what;
        EXPECT_THAT(saves.error().message, HasSubstr(damage.error)) << damage.what;
    }
}

TEST(SavesCodec, UndefinedLibraryIsRefused) {
    std::string bytes = golden::TwoStarsThenOpen().bytes;
    // Renumbers the library record from 2 to 3, which leaves the classes that name library 2
    // without a definition.
    bytes = Patched(bytes, "\x0C" + I32(2), "\x0C" + I32(3));
    EXPECT_THAT(SavesCodec::Decode(bytes).error().message, HasSubstr("library 2 is not defined"));
}

// Runs of nulls make a long array cost a few bytes; the reader must not let many of them
// claim memory without bound.
TEST(SavesCodec, ArraysCannotClaimMoreSlotsThanProgressNeeds) {
    const golden::SaveBytes golden = golden::TwoStarsThenOpen();
    std::string bytes = golden.bytes.substr(0, golden.recordStarts[2]); // header and library
    // Ten arrays of 65536 slots, each filled by a single null run, ask for 655360 slots with very
    // little input. The ids differ, so the refusal cannot be blamed on an id used twice.
    for (int32_t id = 100; id < 110; ++id)
        bytes += "\x07" + I32(id) + std::string(1, '\0') + I32(1) + I32(1 << 16) + "\x04" +
                 Str("LevelsData") + I32(2) + "\x0E" + I32(1 << 16);
    EXPECT_THAT(SavesCodec::Decode(bytes + "\x0B").error().message,
                HasSubstr("more slots than progress ever needs"));
}

TEST(SavesCodec, GarbageIsRefused) {
    // The seed is fixed, so a round that fails comes up again on the next run.
    std::mt19937 random(20240611);
    // The header is 17 bytes: one for the kind and four integers of four bytes. Putting it before
    // the noise lets the second check get past the header, where plain noise would usually stop.
    const std::string header = golden::TwoStarsThenOpen().bytes.substr(0, 17);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(std::uniform_int_distribution<size_t>(0, 600)(random), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        EXPECT_FALSE(SavesCodec::Decode(bytes).ok());
        EXPECT_FALSE(SavesCodec::Decode(header + bytes).ok());
    }
}

} // namespace
} // namespace rivulet::game
