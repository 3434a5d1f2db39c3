#pragma once
// Where texts named by a string key come from: the game's string table, in the player's
// language. Engine widgets reach it through their world; the localization package installs the
// provider, so a world without that package shows every text as it is written.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Object;
class World;

class StringSource {
public:
    using Provider = StringSource* (*)(World&);

    virtual ~StringSource() = default;

    // The text of `key` in the current language; nullptr when the table has no such key.
    virtual const std::string* find(std::string_view key) = 0;
    // `changed` runs after each change of language for as long as `owner` lives.
    virtual void watch(const Object* owner, std::function<void()> changed) = 0;

    static void install(Provider provider);
    // The world's source, or nullptr when no provider is installed.
    static StringSource* of(World& world);
};

}  // namespace platform
