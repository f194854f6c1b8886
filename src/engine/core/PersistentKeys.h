#pragma once
// The persistent integer key-value store: a small JSON object in the data folder
// ("keys.json"), rewritten atomically on every set so that a crash never loses a key.
//
// A store file that cannot be read is moved aside (kept with a ".bad-" suffix) and the
// game starts from defaults, with a warning in the log; nothing is written over it.

#include <string>
#include <string_view>

namespace rivulet::engine::PersistentKeys {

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
