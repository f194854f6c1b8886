#include "RunRivulet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace rivulet::smoke {
namespace {

// The man page is written by hand; an option added to the game and not to the page is the
// drift this catches.
TEST(ManPage, DescribesEveryOptionTheGameTakes) {
    const RunResult help = RunRivulet("--help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    ASSERT_GT(options.size(), 5u) << help.output;

    std::ifstream file(RIVULET_MAN_PAGE);
    ASSERT_TRUE(file) << RIVULET_MAN_PAGE;
    // The options the page heads an entry with: a bold line (.B, .BI, .BR) under .TP.
    std::set<std::string> described;
    std::string line;
    bool entry = false;
    while (std::getline(file, line)) {
        if (entry && line.rfind(".B", 0) == 0) {
            // roff writes each hyphen of an option as \-.
            const std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            for (auto it = std::sregex_iterator(plain.begin(), plain.end(), option);
                 it != std::sregex_iterator(); ++it)
                described.insert(it->str());
        }
        entry = line == ".TP";
    }
    for (const std::string& name : options)
        EXPECT_TRUE(described.count(name)) << "rivulet.6 has no entry for " << name;
}

} // namespace
} // namespace rivulet::smoke
