// Save files between our codec and the platform's standard binary serializer, run through
// the Mono peer (mono/ProgressPeer.cs). The CTest entry of mono/peer.cmake passes the peer's
// location; elsewhere these tests skip.

#include "engine/core/AtomicFile.h"
#include "game/progress/SavesCodec.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;

// The Mono runtime and the program it is to run; RunPeer puts both at the front of its command
// line.
struct Peer {
    std::string mono;
    std::string program;
};

// Both variables are needed; with only one set, the peer counts as absent.
std::optional<Peer> FindPeer() {
    const char* mono = std::getenv("RIVULET_MONO");
    const char* program = std::getenv("RIVULET_PROGRESS_PEER");
    if (!mono || !program) return std::nullopt;
    return Peer{mono, program};
}

// Single quotes keep spaces and other special characters from the shell. The text itself must not
// contain a single quote, which would end the quoting early.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs the peer; its standard output, or absent when it fails.
std::optional<std::string> RunPeer(const Peer& peer, const std::string& arguments) {
    const std::string command = Quoted(peer.mono) + " " + Quoted(peer.program) + " " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    std::array<char, 512> buffer{};
    // Reads until the pipe closes, so the peer is never left blocked on a full pipe when pclose
    // waits for it.
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    // pclose gives the exit status of the command, so a peer that ends with an error yields no
    // output at all, even if it printed something first.
    if (::pclose(pipe) != 0) return std::nullopt;
    return output;
}

// The peer's text form: chapters separated by '/', states by ','; "null" for no list.
Saves Parse(const std::string& text) {
    if (text == "null") return {};
    ChaptersList chapters;
    std::istringstream chapterStream(text);
    // "2,-1/-1" becomes two chapters, [2,-1] and [-1]. Names are left at their default, since the
    // text form does not carry them.
    for (std::string chapter; std::getline(chapterStream, chapter, '/');) {
        LevelsData data;
        std::istringstream stateStream(chapter);
        for (std::string state; std::getline(stateStream, state, ',');)
            data.LevelsState.push_back(static_cast<LevelStateEnum>(std::stoi(state)));
        chapters.push_back(std::move(data));
    }
    return Saves{std::move(chapters)};
}

// Repeated("3,-1", 3) gives "3,-1/3,-1/3,-1", with no separator at the end, as Parse and the
// peer's output have it.
std::string Repeated(const std::string& chapter, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "/" : "") + chapter;
    return text;
}

// Every test runs over the same progress texts. The lengths are chosen for the spare array slots
// they leave: a list that doubles from 4 holds 5 chapters in 8 slots with 3 null, and 130 chapters
// in 256 slots with 126 null.
class MonoPeer : public ::testing::Test {
protected:
    void SetUp() override {
        peer = FindPeer();
        if (peer) return;
        // Where the peer is required, its absence is a failure, so that a badly configured run
        // cannot pass by skipping everything.
        if (std::getenv("RIVULET_REQUIRE_MONO_PEER"))
            FAIL() << "RIVULET_MONO and RIVULET_PROGRESS_PEER must be set";
        GTEST_SKIP() << "the Mono peer runs from the progress.mono_peer test";
    }

    // Capacities 4, 8 and 16, runs of null slots short and long, every state, no list.
    const std::vector<std::string> progressCases = {
        "2,-1",          "2,-1/-1", "3,3,3,3,3,2,1,0,-1", Repeated("3,-1", 5), Repeated("1,-1", 130),
        "-2,-1,0,1,2,3", "null",
    };
    testing::TestWorld world;
    std::optional<Peer> peer;
};

// Decoding alone would accept any layout the reader understands. Encoding the same progress again
// and comparing bytes also holds the writer to the serializer's record order, ids and array
// capacities.
TEST_F(MonoPeer, FilesTheSerializerWritesReadAsTheSameProgressAndBytes) {
    for (const std::string& progress : progressCases) {
        const fs::path file = world.DataFolder() / "from-peer.sav";
        ASSERT_TRUE(RunPeer(*peer, "write " + Quoted(file.string()) + " " + Quoted(progress))) << progress;
        const std::optional<std::string> bytes = engine::AtomicFile::Read(file);
        ASSERT_TRUE(bytes) << progress;
        const engine::Result<Saves> saves = SavesCodec::Decode(*bytes);
        ASSERT_TRUE(saves.ok()) << progress << ": " << saves.error().message;
        const Saves expected = Parse(progress);
        EXPECT_EQ(saves.value(), expected) << progress;
        EXPECT_EQ(SavesCodec::Encode(expected), *bytes)
            << progress << ": our bytes differ from the serializer's";
    }
}

TEST_F(MonoPeer, FilesWeWriteLoadInTheSerializer) {
    for (const std::string& progress : progressCases) {
        const fs::path file = world.DataFolder() / "from-us.sav";
        ASSERT_TRUE(engine::AtomicFile::Write(file, SavesCodec::Encode(Parse(progress))));
        // The output is compared whole with the original text. A failed run returns no value,
        // which equals no text, so it fails here too.
        EXPECT_EQ(RunPeer(*peer, "read " + Quoted(file.string())), progress);
    }
}

} // namespace
} // namespace rivulet::game
