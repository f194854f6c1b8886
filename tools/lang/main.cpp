// rivulet-lang template DIR [--out FILE]: writes the translators' template of the game's
// texts, DIR/rivulet.pot (or FILE), from the game's text keys: every key of the default
// language's file DIR/en.po, in its order, with its English text beside it for reference.
// A new language starts as a copy of the template (or `msginit -i rivulet.pot -l LANG`).

#include "game/services/localisation/PoCatalog.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kDefaultLanguageFile = "en.po";
constexpr const char* kTemplateFile = "rivulet.pot";

// The template's header: every field a translation's header has, still at gettext's
// initial values where the translator fills them in.
constexpr const char* kHeader = R"(msgid ""
msgstr ""
"Project-Id-Version: Rivulet )" RIVULET_VERSION R"(\n"
"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
"Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
"Language-Team: LANGUAGE <LL@li.org>\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
)";

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

// An extracted comment holds one line; the English text's own line breaks become spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

std::string Template(const rivulet::game::PoCatalog& english) {
    std::ostringstream out;
    out << "# Rivulet: the template for a new language, made by rivulet-lang from the game's\n"
           "# text keys. Copy it to LANG.po (or run msginit -i rivulet.pot -l LANG), fill in the\n"
           "# header and translate every msgstr; the English text stands above each key.\n";
    out << kHeader;
    for (const std::string& key : english.Keys()) {
        out << "\n";
        if (const std::string* text = english.Find(key)) out << "#. " << OneLine(*text) << "\n";
        out << "msgid " << Quoted(key) << "\nmsgstr \"\"\n";
    }
    return out.str();
}

int MakeTemplate(const std::filesystem::path& folder, std::filesystem::path out) {
    const std::filesystem::path source = folder / kDefaultLanguageFile;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "rivulet-lang: cannot read " << source.string() << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto catalog = rivulet::game::PoCatalog::Parse(text.str(), source.string());
    if (!catalog) {
        std::cerr << "rivulet-lang: " << catalog.error().message << "\n";
        return 1;
    }
    if (out.empty()) out = folder / kTemplateFile;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << Template(catalog.value());
    if (!file.flush()) {
        std::cerr << "rivulet-lang: cannot write " << out.string() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"rivulet-lang: the translators' files of the game's texts"};
    app.require_subcommand(1);
    std::filesystem::path folder;
    std::filesystem::path out;
    CLI::App* make = app.add_subcommand("template", "write the template of every text key");
    make->add_option("DIR", folder, "the folder of the translation files (content/lang)")
        ->required()
        ->check(CLI::ExistingDirectory);
    make->add_option("--out", out, "write the template here instead of DIR/rivulet.pot");
    CLI11_PARSE(app, argc, argv);
    return MakeTemplate(folder, out);
}
