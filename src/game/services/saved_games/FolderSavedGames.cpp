/*
 * Stores saved games as JSON files and notices other writers by comparing each file with this
 * device's copy of the version it last saw. The service calls only queue tasks; one worker runs
 * them in turn and sends results back through options.post. Authenticate has to succeed before an
 * open, and an open before a read or commit, because those two look the game up in State::opened
 * by its metadata. An open that meets a foreign version hands out a Resolver, whose choice is
 * queued as a further task.
 */
#include "game/services/saved_games/FolderSavedGames.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "game/services/saved_games/CloudFolderSetting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

// Sections: file form, the worker thread, the state the worker owns, conflict resolution,
// the service calls.

namespace rivulet::game {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".savedgame";

std::optional<fs::path> configuredFolder;

struct StoredGame {
    SavedGameMetadata metadata;
    std::string content;
};

// Version 0 stands for a game without a file, so the first commit writes version 1. It is compared
// like any other metadata, which is how a commit notices that a file has appeared or vanished
// since the open.
SavedGameMetadata NeverCommitted(const std::string& name) {
    return {name, 0, 0, ""};
}

// The name goes unchanged into a file name, so '.' and '/' must stay out: "../x" is refused. The
// spelled-out ranges keep the test independent of the locale.
bool IsValidName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

int64_t NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ---- File form -----------------------------------------------------------------------
// {"version":3,"modifiedUnixMs":1700000000000,"device":"kitchen-pc","content":"<base64>"}
// Content is base64 so that any bytes survive a JSON text.

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into a 24-bit group and writes it as four 6-bit digits, with '=' for each
// missing byte: "Hi" becomes "SGk=".
std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and set the higher bits of the group.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        text += kBase64[(group >> 18) & 63];
        text += kBase64[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kBase64[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64[group & 63] : '=';
    }
    return text;
}

// Takes only the padded form. A length that is no multiple of four, or a character outside the
// alphabet, gives nullopt, and so does a '=' before the final padding; empty text gives empty
// content.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::string_view digits = text.substr(0, text.size() - padding);
    std::string bytes;
    bytes.reserve(digits.size() / 4 * 3 + 2);
    uint32_t group = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t value = kBase64.find(digits[i]);
        if (value == std::string_view::npos) return std::nullopt;
        group = (group << 6) | static_cast<uint32_t>(value);
        // Four digits fill 24 bits, that is three bytes. The group is then cleared so that old
        // bits do not run into the next bytes.
        if (i % 4 == 3) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>((group >> 8) & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
        }
    }
    // A last group of two or three digits carries one or two bytes.
    if (digits.size() % 4 == 2) bytes += static_cast<char>(group >> 4);
    // Three digits hold 18 bits, two bytes and two spare bits: for "SGk=" the shifts by 10 and by
    // 2 give 'H' and 'i'. A single digit cannot be left over, as the length is a multiple of four
    // and at most two '=' were taken off.
    if (digits.size() % 4 == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>((group >> 2) & 0xFF);
    }
    return bytes;
}

std::string ToFileText(const StoredGame& game) {
    const nlohmann::ordered_json file = {{"version", game.metadata.version},
                                         {"modifiedUnixMs", game.metadata.modifiedUnixMs},
                                         {"device", game.metadata.deviceName},
                                         {"content", EncodeBase64(game.content)}};
    // Writes one line of pure ASCII. The replace handler substitutes invalid UTF-8, for example in
    // a host name, where the default would throw.
    return file.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// Checks each field's presence and type before reading it, because get would throw on a wrong
// type. One bad field rejects the whole file. The name comes from the caller, since the file does
// not hold it.
engine::Result<StoredGame> FromFileText(const std::string& name, std::string_view text) {
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object()) return engine::Error{"not a JSON object"};
    const auto field = [&](const char* key) { return file.contains(key) ? &file.at(key) : nullptr; };
    const auto* version = field("version");
    const auto* modified = field("modifiedUnixMs");
    const auto* device = field("device");
    const auto* content = field("content");
    if (!version || !version->is_number_integer() || version->get<int64_t>() < 0)
        return engine::Error{"no version"};
    if (!modified || !modified->is_number_integer()) return engine::Error{"no modifiedUnixMs"};
    if (!device || !device->is_string()) return engine::Error{"no device"};
    if (!content || !content->is_string()) return engine::Error{"no content"};
    std::optional<std::string> bytes = DecodeBase64(content->get_ref<const std::string&>());
    if (!bytes) return engine::Error{"content is not base64"};
    return StoredGame{{name, version->get<int64_t>(), modified->get<int64_t>(), device->get<std::string>()},
                      std::move(*bytes)};
}

} // namespace

