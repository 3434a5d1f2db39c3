#pragma once
// The language chooser's panel: its buttons' scene events call SetLanguage("French") or
// SetLanguageIndex(3), which set the localization package's language.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class LanguagePanel : public Component {
public:
    // An unknown name or an index outside 0..6 is refused with a warning.
    void setLanguage(const std::string& name);
    void setLanguageIndex(int index);
};

}  // namespace platform
