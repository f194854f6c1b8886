#pragma once
// Moving a player's progress between installs by hand: the command line's
// --export-progress and --import-progress. Both work on the save file of the current data
// folder alone, without a window or a world, and touch nothing else. Export only reads;
// import takes the data folder's lock (DataFolderLock) while it merges.

#include <filesystem>
#include <ostream>
#include <string>

namespace rivulet::game {

class ProgressTransfer {
public:
    // Prints the progress, as the game would load it, in its JSON form and a newline to
    // `out`. Returns 0; 1 with a line on `err` when there is no progress or the save file
    // cannot be read.
    static int Export(std::ostream& out, std::ostream& err);

    // Reads a file of the JSON form, checks it completely and merges it into the save file
    // by the cloud rule (the list that reaches further wins whole), then says in one line
    // on `out` what happened. Returns 0 when imported or when the local progress was kept,
    // 1 when the file is not progress (nothing changes), 2 when the save file could not be
    // read or written, 3 when a running game holds the data folder: the import is refused,
    // naming that game, since its next win would write over the imported progress.
    // Lines are valid UTF-8 whatever bytes the file's name or content holds.
    static int Import(const std::filesystem::path& file, std::ostream& out);

    // The same import into the game that is running in this process (a page, whose player
    // picks the file while playing): `text` is the file's content and `from` its name for
    // the line. A list that reaches further replaces the progress the game holds and the
    // save file, as a cloud copy that reaches further would. Returns 0 when imported or
    // kept, 1 when the text is not progress (nothing changes), 2 without a running game.
    static int ImportIntoRunningGame(const std::string& text, const std::string& from, std::ostream& out);
};

} // namespace rivulet::game