// ---- The worker thread ---------------------------------------------------------------

class FolderSavedGames::Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            // Setting the flag under the mutex keeps the worker from missing the wake-up between
            // testing its condition and falling asleep. The join below then waits until the queue
            // is empty.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            // Nothing is added once stopping has begun, so the drain comes to an end; a late task
            // is dropped without its callback.
            if (stopping_) return;
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    // Drains what was requested before stopping, so that a commit in hand still lands.
    void Run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                // The condition covers spurious wake-ups as well as a task queued before the wait
                // began.
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                // An empty queue at this point means stopping; as long as tasks remain, the loop
                // goes on even after the flag is set.
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Runs with the mutex released, so callers can queue meanwhile and a task can itself
            // call Enqueue without a deadlock.
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    // Must stay the last member: members are built in order of declaration, and Run uses the
    // mutex, the queue and the flag as soon as the thread starts.
    std::thread thread_;
};

// ---- The state the worker owns -------------------------------------------------------

struct FolderSavedGames::State {
    explicit State(Options o) : options(std::move(o)) {}

    Options options;
    // Atomic because the worker writes it while IsAuthenticated may read it from another thread.
    std::atomic<bool> authenticated{false};
    // Maps a name to the version the caller currently holds. Reads and commits are refused unless
    // their metadata matches the entry.
    std::map<std::string, StoredGame> opened; // worker thread only

    // Log lines go through the main loop too: the log is not shared with other threads.
    void Post(std::function<void()> callback) const { options.post(std::move(callback)); }
    void Warn(std::string line) const {
        Post([line = std::move(line)] { engine::Log::Warning(line); });
    }

    fs::path SharedPath(const std::string& name) const {
        return options.folder / (name + std::string(kExtension));
    }
    fs::path SeenPath(const std::string& name) const {
        return options.deviceFolder / (name + std::string(kExtension));
    }

    // The saved game as the folder holds it: absent when never committed; an error only
    // when the file exists but cannot be read at all. A damaged file is kept aside.
    engine::Result<std::optional<StoredGame>> LoadShared(const std::string& name) const {
        const fs::path path = SharedPath(name);
        std::error_code error;
        if (!fs::exists(path, error)) return std::optional<StoredGame>{};
        engine::Result<StoredGame> game = ReadGameFile(name, path);
        if (game) return std::optional<StoredGame>{std::move(game).value()};
        // A file that vanished during the read is reported as an error and not as damage, since
        // there is nothing left to move aside.
        if (!fs::exists(path, error)) return engine::Error{"cannot read " + path.string()};
        // Moving the file frees its path, so that a later commit starting from version 0 does not
        // overwrite the damaged data.
        const std::optional<fs::path> kept = engine::AtomicFile::MoveAside(path);
        if (!kept) return engine::Error{path.string() + " is damaged and cannot be moved aside"};
        Warn("The saved game " + path.string() + " is damaged (" + game.error().message + "); kept it as " +
             kept->string());
        return std::optional<StoredGame>{};
    }

    // What this device last read or committed; absent when nothing (or unreadable).
    std::optional<StoredGame> LoadSeen(const std::string& name) const {
        std::error_code error;
        if (!fs::exists(SeenPath(name), error)) return std::nullopt;
        engine::Result<StoredGame> game = ReadGameFile(name, SeenPath(name));
        // An unreadable copy counts as none, so the open goes ahead without a comparison.
        if (!game) return std::nullopt;
        return std::move(game).value();
    }

    void RememberSeen(const StoredGame& game) const {
        // A failed write gives only a warning, and the result of the read or commit stands. An
        // older copy left in place makes the next open report a conflict.
        if (!engine::AtomicFile::Write(SeenPath(game.metadata.name), ToFileText(game)))
            Warn("Could not record the saved game version seen in " + SeenPath(game.metadata.name).string());
    }

