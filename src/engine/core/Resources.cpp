/*
 * Turns resource names into paths under one root folder and reads them as text or JSON. Names and
 * extensions are checked before a path is built from them. The file helpers keep three outcomes
 * apart: content, an empty optional for a missing file, and an error for one that cannot be read
 * or parsed. LoadAsync runs the same JSON helper as LoadJson, so both give the same outcomes.
 */
#include "engine/core/Resources.h"

#include "engine/core/Background.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/FileRead.h"

#include <cstdlib>
#include <future>
#include <system_error>

namespace rivulet::engine {

namespace {

std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

// Compares against ASCII ranges directly, so the current locale has no say in what a name may
// contain.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Accepts nothing at all, or one dot followed by name characters: ".json" passes, while "json",
// "." and ".tar.gz" do not.
bool IsValidExtension(std::string_view ext) {
    if (ext.empty()) return true;
    if (ext.front() != '.' || ext.size() == 1) return false;
    for (char c : ext.substr(1))
        if (!IsNameCharacter(c) || c == '.') return false;
    return true;
}

Error NotAResourceName(const std::string& fileName) {
    return Error{"\"" + fileName + "\" is not a resource name"};
}

Result<std::optional<std::string>> ReadFile(const std::filesystem::path& path, const std::string& fileName) {
    FileRead read = FileRead::Of(path, Resources::kMaxTextBytes, "a resource");
    if (read.status == FileRead::Status::Missing) return std::optional<std::string>();
    if (!read.ok()) return Error{fileName + ": " + read.reason};
    return std::optional<std::string>(std::move(read.bytes));
}

Result<std::optional<Json>> ReadJsonFile(const std::filesystem::path& path, const std::string& fileName) {
    Result<std::optional<std::string>> text = ReadFile(path, fileName);
    if (!text) return text.error();
    // A missing file is passed on as success with nothing in it, before any parsing is tried.
    if (!text.value()) return std::optional<Json>();
    Result<Json> json = Resources::ParseJson(*text.value(), fileName);
    if (!json) return json.error();
    return std::optional<Json>(std::move(json).value());
}

} // namespace

std::filesystem::path Resources::Root() {
    if (!RootOverride().empty()) return RootOverride();
    return ContentFolder::Path() / "resources";
}

void Resources::SetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    // The loop runs while start equals the size, so that a trailing slash is noticed: for "a/" the
    // second pass starts at 2, finds an empty segment and refuses the name. For "a", start becomes
    // 2, past the size of 1, and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        // Refusing a leading dot rules out "." and ".." as segments, and with them any step up out
        // of the root.
        if (segment.empty() || segment.front() == '.') return false;
        for (char c : segment)
            if (!IsNameCharacter(c)) return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::FileName(std::string_view name, std::string_view ext) {
    return std::string(name) + std::string(ext);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name, std::string_view ext) {
    if (!IsValidName(name) || !IsValidExtension(ext)) return std::nullopt;
    const std::filesystem::path path = Root() / FileName(name, ext);
    std::error_code status;
    // With the error_code overload a failed query does not throw; it counts as no file.
    if (!std::filesystem::is_regular_file(path, status)) return std::nullopt;
    return path;
}

Result<std::optional<std::string>> Resources::LoadText(std::string_view name, std::string_view ext) {
    // A bad name is an error here, whereas Find answers it with an empty result.
    if (!IsValidName(name) || !IsValidExtension(ext)) return NotAResourceName(FileName(name, ext));
    return ReadFile(Root() / FileName(name, ext), FileName(name, ext));
}

Result<std::optional<Json>> Resources::LoadJson(std::string_view name) {
    if (!IsValidName(name)) return NotAResourceName(FileName(name, ".json"));
    return ReadJsonFile(Root() / FileName(name, ".json"), FileName(name, ".json"));
}

ResourceRequest Resources::LoadAsync(std::string_view name) {
    if (!IsValidName(name)) {
        // A default-constructed request is already done, so the caller sees the error without a
        // Poll.
        ResourceRequest refused;
        refused.error = NotAResourceName(FileName(name, ".json"));
        return refused;
    }
    // The worker gets its own copies: it never touches the folder setting or the request.
    std::filesystem::path path = Root() / FileName(name, ".json");
    std::string fileName = FileName(name, ".json");
    // Owns its path and name, so it can outlive this call on the worker. It is kept in a variable
    // because the handler below may have to run it here instead.
    auto read = [path = std::move(path), fileName = std::move(fileName)] {
        return ReadJsonFile(path, fileName);
    };
    try {
        return ResourceRequest(RunInBackground(read));
    } catch (const std::system_error&) {
        // No thread to be had: read it here, which costs one frame a little time.
        std::promise<Result<std::optional<Json>>> done;
        // The value is set before the future is handed over, so the request starts with its result
        // ready; the shared state outlives the local promise.
        done.set_value(read());
        return ResourceRequest(done.get_future());
    }
}

Result<Json> Resources::ParseJson(std::string_view text, std::string_view fileName) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // The library's message starts with its own tag, "[json.exception.parse_error.101] ".
        std::string message = error.what();
        // Cuts the tag only when the message opens with a bracket: "[tag] text" becomes "text",
        // while a "] " in the middle of an untagged message is left alone.
        if (const std::size_t tagEnd = message.find("] ");
            !message.empty() && message.front() == '[' && tagEnd != std::string::npos)
            message.erase(0, tagEnd + 2);
        return Error{std::string(fileName) + ": not valid JSON: " + message};
    }
}

} // namespace rivulet::engine
