/*
 * Reads the include lines of a source tree and checks them against layering rules, working on text
 * alone without running a preprocessor. ReadIncludes turns the tree into a flat list of Include
 * records, and each check takes that list and returns the records that break its rule, so an empty
 * result means the rule holds. The cycle check goes further: it folds the includes of game headers
 * into a graph of folders, finds the groups of folders that reach each other, and picks one short
 * cycle from each group to report. Nothing is kept between calls except two constant tables.
 */
#include "layering/IncludeGraph.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <regex>

namespace rivulet::layering {
namespace {

// Built on the first call and then shared. Names are matched exactly, so a C spelling such as
// "stdio.h" is not found while "cstdio" is; a header absent from this list counts as non-standard
// and PuzzleReachingOut will report it.
const std::set<std::string>& StandardHeaders() {
    static const std::set<std::string> headers{"algorithm",
                                               "any",
                                               "array",
                                               "atomic",
                                               "barrier",
                                               "bit",
                                               "bitset",
                                               "cassert",
                                               "cctype",
                                               "cerrno",
                                               "cfenv",
                                               "cfloat",
                                               "charconv",
                                               "chrono",
                                               "cinttypes",
                                               "climits",
                                               "clocale",
                                               "cmath",
                                               "codecvt",
                                               "compare",
                                               "complex",
                                               "concepts",
                                               "condition_variable",
                                               "coroutine",
                                               "csetjmp",
                                               "csignal",
                                               "cstdarg",
                                               "cstddef",
                                               "cstdint",
                                               "cstdio",
                                               "cstdlib",
                                               "cstring",
                                               "ctime",
                                               "cuchar",
                                               "cwchar",
                                               "cwctype",
                                               "deque",
                                               "exception",
                                               "execution",
                                               "expected",
                                               "filesystem",
                                               "format",
                                               "forward_list",
                                               "fstream",
                                               "functional",
                                               "future",
                                               "initializer_list",
                                               "iomanip",
                                               "ios",
                                               "iosfwd",
                                               "iostream",
                                               "istream",
                                               "iterator",
                                               "latch",
                                               "limits",
                                               "list",
                                               "locale",
                                               "map",
                                               "memory",
                                               "memory_resource",
                                               "mutex",
                                               "new",
                                               "numbers",
                                               "numeric",
                                               "optional",
                                               "ostream",
                                               "queue",
                                               "random",
                                               "ranges",
                                               "ratio",
                                               "regex",
                                               "scoped_allocator",
                                               "semaphore",
                                               "set",
                                               "shared_mutex",
                                               "source_location",
                                               "span",
                                               "sstream",
                                               "stack",
                                               "stdexcept",
                                               "stop_token",
                                               "streambuf",
                                               "string",
                                               "string_view",
                                               "syncstream",
                                               "system_error",
                                               "thread",
                                               "tuple",
                                               "type_traits",
                                               "typeindex",
                                               "typeinfo",
                                               "unordered_map",
                                               "unordered_set",
                                               "utility",
                                               "valarray",
                                               "variant",
                                               "vector",
                                               "version"};
    return headers;
}

// Asks for more than two characters, so a bare ".h" is no header, and neither is "x.hpp".
bool IsHeader(const std::string& path) {
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
}

// Folder -> folder -> the first include that leads there.
using FolderGraph = std::map<std::string, std::map<std::string, Include>>;

// Only quoted includes written in headers make edges. A .cpp file may include across folders in
// both directions without closing a cycle here, since nothing is reached through it.
FolderGraph GameHeaderGraph(const std::vector<Include>& includes) {
    FolderGraph graph;
    for (const Include& include : includes) {
        if (include.angled || !IsHeader(include.file)) continue;
        const std::string from = GameFolderOf(include.file);
        const std::string to = GameFolderOf(include.target);
        // An empty name means the path lies outside game/ or directly in it. Dropping includes
        // within one folder keeps self-edges out of the graph, which ReachingGroups relies on when
        // it discards groups of one.
        if (from.empty() || to.empty() || from == to) continue;
        // emplace leaves an existing edge alone, so the include kept for a pair of folders is the
        // first in list order: the lowest path, then the lowest line, when the list comes from
        // ReadIncludes.
        graph[from].emplace(to, include);
        graph[to]; // every folder is a node
    }
    return graph;
}

// Groups of folders that reach each other (Tarjan's strongly connected components).
std::vector<std::vector<std::string>> ReachingGroups(const FolderGraph& graph) {
    // index numbers the folders in the order they are first visited; low is the smallest index a
    // folder is known to reach through folders still on the stack.
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        index[folder] = low[folder] = next++;
        stack.push_back(folder);
        onStack.insert(folder);
        // at() throws for a folder that is not a key, so this needs GameHeaderGraph to have
        // entered even those folders that include nothing.
        for (const auto& [to, include] : graph.at(folder)) {
            if (!index.count(to)) {
                visit(to);
                low[folder] = std::min(low[folder], low[to]);
            } else if (onStack.count(to)) {
                // Only folders still on the stack may lower the value. One already popped belongs
                // to a finished group that cannot lead back here, and counting it would hide the
                // root of this folder's own group.
                low[folder] = std::min(low[folder], index[to]);
            }
        }
        // A folder that reaches an earlier one is not the root of its group; it stays on the stack
        // for that root to collect.
        if (low[folder] != index[folder]) return;
        std::vector<std::string> group;
        std::string member;
        // Everything above the root on the stack belongs to its group. With a -> b, b -> c and c
        // -> b the indices are 0, 1, 2; c gets low 1 and stays, b has low 1 equal to its index and
        // pops c and b, then a pops alone and is dropped.
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != folder);
        if (group.size() > 1) groups.push_back(group);
    };
    // Starting from each unvisited folder covers parts of the graph that are not connected to one
    // another.
    for (const auto& [folder, edges] : graph)
        if (!index.count(folder)) visit(folder);
    return groups;
}

