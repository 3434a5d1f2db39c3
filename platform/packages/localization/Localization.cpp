/*
 * Keeps the language as a name in the store, with no cached copy, and calls the listeners when
 * setLanguage() changes it. Listeners may be tied to an owner, and the entries of destroyed owners
 * are removed before each notification and when the list has grown to sweepAt_.
 */
#include "platform/packages/localization/Localization.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/StoredPreferences.h"

namespace platform {

Localization::Localization(World&) : store_(&StoredPreferences::shared()) {}

std::string Localization::languageName() const {
    const std::string& stored = store_->getString(kStoreKey);
    return stored.empty() ? std::string(platform::languageName(kDefaultLanguage)) : stored;
}

std::optional<Language> Localization::language() const {
    const std::string& stored = store_->getString(kStoreKey);
    return stored.empty() ? kDefaultLanguage : languageNamed(stored);
}

void Localization::setLanguage(Language language) {
    // Must be read before the store is written. A stored name that is no known language gives
    // nullopt, which differs from any Language, so replacing it counts as a change.
    const bool changed = this->language() != language;
    store_->setString(kStoreKey, platform::languageName(language));
    if (changed) notify(language);
}

bool Localization::setLanguage(std::string_view name) {
    const std::optional<Language> language = languageNamed(name);
    if (!language) {
        std::string known;
        for (int i = 0; i < kLanguageCount; ++i) {
            if (i) known += ", ";
            known += platform::languageName(Language(i));
        }
        logWarning("Localization: unknown language \"", name, "\" (known: ", known, "); the language stays ",
                   languageName());
        return false;
    }
    setLanguage(*language);
    return true;
}

Localization::ListenerId Localization::addListener(const Object* owner, Listener listener) {
    if (listeners_.size() >= sweepAt_) {
        dropListenersOfOwnersGone();
        // The limit follows the survivors: 64 entries swept down to 40 give 80, and with 10 left
        // it stays at 64.
        sweepAt_ = std::max<std::size_t>(64, listeners_.size() * 2);
    }
    const ListenerId id = nextListener_++;
    listeners_.push_back({id, RefBase(owner), owner != nullptr, std::move(listener)});
    return id;
}

void Localization::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Localization::dropListenersOfOwnersGone() {
    // owned tells an entry whose owner is gone from one added without an owner; both have an empty
    // owner reference.
    std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
}

void Localization::notify(Language language) {
    dropListenersOfOwnersGone();
    // A listener may add or remove listeners, or change the language again; it works on a copy.
    const std::vector<Entry> calls = listeners_;
    // The owner is tested again because an earlier listener in this loop may have destroyed it.
    for (const Entry& e : calls)
        if (!e.owned || e.owner) e.call(language);
}

}  // namespace platform
