#pragma once
// The game's own texts (menus, settings, panels, HUD labels, level names) in the seven
// languages, read from content/strings.json, which a person edits by hand:
//   { "menu.play": { "English": "PLAY", "Chinese": "开始", "Japanese": "プレイ", ... }, ... }
// As the world's string source it answers in the localization package's current language, and
// in English where an entry lacks that language or the language is none of the seven.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/StringSource.h"
#include "platform/core/WorldService.h"
#include "platform/packages/localization/Language.h"

namespace platform {

class StringTable : public WorldService, public StringSource {
public:
    static constexpr const char* kFile = "strings.json";

    struct Entry {
        std::array<std::optional<std::string>, kLanguageCount> texts;
        int line = 0;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    struct Parsed {
        Entries entries;
        // One line each, "strings.json:12: entry 'menu.play': ...": what is wrong and what the game does.
        std::vector<std::string> problems;
    };
    // Reads a table file; `display` is the name problems give it.
    static Parsed read(const std::string& path, const std::string& display);

    // Reads the content folder's table; its problems go to the log.
    explicit StringTable(World& world);

    bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // The entry's text in `language`, else in English; nullptr for an unknown key.
    const std::string* text(std::string_view key, std::optional<Language> language) const;

    const std::string* find(std::string_view key) override;
    void watch(const Object* owner, std::function<void()> changed) override;

private:
    World& world_;
    Entries entries_;
};

}  // namespace platform