    static engine::Result<StoredGame> ReadGameFile(const std::string& name, const fs::path& path) {
        std::error_code error;
        // The size is checked before reading, so an oversized file is not loaded. Full content of
        // 4194304 bytes takes 5592408 base64 characters, well under the limit of 8388608.
        const uintmax_t size = fs::file_size(path, error);
        // Base64 and the metadata make the file a third larger than its content.
        if (error || size > kMaxContentBytes * 2) return engine::Error{"too large or unreadable"};
        const std::optional<std::string> text = engine::AtomicFile::Read(path);
        if (!text) return engine::Error{"unreadable"};
        return FromFileText(name, *text);
    }

    // Only the name and the number come from the base: version 3 leads to version 4, with the
    // present time and this device's name.
    StoredGame NextVersion(const SavedGameMetadata& base, std::string content) const {
        return {{base.name, base.version + 1, NowUnixMs(), options.deviceName}, std::move(content)};
    }
};

// ---- Conflict resolution -------------------------------------------------------------

class FolderSavedGames::Resolver final : public SavedGameConflictResolver,
                                         public std::enable_shared_from_this<Resolver> {
public:
    // Keeps its own copies of both versions, so the choice may come long after the open. The
    // worker is held weakly, so that a resolver the caller keeps does not keep the thread running.
    Resolver(std::weak_ptr<Worker> worker, std::shared_ptr<State> state, StoredGame original,
             StoredGame unmerged, OpenCallback onOpened)
        : worker_(std::move(worker)), state_(std::move(state)), original_(std::move(original)),
          unmerged_(std::move(unmerged)), onOpened_(std::move(onOpened)) {}

    void ChooseMetadata(const SavedGameMetadata& chosen) override {
        // The first choice counts, and later calls do nothing even when they come from several
        // threads.
        if (chosen_.exchange(true)) return;
        const std::shared_ptr<Worker> worker = worker_.lock();
        // Once the worker is gone the choice is dropped and onOpened is not called.
        if (!worker) return;
        // Sharing ownership with the task keeps the resolver alive if the caller lets go of it at
        // once. The work belongs on the worker because it touches the files and State::opened.
        worker->Enqueue([self = shared_from_this(), chosen] { self->Resolve(chosen); });
    }

private:
    // Keeping the original accepts the other writer's version; keeping the unmerged one
    // makes this device's version the current one, as a new commit over the original.
    void Resolve(const SavedGameMetadata& chosen) {
        // The choice is matched by metadata, so anything other than the two versions offered ends
        // in BadInput.
        if (chosen == original_.metadata) {
            Finish(original_);
        } else if (chosen == unmerged_.metadata) {
            KeepUnmerged();
        } else {
            Complete(SavedGameStatus::BadInput, chosen);
        }
    }

    void KeepUnmerged() {
        // Time may have passed since the open, so the file is read again: if another writer has
        // committed meanwhile, the result is Conflict and nothing is overwritten.
        engine::Result<std::optional<StoredGame>> current = state_->LoadShared(original_.metadata.name);
        const SavedGameMetadata currentMetadata =
            current && current.value() ? current.value()->metadata : NeverCommitted(original_.metadata.name);
        if (!current || currentMetadata != original_.metadata) {
            Complete(current ? SavedGameStatus::Conflict : SavedGameStatus::InternalError,
                     original_.metadata);
            return;
        }
        // Counts on from the folder's version, not from this device's: with original 7 and
        // unmerged 5, the unmerged content is written as version 8.
        StoredGame next = state_->NextVersion(original_.metadata, unmerged_.content);
        if (!engine::AtomicFile::Write(state_->SharedPath(next.metadata.name), ToFileText(next))) {
            Complete(SavedGameStatus::InternalError, original_.metadata);
            return;
        }
        Finish(next);
    }

    void Finish(const StoredGame& game) {
        // The seen copy lets the next open find both sides equal, and the opened entry lets
        // ReadBinaryData and CommitUpdate accept the metadata reported here.
        state_->RememberSeen(game);
        state_->opened[game.metadata.name] = game;
        Complete(SavedGameStatus::Success, game.metadata);
    }

    void Complete(SavedGameStatus status, const SavedGameMetadata& metadata) {
        // The posted callback copies all it needs, so it may run after the resolver is gone.
        state_->Post([done = onOpened_, status, metadata] {
            if (done) done(status, metadata);
        });
    }

    std::weak_ptr<Worker> worker_;
    std::shared_ptr<State> state_;
    StoredGame original_;
    StoredGame unmerged_;
    OpenCallback onOpened_;
    std::atomic<bool> chosen_{false};
};