// The shortest way round from `start` back to itself inside `group`, by breadth first.
Cycle ShortestCycle(const FolderGraph& graph, const std::set<std::string>& group, const std::string& start) {
    // Maps a folder to the include that first led to it. The start is deliberately not entered, so
    // that coming back to it counts as a new arrival and ends the search.
    std::map<std::string, Include> reachedBy;
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        const std::string folder = queue.front();
        queue.pop_front();
        for (const auto& [to, include] : graph.at(folder)) {
            if (!group.count(to) || reachedBy.count(to)) continue;
            reachedBy.emplace(to, include);
            if (to == start) {
                // Walks backwards from the start: each step's including file names the folder
                // before it. For a -> b -> a this collects b -> a, then a -> b, and the reversal
                // puts them in travelling order.
                Cycle cycle;
                std::string at = start;
                do {
                    const Include& step = reachedBy.at(at);
                    cycle.push_back(step);
                    at = GameFolderOf(step.file);
                } while (at != start);
                std::reverse(cycle.begin(), cycle.end());
                return cycle;
            }
            queue.push_back(to);
        }
    }
    // Reached only when no path inside the group returns to the start, which cannot happen for a
    // group from ReachingGroups.
    return {};
}

} // namespace

std::string Include::Describe() const {
    return file + ":" + std::to_string(line) + " includes " + (angled ? "<" : "\"") + target +
           (angled ? ">" : "\"");
}

// The root should be the folder that holds game/ and engine/, since the checks compare the start
// of each path with those names. A root that does not exist makes the directory iterator throw.
std::vector<Include> ReadIncludes(const std::filesystem::path& root) {
    // Group 1 is the opening quote or bracket, group 2 the target. Spaces around the # are
    // accepted, and a line that starts with // does not match. Conditions are not evaluated, so
    // includes in either branch of an #if are listed.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp" || extension == ".c"))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the list, and with it the includes
    // chosen for a cycle, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<Include> includes;
    for (const std::filesystem::path& path : files) {
        std::ifstream file(path);
        std::string text;
        // generic_string uses forward slashes on every platform, as the prefix tests expect.
        const std::string relative = std::filesystem::relative(path, root).generic_string();
        for (int number = 1; std::getline(file, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, includeLine))
                includes.push_back({relative, number, match[2].str(), match[1].str() == "<"});
        }
    }
    return includes;
}

