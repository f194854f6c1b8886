#pragma once
// Named resources: the records and assets the game loads by name ("Level_0_0",
// "LevelSolutions/Level_0_0", "Music/main"). A name is a relative path under the resources
// folder without its extension. A resource that does not exist is an absent result, not an
// error; one that exists but cannot be read or parsed is an error naming the file.
//
// The folder is the one given to SetRoot, or else "resources" in the content folder
// (ContentFolder.h says how that is found).

#include "engine/core/JsonReader.h"
#include "engine/core/ResourceRequest.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::engine {

class Resources {
public:
    // Records are a few kilobytes, the largest board's some hundreds; a file larger than
    // this is refused unread with its size in the error.
    static constexpr std::uintmax_t kMaxTextBytes = 4u << 20;

    static std::filesystem::path Root();
    // Replaces the folder for every later load; an empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);

    // Names are slash-separated segments of letters, digits, '_', '-' and '.', none empty or
    // starting with '.', so a name can never reach outside the resources folder.
    static bool IsValidName(std::string_view name);

    // The file of `name` + `ext`, when it exists. None for a missing file or an invalid name.
    static std::optional<std::filesystem::path> Find(std::string_view name, std::string_view ext = ".json");

    // The file's text; none when it does not exist.
    static Result<std::optional<std::string>> LoadText(std::string_view name, std::string_view ext = ".json");
    // The parsed JSON of `name`.json; none when it does not exist.
    static Result<std::optional<Json>> LoadJson(std::string_view name);

    // A record read with `Record::FromJson(json, fileName)`; none when it does not exist, an
    // error naming the file and the field when it is malformed.
    template <class Record> static Result<std::optional<Record>> LoadRecord(std::string_view name);

    // Starts reading and parsing `name`.json on a worker; poll the request each frame. The
    // folder is fixed when the request starts.
    static ResourceRequest LoadAsync(std::string_view name);

    // Parses JSON text; errors read "fileName: not valid JSON: ..." with line and column.
    static Result<Json> ParseJson(std::string_view text, std::string_view fileName);

private:
    static std::string FileName(std::string_view name, std::string_view ext);
};

template <class Record> Result<std::optional<Record>> Resources::LoadRecord(std::string_view name) {
    Result<std::optional<Json>> json = LoadJson(name);
    if (!json) return json.error();
    if (!json.value()) return std::optional<Record>();
    Result<Record> record = Record::FromJson(*json.value(), FileName(name, ".json"));
    if (!record) return record.error();
    return std::optional<Record>(std::move(record).value());
}

} // namespace rivulet::engine
