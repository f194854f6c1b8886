#pragma once
// The persistent integer key-value store: a small JSON object in the data folder
// ("keys.json"), rewritten atomically on every set so that a crash never loses a key.
//
// A store file that cannot be understood (not JSON of integers, or larger than any real
// one) is moved aside (kept with a ".bad-" suffix) and the game starts from defaults, with
// a warning in the log. One the system will not let us read, or a FIFO, device or folder in
// its place, is left where it is: the run starts from defaults and writes nothing over it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::engine::PersistentKeys {

using Store = std::map<std::string, int, std::less<>>;

// A settings file holds a handful of keys; one larger than this is not ours.
inline constexpr std::uintmax_t kMaxFileBytes = 64u << 10;

// The keys of a store file's text: a JSON object of 32-bit integers. Absent otherwise.
std::optional<Store> Parse(std::string_view text);

int GetInt(std::string_view key, int defaultValue = 0);
// Returns false when the file could not be written; the value is kept in memory anyway.
bool SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Forgets what is in memory; the next access reads the file in the current data folder.
// Called when the data folder changes and by tests.
void Reload();

} // namespace rivulet::engine::PersistentKeys
