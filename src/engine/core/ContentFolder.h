#pragma once
// The folder of what the game loads by name: resources/ (records, sounds), fonts/ and
// lang/. It is found at run time, so an installed game needs nothing of the tree it was
// built from. First match wins:
//
//   1. the folder given to Set (the --content-dir option, tests);
//   2. the folder named by the environment variable RIVULET_CONTENT;
//   3. beside the executable as installed: <prefix>/bin/rivulet reads
//      <prefix>/share/rivulet/content (the build fixes the relative path);
//   4. in a build tree, the source tree's content: the build writes the file
//      rivulet-content.path into its top folder, and an executable anywhere below it
//      reads the folder named there.
//
// Only a folder that exists is a match.

#include <filesystem>
#include <vector>

namespace rivulet::engine::ContentFolder {

// The folder; empty when no candidate exists.
std::filesystem::path Path();
// Replaces the search for the rest of the run; an empty path goes back to it.
void Set(std::filesystem::path folder);
// Every place the search looks, in order, for a message when it finds nothing.
std::vector<std::filesystem::path> Candidates();

// The build tree's marker: one line naming the content folder.
inline constexpr const char* kBuildTreeMarker = "rivulet-content.path";

} // namespace rivulet::engine::ContentFolder
