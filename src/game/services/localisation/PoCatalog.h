#pragma once
// One language's texts, read from a PO translation file (the format translators' tools
// read and write): entries of `msgid "Key"` and `msgstr "Text"`, strings continued on
// following lines, C escapes, `#` comments, and the header entry (empty msgid) whose
// "Language:" line names the language. Plural forms are not used by the game.

#include "engine/core/Result.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

class PoCatalog {
public:
    // A clear error names the file, the line and what was wrong; a partly read file is
    // never returned.
    static engine::Result<PoCatalog> Parse(std::string_view text, std::string_view fileName);

    // The "Language:" value of the header, empty when absent.
    const std::string& Language() const { return language_; }
    bool Has(std::string_view key) const { return texts_.find(key) != texts_.end(); }
    // Null when absent. An entry with an empty msgstr counts as absent (untranslated).
    const std::string* Find(std::string_view key) const;
    // Every key, in file order.
    const std::vector<std::string>& Keys() const { return keys_; }

private:
    friend class PoCatalogParser;

    std::string language_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::vector<std::string> keys_;
};

} // namespace rivulet::game
