/*
 * Exercises loading JSON resources by name, both directly and in the background, along with the
 * choice of folder and the names that are refused. The fixture makes a fresh temporary tree for
 * each test and points the static Resources root at its resources folder, clearing that root
 * afterwards. Names are given without the extension. A file that is absent counts as success with
 * no value, while one that is malformed gives an error whose message starts with the file name.
 */
#include "engine/core/Resources.h"

#include "engine/core/ContentFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace rivulet::engine {
namespace {

// A record small enough to show LoadRecord's three outcomes.
struct Sample {
    std::int32_t count = 0;
    // The reader holds on to a failure instead of returning it, so Ok has to be asked before the
    // staged copy is handed back. A caller gets a whole Sample or an error, never a partly read
    // one.
    static Result<Sample> FromJson(const Json& json, std::string_view fileName) {
        JsonReader reader(json, std::string(fileName));
        Sample staged;
        staged.count = reader.Int("count", 0, 9);
        if (!reader.Ok()) return reader.TakeError();
        return staged;
    }
};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock count gives each test a folder name of its own.
        root_ = std::filesystem::temp_directory_path() /
                ("rivulet-resources-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root_ / "resources" / "LevelSolutions");
        Resources::SetRoot(root_ / "resources");
    }
    void TearDown() override {
        Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    // The name is not checked and the parent folder must already exist; a stream that cannot open
    // would write nothing and say nothing.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / "resources" / relative) << text;
    }

    std::filesystem::path root_;
};

TEST_F(ResourcesTest, MissingIsAbsentAndMalformedIsAnErrorNamingTheFile) {
    Write("LevelSolutions/Level_0_1.json", R"({"count": 3})");
    Write("Broken.json", R"({"count": 3,})");
    Write("Wrong.json", R"({"count": 12})");

    Result<std::optional<Sample>> found = Resources::LoadRecord<Sample>("LevelSolutions/Level_0_1");
    ASSERT_TRUE(found.ok());
    // Two layers are checked in turn: the Result says whether loading failed, the optional inside
    // it whether there was a file at all.
    ASSERT_TRUE(found.value().has_value());
    EXPECT_EQ(found.value()->count, 3);

    Result<std::optional<Sample>> missing = Resources::LoadRecord<Sample>("LevelSolutions/Level_9_9");
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value().has_value());

    Result<std::optional<Sample>> broken = Resources::LoadRecord<Sample>("Broken");
    ASSERT_FALSE(broken.ok());
    // The comma is column 12, and the parser trips on the brace at column 13. Matching only the
    // start leaves the rest of the parser's wording free.
    EXPECT_EQ(
        broken.error().message.rfind("Broken.json: not valid JSON: parse error at line 1, column 13", 0), 0u)
        << broken.error().message;

    Result<std::optional<Sample>> wrong = Resources::LoadRecord<Sample>("Wrong");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().message, "Wrong.json: count: 12 is not within 0..9");

    // Too large to be a record, or not a file at all: refused unread, saying which.
    Write("Huge.json", std::string(Resources::kMaxTextBytes + 1, ' '));
    std::filesystem::create_directories(root_ / "resources" / "Folder.json");
    // One byte over the limit is the smallest size that must be refused. The content is all
    // spaces, so parsing it would have given a different message.
    Result<std::optional<Sample>> huge = Resources::LoadRecord<Sample>("Huge");
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().message, "Huge.json: is 4194305 bytes, more than the 4194304 a resource may be");
    Result<std::optional<Sample>> folder = Resources::LoadRecord<Sample>("Folder");
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().message, "Folder.json: is a folder, not a regular file");
}

