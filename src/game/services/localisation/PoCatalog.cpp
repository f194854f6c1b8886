/*
 * Turns the text of a PO file into a PoCatalog, or into an error carrying file name, line and
 * cause. Run walks the text line by line, gathers msgid and msgstr into one Entry, and hands it to
 * FinishEntry at a blank line, at the next msgid or at the end of the text. FinishEntry checks the
 * entry, stores it in the catalog and empties it for the next one. The first error ends the parse,
 * and the partly filled catalog is dropped.
 */
#include "game/services/localisation/PoCatalog.h"

#include <optional>

namespace rivulet::game {
namespace {

// The entry being gathered. The flags tell a string that was given but empty, such as the header's
// msgid, from one not seen yet; line is where the msgid stood, for errors found later.
struct Entry {
    std::string id;
    std::string text;
    bool hasId = false;
    bool hasText = false;
    int line = 0;
};

} // namespace

// Declared outside the unnamed namespaces because PoCatalog names it as a friend; a class inside
// one would be a different type without access to the private members.
class PoCatalogParser {
public:
    PoCatalogParser(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    engine::Result<PoCatalog> Run(PoCatalog& catalog);

private:
    // Records the message in error_ and returns nullopt, so QuotedString can fail in one
    // statement; FinishEntry ignores the result and returns false.
    std::optional<std::string> Fail(const std::string& what) {
        error_ = std::string(fileName_) + ":" + std::to_string(line_) + ": " + what;
        return std::nullopt;
    }
    // Reads one "..." string with its escapes; the cursor is on the opening quote.
    std::optional<std::string> QuotedString(std::string_view rest);
    bool FinishEntry(PoCatalog& catalog, Entry& entry);

    // Both are views of the caller's text, which must outlive the parser; Parse uses the parser
    // within a single expression.
    std::string_view text_;
    std::string_view fileName_;
    int line_ = 0;
    std::string error_;
};

namespace {
std::string_view Trim(std::string_view text) {
    // Including \r here lets files with Windows line ends parse the same way.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
} // namespace

std::optional<std::string> PoCatalogParser::QuotedString(std::string_view rest) {
    rest = Trim(rest);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return Fail("expected a quoted string");
    std::string out;
    for (size_t i = 1; i + 1 < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') return Fail("unescaped quote inside a string");
        if (c != '\\') {
            out += c;
            continue;
        }
        // The last character is the closing quote, so a backslash just before it has nothing to
        // escape: in "a\" the size is 4 and the backslash is at 2, and 2 + 2 >= 4 fails.
        if (i + 2 >= rest.size()) return Fail("a string ends in a lone backslash");
        switch (rest[++i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return Fail(std::string("unknown escape \\") + rest[i]);
        }
    }
    return out;
}

bool PoCatalogParser::FinishEntry(PoCatalog& catalog, Entry& entry) {
    // Nothing gathered, as after repeated blank lines or comments alone, is not an error.
    if (!entry.hasId && !entry.hasText) return true;
    if (!entry.hasId || !entry.hasText) {
        // Points the error at the msgid rather than at the later line where the entry ended.
        line_ = entry.line;
        Fail("an entry needs both msgid and msgstr");
        return false;
    }
    if (entry.id.empty()) {
        // The header: "Language: de\n" among its lines.
        const auto at = entry.text.find("Language:");
        if (at != std::string::npos) {
            const auto end = entry.text.find('\n', at);
            // Skips the 9 characters of "Language:". For "Language: de\n" at 0 the line ends at
            // 12, so 3 characters, " de", are taken and trimmed to "de". Without a newline the
            // length is huge and substr stops at the end of the text.
            catalog.language_ = std::string(Trim(std::string_view(entry.text).substr(at + 9, end - at - 9)));
        }
    } else if (catalog.texts_.contains(entry.id)) {
        line_ = entry.line;
        Fail("the key \"" + entry.id + "\" is defined twice");
        return false;
    } else if (!entry.text.empty()) {
        // Untranslated entries reach neither container, so Find returns null for them and Keys
        // leaves them out.
        catalog.keys_.push_back(entry.id);
        catalog.texts_.emplace(entry.id, entry.text);
    }
    entry = Entry{};
    return true;
}

engine::Result<PoCatalog> PoCatalogParser::Run(PoCatalog& catalog) {
    Entry entry;
    // Points at the string of entry that a following quoted line extends, or is null when none is
    // open. It stays valid across FinishEntry, which assigns a fresh value to the same object.
    std::string* continued = nullptr;
    size_t start = 0;
    // Equality is allowed so that the last line is handled even when empty; there end equals the
    // size and start moves one past it, ending the loop.
    while (start <= text_.size()) {
        const size_t end = std::min(text_.find('\n', start), text_.size());
        const std::string_view line = Trim(text_.substr(start, end - start));
        start = end + 1;
        ++line_;
        if (line.empty()) {
            if (!FinishEntry(catalog, entry)) return engine::Error{error_};
            continued = nullptr;
            continue;
        }
        // A comment neither ends the entry nor closes the open string, so it may stand between
        // continued pieces.
        if (line.front() == '#') continue;
        if (line.front() == '"') {
            if (!continued)
                return engine::Error{std::string(fileName_) + ":" + std::to_string(line_) +
                                     ": a string continues nothing"};
            auto piece = QuotedString(line);
            if (!piece) return engine::Error{error_};
            *continued += *piece;
            continue;
        }
        const bool isId = line.starts_with("msgid ");
        const bool isText = line.starts_with("msgstr ");
        if (line.starts_with("msgctxt ") || line.starts_with("msgid_plural ") || line.starts_with("msgstr["))
            return engine::Error{std::string(fileName_) + ":" + std::to_string(line_) +
                                 ": contexts and plural forms are not used by the game"};
        if (!isId && !isText)
            return engine::Error{std::string(fileName_) + ":" + std::to_string(line_) + ": unknown line"};
        // Entries may follow each other without a blank line. A second msgid while the first has
        // no msgstr fails in FinishEntry.
        if (isId && entry.hasId) {
            if (!FinishEntry(catalog, entry)) return engine::Error{error_};
        }
        auto value = QuotedString(line.substr(isId ? 6 : 7));
        if (!value) return engine::Error{error_};
        if (isId) {
            entry.id = *value;
            entry.hasId = true;
            entry.line = line_;
            continued = &entry.id;
        } else {
            if (!entry.hasId || entry.hasText)
                return engine::Error{std::string(fileName_) + ":" + std::to_string(line_) +
                                     ": msgstr without its msgid"};
            entry.text = *value;
            entry.hasText = true;
            continued = &entry.text;
        }
    }
    // The text may end without a blank line, so the last entry is stored here.
    if (!FinishEntry(catalog, entry)) return engine::Error{error_};
    // The catalog is a reference, so without the move it would be copied.
    return std::move(catalog);
}

engine::Result<PoCatalog> PoCatalog::Parse(std::string_view text, std::string_view fileName) {
    PoCatalog catalog;
    return PoCatalogParser(text, fileName).Run(catalog);
}

const std::string* PoCatalog::Find(std::string_view key) const {
    // The map's transparent comparator allows the search by string_view without building a string.
    const auto found = texts_.find(key);
    return found == texts_.end() ? nullptr : &found->second;
}

} // namespace rivulet::game