// Five is the length of "game/". For "game/board/Cell.h" the next slash is at 10, giving "board";
// "game/services/ads/Card.h" gives "services", and "game/Main.h" has no further slash and gives an
// empty string.
std::string GameFolderOf(const std::string& path) {
    if (path.rfind("game/", 0) != 0) return {};
    const size_t end = path.find('/', 5);
    return end == std::string::npos ? std::string() : path.substr(5, end - 5);
}

bool IsStandardHeader(const std::string& name) {
    return StandardHeaders().count(name) > 0;
}

// Gives one cycle per group, even where a group holds several, so breaking the reported one may
// bring another to light.
std::vector<Cycle> GameHeaderCycles(const std::vector<Include>& includes) {
    const FolderGraph graph = GameHeaderGraph(includes);
    std::vector<Cycle> cycles;
    for (const std::vector<std::string>& group : ReachingGroups(graph)) {
        const std::set<std::string> members(group.begin(), group.end());
        // The set is sorted, so the search starts at the alphabetically first folder and the
        // report does not depend on the order in which the group was popped.
        cycles.push_back(ShortestCycle(graph, members, *members.begin()));
    }
    return cycles;
}

// Writes the first folder once, then an arrow for each step, as in: board -> core
// (game/board/A.h:3 includes "game/core/B.h") -> board (...). An empty cycle gives an empty
// string.
std::string Describe(const Cycle& cycle) {
    std::string text;
    for (const Include& step : cycle) {
        if (text.empty()) text = GameFolderOf(step.file);
        text += " -> " + GameFolderOf(step.target) + " (" + step.Describe() + ")";
    }
    return text;
}

// rfind with position 0 can match only at the start, so comparing it with 0 is a prefix test; the
// other checks use it the same way.
std::vector<Include> EngineReachingUp(const std::vector<Include>& includes) {
    std::vector<Include> found;
    for (const Include& include : includes)
        if (include.file.rfind("engine/", 0) == 0 && !include.angled &&
            (include.target.rfind("game/", 0) == 0 || include.target.rfind("app/", 0) == 0))
            found.push_back(include);
    return found;
}

// Covers sources as well as headers. The quoting matters: a standard header must be in angle
// brackets, and the folder's own files must be quoted with their full path from game/puzzle/, so a
// bare "Grid.h" is reported.
std::vector<Include> PuzzleReachingOut(const std::vector<Include>& includes) {
    std::vector<Include> found;
    for (const Include& include : includes) {
        if (include.file.rfind("game/puzzle/", 0) != 0) continue;
        const bool own = !include.angled && include.target.rfind("game/puzzle/", 0) == 0;
        const bool standard = include.angled && IsStandardHeader(include.target);
        if (!own && !standard) found.push_back(include);
    }
    return found;
}

std::vector<Include> GameHeadersSeeingThePlatform(const std::vector<Include>& includes) {
    std::vector<Include> found;
    for (const Include& include : includes) {
        if (include.file.rfind("game/", 0) != 0 || !IsHeader(include.file)) continue;
        const std::string& target = include.target;
        // Quoted and angled includes count alike. "SDL" has no slash so that it also matches names
        // such as "SDL_ttf.h", and "GLES" needs its own test because "GL/" does not match
        // "GLES3/gl3.h".
        if (target.rfind("SDL", 0) == 0 || target.rfind("epoxy/", 0) == 0 || target.rfind("GL/", 0) == 0 ||
            target.rfind("GLES", 0) == 0 || target.rfind("emscripten", 0) == 0 ||
            target.rfind("engine/render/gl/", 0) == 0 || target.rfind("engine/web/", 0) == 0)
            found.push_back(include);
    }
    return found;
}

std::vector<Include> WebLayerSeenFromOutside(const std::vector<Include>& includes) {
    std::vector<Include> found;
    for (const Include& include : includes) {
        // Files of the web layer itself, in the engine and in the app, may include these; any
        // other file in the list is checked, source or header.
        if (include.file.rfind("engine/web/", 0) == 0 || include.file.rfind("app/web/", 0) == 0) continue;
        if (include.target.rfind("engine/web/", 0) == 0 || include.target.rfind("emscripten", 0) == 0)
            found.push_back(include);
    }
    return found;
}

} // namespace rivulet::layering