// ---- The service calls ---------------------------------------------------------------

FolderSavedGames::FolderSavedGames(Options options)
    : state_(std::make_shared<State>(std::move(options))), worker_(std::make_shared<Worker>()) {}

FolderSavedGames::~FolderSavedGames() {
    // Dropping the worker joins its thread once the queue has drained, so this can block on file
    // work. The post function must remain callable until then, and posted callbacks may run after
    // this object is gone.
    worker_.reset();
}

fs::path FolderSavedGames::ConfiguredFolder() {
    if (configuredFolder) return *configuredFolder;
    // The setting is read on each call, so a new choice shows at once here, while a service
    // already built keeps the folder from its Options.
    return CloudFolderSetting::Load().value_or(engine::DataFolder::Path() / "saved_games");
}

void FolderSavedGames::ForgetSeenVersions() {
    std::error_code error;
    // With an error code a missing folder gives an empty range, so there is simply nothing to
    // remove. Without a seen copy, the next open of a game succeeds without a conflict check.
    for (const auto& entry : fs::directory_iterator(DefaultDeviceFolder(), error))
        if (entry.path().extension() == kExtension) fs::remove(entry.path(), error);
}

void FolderSavedGames::SetConfiguredFolder(fs::path folder) {
    configuredFolder = std::move(folder);
}

fs::path FolderSavedGames::DefaultDeviceFolder() {
    return engine::DataFolder::Path() / "saved_games_seen";
}

std::string FolderSavedGames::DefaultDeviceName() {
    // The last byte is kept out of the call and stays zero, because gethostname need not terminate
    // a name that it cuts short.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') return host;
    return "this device";
}

void FolderSavedGames::Authenticate(AuthenticateCallback done) {
    worker_->Enqueue([state = state_, done = std::move(done)] {
        std::error_code error;
        // The results of both creations are ignored; what counts is whether the two folders exist
        // afterwards, whoever made them.
        fs::create_directories(state->options.folder, error);
        fs::create_directories(state->options.deviceFolder, error);
        const bool success = fs::is_directory(state->options.folder, error) &&
                             fs::is_directory(state->options.deviceFolder, error);
        // Set before the callback is posted, so that IsAuthenticated already agrees when the
        // callback runs. A later call that fails sets it back to false.
        state->authenticated = success;
        if (!success)
            state->Warn("The saved games folder " + state->options.folder.string() + " cannot be used");
        state->Post([done, success] {
            if (done) done(success);
        });
    });
}

bool FolderSavedGames::IsAuthenticated() const {
    return state_->authenticated;
}

