#pragma once
// The seven languages the game's texts come in, in the order the game tests them, with their
// names as the localization package reports them ("English", "Chinese", ...).

#include <optional>
#include <string_view>

#include "platform/core/Value.h"

namespace platform {

enum class Language { English, Chinese, Japanese, French, German, Italian, Portuguese };

constexpr int kLanguageCount = 7;

const char* languageName(Language language);
// The language of an exact (case-sensitive) name.
std::optional<Language> languageNamed(std::string_view name);
// The language at an index of 0..6 in the order above.
std::optional<Language> languageAt(int index);

EnumNames describeEnum(Language*);

}  // namespace platform
