#pragma once
// The localization package: the player's language, kept in the store under its own key so it
// survives restarts. The store is read on every query, so deleting every key (the menu's reset)
// brings English back at once. A stored name that is none of the seven (written from outside)
// is reported as it is; the game then leaves out the texts it has no language for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"
#include "platform/packages/localization/Language.h"

namespace platform {

class StoredPreferences;

class Localization : public WorldService {
public:
    static constexpr const char* kStoreKey = "localization.language";
    static constexpr Language kDefaultLanguage = Language::English;

    using ListenerId = std::uint64_t;
    using Listener = std::function<void(Language)>;

    // Keeps the language in the game's shared store.
    explicit Localization(World& world);
    // Keeps it in another store from now on (tests, tools).
    void useStore(StoredPreferences& store) { store_ = &store; }

    // The current language's name: the stored one, or "English" when none is stored.
    std::string languageName() const;
    // The current language; nullopt when the stored name is none of the seven.
    std::optional<Language> language() const;

    // Stores the language at once and tells the listeners when it changed.
    void setLanguage(Language language);
    // False (logged, language unchanged) for a name that is none of the seven.
    bool setLanguage(std::string_view name);

    // Called with the new language after each change made through setLanguage. A listener
    // with an owner is dropped once its owner is destroyed; one without lives until removed.
    ListenerId addListener(const Object* owner, Listener listener);
    void removeListener(ListenerId id);
    // Listeners kept, those of owners gone since included until they are swept.
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        ListenerId id;
        RefBase owner;
        bool owned;
        Listener call;
    };
    void notify(Language language);
    void dropListenersOfOwnersGone();

    StoredPreferences* store_;
    std::vector<Entry> listeners_;
    ListenerId nextListener_ = 1;
    // Every label of every scene listens, so scenes that come and go without a change of
    // language leave listeners behind: they are swept whenever the list has doubled.
    std::size_t sweepAt_ = 64;
};

}  // namespace platform