void FolderSavedGames::OpenWithManualConflictResolution(const std::string& name, ConflictCallback onConflict,
                                                        OpenCallback onOpened) {
    // The task holds the worker weakly, because a shared pointer in the worker's own queue could
    // keep the worker alive from within.
    worker_->Enqueue([state = state_, worker = std::weak_ptr<Worker>(worker_), name,
                      onConflict = std::move(onConflict), onOpened = std::move(onOpened)] {
        const auto complete = [&](SavedGameStatus status, const SavedGameMetadata& metadata) {
            state->Post([onOpened, status, metadata] {
                if (onOpened) onOpened(status, metadata);
            });
        };
        if (!IsValidName(name)) return complete(SavedGameStatus::BadInput, NeverCommitted(name));
        // Tested on the worker and not in the calling thread, so an open requested right after
        // Authenticate, without waiting for its callback, sees that call's result.
        if (!state->authenticated)
            return complete(SavedGameStatus::AuthenticationError, NeverCommitted(name));
        engine::Result<std::optional<StoredGame>> shared = state->LoadShared(name);
        if (!shared) {
            state->Warn("Could not open the saved game " + name + ": " + shared.error().message);
            return complete(SavedGameStatus::InternalError, NeverCommitted(name));
        }
        const bool committed = shared.value().has_value();
        // A game without a file opens as version 0 with empty content, which gives the first
        // commit something to match.
        StoredGame current = committed ? *shared.value() : StoredGame{NeverCommitted(name), ""};
        const std::optional<StoredGame> seen = state->LoadSeen(name);
        // If this device last saw version 5 and the folder holds 6, the two differ and the
        // conflict path follows. Without a seen copy there is nothing to compare, and the folder's
        // version is taken.
        if (!seen || seen->metadata == current.metadata) {
            // The seen copy is left alone here; it changes when the content is read, committed or
            // chosen by a resolver.
            state->opened[name] = current;
            return complete(SavedGameStatus::Success, current.metadata);
        }
        // Another writer committed since this device last read it.
        auto resolver = std::make_shared<Resolver>(worker, state, current, *seen, onOpened);
        // Without a conflict callback the folder's version wins. The choice is queued like any
        // other, so onOpened comes after the tasks already waiting.
        if (!onConflict) return resolver->ChooseMetadata(current.metadata);
        // Missing content tells a game without a file from one saved empty. If the file was
        // deleted after this device saw version 5, the original is version 0 without content, and
        // keeping the unmerged one writes version 1.
        state->Post([onConflict, resolver, current, committed, seen] {
            onConflict(resolver, current.metadata, committed ? std::optional(current.content) : std::nullopt,
                       seen->metadata, seen->content);
        });
    });
}

void FolderSavedGames::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    worker_->Enqueue([state = state_, game, done = std::move(done)] {
        const auto opened = state->opened.find(game.name);
        // The metadata must be that of the version now open: after a commit, the metadata from
        // before it gets BadInput and empty content.
        const bool known = opened != state->opened.end() && opened->second.metadata == game;
        // Reading is what marks a version as seen, and later opens compare the folder with it.
        if (known) state->RememberSeen(opened->second);
        state->Post([done, known, content = known ? opened->second.content : std::string()] {
            if (done) done(known ? SavedGameStatus::Success : SavedGameStatus::BadInput, content);
        });
    });
}

void FolderSavedGames::CommitUpdate(const SavedGameMetadata& game, std::string data, CommitCallback done) {
    worker_->Enqueue([state = state_, game, data = std::move(data), done = std::move(done)] {
        const auto complete = [&](SavedGameStatus status, const SavedGameMetadata& metadata) {
            state->Post([done, status, metadata] {
                if (done) done(status, metadata);
            });
        };
        const auto opened = state->opened.find(game.name);
        if (opened == state->opened.end() || opened->second.metadata != game ||
            data.size() > kMaxContentBytes)
            return complete(SavedGameStatus::BadInput, game);
        // The opened entry only tells what the caller knows, so the file is read again to find out
        // whether someone else has written since.
        engine::Result<std::optional<StoredGame>> shared = state->LoadShared(game.name);
        if (!shared) return complete(SavedGameStatus::InternalError, game);
        const SavedGameMetadata current =
            shared.value() ? shared.value()->metadata : NeverCommitted(game.name);
        // A missing file counts as version 0, so a first commit passes, while a commit based on
        // version 4 whose file has been deleted is a conflict.
        if (current != game) return complete(SavedGameStatus::Conflict, game);
        StoredGame next = state->NextVersion(game, data);
        // Nothing is recorded before the shared file is written, so after a failure the opened
        // entry still matches and the caller can try again with the same metadata.
        if (!engine::AtomicFile::Write(state->SharedPath(game.name), ToFileText(next)))
            return complete(SavedGameStatus::InternalError, game);
        state->RememberSeen(next);
        // Moving the entry on lets the caller commit again with the returned metadata and no new
        // open: from 4 to 5, then from 5 to 6.
        opened->second = next;
        complete(SavedGameStatus::Success, next.metadata);
    });
}

} // namespace rivulet::game
