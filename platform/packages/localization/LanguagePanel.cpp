/*
 * Checks a name or an index from a scene event and hands the resulting Language to the
 * Localization service, which stores it and tells the listeners.
 */
#include "platform/packages/localization/LanguagePanel.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/localization/Localization.h"

namespace platform {

GLOAM_COMPONENT(LanguagePanel, Component) {
    t.method("SetLanguage", &LanguagePanel::setLanguage);
    t.method("SetLanguageIndex", &LanguagePanel::setLanguageIndex);
}

void LanguagePanel::setLanguage(const std::string& name) {
    Localization& localization = world().service<Localization>();
    // Checked here, although the service also accepts names, so that the warning can tell which
    // object made the bad call.
    const std::optional<Language> language = languageNamed(name);
    if (!language) {
        logWarning("LanguagePanel on '", gameObject()->name(), "': SetLanguage(\"", name,
                   "\") names no language of the game; the language stays ", localization.languageName());
        return;
    }
    localization.setLanguage(*language);
}

void LanguagePanel::setLanguageIndex(int index) {
    Localization& localization = world().service<Localization>();
    // Index 3 gives French. The upper bound in the warning is derived from kLanguageCount, so it
    // follows the list.
    const std::optional<Language> language = languageAt(index);
    if (!language) {
        logWarning("LanguagePanel on '", gameObject()->name(), "': SetLanguageIndex(", index, ") is outside 0 to ",
                   kLanguageCount - 1, "; the language stays ", localization.languageName());
        return;
    }
    localization.setLanguage(*language);
}

}  // namespace platform