TEST_F(ResourcesTest, NamesCannotLeaveTheResourcesFolder) {
    // Lands beside the resources folder but still under root_, so TearDown removes it. As the file
    // really exists, a refusal below is due to the name and not to a missing file.
    Write("../Outside.json", R"({"count": 1})");
    for (const char* name : {"../Outside", "/etc/passwd", "LevelSolutions//Level",
                             "LevelSolutions/../../Outside", "", ".hidden", "Level\\0", "Music/main:1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::IsValidName(name));
        // Find answers a bad name with nothing, while LoadText reports an error, so a bad name is
        // not mistaken for an absent resource.
        EXPECT_FALSE(Resources::Find(name));
        Result<std::optional<std::string>> text = Resources::LoadText(name);
        ASSERT_FALSE(text.ok());
        EXPECT_NE(text.error().message.find("is not a resource name"), std::string::npos);
    }
    EXPECT_TRUE(Resources::IsValidName("Levels_environments/level_0_0"));
    EXPECT_TRUE(Resources::IsValidName("Music/main"));
    EXPECT_FALSE(Resources::Find("Music/main", "/../x")) << "the extension is checked too";
}

// The test programs live in the build tree, so with nothing named they find the source
// tree's content through the build's marker, as the game built there does.
TEST_F(ResourcesTest, FolderComesFromSetRootThenTheContentFolderSetThenTheEnvironmentThenTheBuildTree) {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv and
    // unsetenv calls that follow.
    const char* outer = std::getenv("RIVULET_CONTENT");
    const std::optional<std::string> saved = outer ? std::optional<std::string>(outer) : std::nullopt;

    // Takes away the fixture's root, which would win over the other sources.
    Resources::SetRoot({});
    ::unsetenv("RIVULET_CONTENT");
    EXPECT_EQ(Resources::Root(), std::filesystem::path(RIVULET_CONTENT_DIR) / "resources");
    // A named folder that does not exist is passed over.
    ASSERT_EQ(::setenv("RIVULET_CONTENT", (root_ / "absent").c_str(), 1), 0);
    EXPECT_EQ(Resources::Root(), std::filesystem::path(RIVULET_CONTENT_DIR) / "resources");
    ASSERT_EQ(::setenv("RIVULET_CONTENT", root_.c_str(), 1), 0);
    EXPECT_EQ(Resources::Root(), root_ / "resources");
    // A folder given by hand wins, and is taken as it is even when it does not exist.
    ContentFolder::Set("/no/such/content");
    EXPECT_EQ(Resources::Root(), std::filesystem::path("/no/such/content/resources"));
    EXPECT_EQ(ContentFolder::Candidates().front(), std::filesystem::path("/no/such/content"));
    // This path is the resources folder itself: nothing is appended, unlike a content folder,
    // which gets "resources" added.
    Resources::SetRoot("/somewhere/else");
    EXPECT_EQ(Resources::Root(), std::filesystem::path("/somewhere/else"));
    // Static state that the fixture does not reset, so it is undone here for the tests that
    // follow.
    ContentFolder::Set({});

    if (saved)
        ::setenv("RIVULET_CONTENT", saved->c_str(), 1);
    else
        ::unsetenv("RIVULET_CONTENT");
}

TEST_F(ResourcesTest, AsyncLoadCompletesWhenPolledAndReportsFailures) {
    Write("Chapters.json", R"({"Chapters": []})");
    Write("Broken.json", "{");

    ResourceRequest loaded = Resources::LoadAsync("Chapters");
    ResourceRequest broken = Resources::LoadAsync("Broken");
    ResourceRequest missing = Resources::LoadAsync("Nothing");
    EXPECT_FALSE(loaded.isDone) << "nothing changes before the first poll";
    EXPECT_EQ(loaded.progress, 0.0f);
    // The && polls broken only once loaded is done, and missing only after both, so Poll has to
    // keep returning true for a finished request. The 500 rounds of 2 ms bound the wait if a load
    // never finishes.
    for (int frame = 0; frame < 500 && !(loaded.Poll() && broken.Poll() && missing.Poll()); ++frame)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    ASSERT_TRUE(loaded.isDone && broken.isDone && missing.isDone);
    EXPECT_FLOAT_EQ(loaded.progress, 1.0f);
    ASSERT_TRUE(loaded.asset);
    EXPECT_TRUE((*loaded.asset)["Chapters"].is_array());
    // An absent file finishes with neither asset nor error, so isDone alone does not mean there is
    // something to use.
    EXPECT_FALSE(missing.asset);
    EXPECT_FALSE(missing.error);
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->message.rfind("Broken.json: not valid JSON", 0), 0u);

    ResourceRequest refused = Resources::LoadAsync("../x");
    // A bad name is refused inside LoadAsync, so the request is done without a single Poll.
    EXPECT_TRUE(refused.isDone);
    EXPECT_TRUE(refused.error);
}

} // namespace
} // namespace rivulet::engine
