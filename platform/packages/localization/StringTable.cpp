/*
 * Supplies label texts by key and language from a JSON file that is read once, when the world's
 * table is constructed. read() turns the file into entries and a list of problems, which the
 * constructor logs. find() looks a key up in the current language, and watch() ties a label's
 * refresh to language changes. An entry is kept only if it has an English text, and the fallback
 * in text() relies on that.
 */
#include "platform/packages/localization/StringTable.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/packages/localization/Localization.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/TextFile.h"

namespace platform {
namespace {
// Every world that links this package gets its labels' texts from the table.
const bool kInstalled = [] {
    // Runs while the program's static objects are initialised, before any world is asked for a
    // text; the function finds the table through whichever world it is given.
    StringSource::install([](World& world) -> StringSource* { return &world.service<StringTable>(); });
    return true;
}();
}  // namespace

// Problems are collected and not logged, so one bad entry does not stop the rest from loading. An
// unreadable file, a parse error or a root that is not an object returns no entries at all.
StringTable::Parsed StringTable::read(const std::string& path, const std::string& display) {
    Parsed out;
    std::string text;
    if (!readTextFile(path, text)) {
        out.problems.push_back(display + ": cannot be read; every label shows its own text");
        return out;
    }
    JsonDocument doc;
    if (!doc.parse(text)) {
        out.problems.push_back(display + ":" + std::to_string(doc.errorLine()) + ": " + doc.error() +
                               "; every label shows its own text");
        return out;
    }
    const Json& root = doc.root();
    if (!root.is_object()) {
        out.problems.push_back(display + ": the table must be an object of string keys; every label shows its own text");
        return out;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        // This prefix gives file, line and key, so a message leads straight to the entry.
        const std::string at = display + ":" + std::to_string(doc.lineOf(it.value())) + ": entry '" + it.key() + "': ";
        if (!it.value().is_object()) {
            out.problems.push_back(at + "must be an object of language names and texts; the entry is left out");
            continue;
        }
        Entry entry;
        entry.line = doc.lineOf(it.value());
        for (auto t = it.value().begin(); t != it.value().end(); ++t) {
            const std::optional<Language> language = languageNamed(t.key());
            if (!language) {
                out.problems.push_back(at + "'" + t.key() + "' is none of the seven languages; the text is left out");
            } else if (!t.value().is_string()) {
                out.problems.push_back(at + "the " + t.key() + " text must be a string; it is left out");
            } else {
                // Stored by the enum's value; languages without a usable text stay empty.
                entry.texts[std::size_t(*language)] = t.value().get<std::string>();
            }
        }
        // A text that was present but not a string counts as missing here as well, so a bad
        // English text drops the whole entry.
        if (!entry.texts[std::size_t(Language::English)]) {
            out.problems.push_back(at + "no English text; labels with this key show their own text");
            continue;
        }
        // Missing translations are reported but the entry is kept: one with English and French
        // alone yields five messages.
        for (int i = 0; i < kLanguageCount; ++i)
            if (!entry.texts[std::size_t(i)])
                out.problems.push_back(at + "no " + languageName(Language(i)) + " text; " + languageName(Language(i)) +
                                       " players see the English one");
        out.entries.emplace(it.key(), std::move(entry));
    }
    return out;
}

StringTable::StringTable(World& world) : world_(world) {
    Parsed parsed = read(contentPath(kFile), kFile);
    for (const std::string& p : parsed.problems) logWarning(p);
    entries_ = std::move(parsed.entries);
}

// Returns nullptr for an unknown key. Otherwise the pointer leads into the table itself, so it is
// valid as long as the entry is.
const std::string* StringTable::text(std::string_view key, std::optional<Language> language) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const auto& texts = it->second.texts;
    if (language && texts[std::size_t(*language)]) return &*texts[std::size_t(*language)];
    // Dereferenced without a check because read() drops entries that have no English text. A
    // language of nullopt also ends up here.
    return &*texts[std::size_t(Language::English)];
}

const std::string* StringTable::find(std::string_view key) {
    return text(key, world_.service<Localization>().language());
}

void StringTable::watch(const Object* owner, std::function<void()> changed) {
    // The label's callback takes no argument, so the new language is discarded; the label is
    // expected to ask for its text again. The owner is passed on so that Localization can drop the
    // listener once the label is destroyed.
    world_.service<Localization>().addListener(owner, [changed = std::move(changed)](Language) { changed(); });
}

}  // namespace platform
