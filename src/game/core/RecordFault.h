#pragma once
// What is wrong with a record built in code: the field path and the fault, in the words a
// reader would use ("LevelGrid[9].Position", "(0, 0, 0) is already taken by LevelGrid[4]").

#include <string>

namespace rivulet::game {

struct RecordFault {
    std::string field;
    std::string what;
};

} // namespace rivulet::game
