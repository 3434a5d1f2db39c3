/*
 * Converts between languages, their names and their indices through one table.
 */
#include "platform/packages/localization/Language.h"

#include <array>

namespace platform {
namespace {

// Indexed by the enum's value, so the order must match Language; a new language needs its name at
// the same position and a higher kLanguageCount.
constexpr std::array<const char*, kLanguageCount> kNames = {"English", "Chinese", "Japanese", "French",
                                                            "German",  "Italian", "Portuguese"};

}  // namespace

const char* languageName(Language language) {
    const auto index = std::size_t(language);
    return index < kNames.size() ? kNames[index] : "";
}

std::optional<Language> languageNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return Language(i);
    return std::nullopt;
}

std::optional<Language> languageAt(int index) {
    if (index < 0 || index >= kLanguageCount) return std::nullopt;
    return Language(index);
}

// The pointer is unused; its type picks the overload for Language.
EnumNames describeEnum(Language*) {
    EnumNames names;
    for (std::size_t i = 0; i < kNames.size(); ++i) names.emplace_back(kNames[i], int(i));
    return names;
}

}  // namespace platform
