#include "platform/store/StoredPreferences.h"

#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Log.h"

namespace platform {
namespace {

bool sameValue(const PreferenceValue& stored, std::int32_t value) {
    const auto* old = std::get_if<std::int32_t>(&stored);
    return old && *old == value;
}

// Bitwise, so that 0.0f and -0.0f both reach the disk.
bool sameValue(const PreferenceValue& stored, float value) {
    const auto* old = std::get_if<float>(&stored);
    return old && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value);
}

bool sameValue(const PreferenceValue& stored, std::string_view value) {
    const auto* old = std::get_if<std::string>(&stored);
    return old && *old == value;
}

PreferenceValue storedForm(std::int32_t value) { return value; }
PreferenceValue storedForm(float value) { return value; }
PreferenceValue storedForm(std::string_view value) { return std::string(value); }

template <class T>
const T* find(const PreferenceMap& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

const char* homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && *user->pw_dir ? user->pw_dir : nullptr;
}

}  // namespace

StoredPreferences::StoredPreferences() {
    // The hash codes are not cached in the nodes, so a miss rehashes the keys it walks past;
    // sparse buckets keep a poll of an absent flag to about one hash.
    values_.max_load_factor(0.5f);
}

bool StoredPreferences::open(const std::string& path) {
    close();
    path_ = path;
    return file_.open(path, values_);
}

void StoredPreferences::close() {
    file_.close();
    values_.clear();
    path_.clear();
}

std::int32_t StoredPreferences::getInt(std::string_view key) const {
    const auto* value = find<std::int32_t>(values_, key);
    return value ? *value : 0;
}

float StoredPreferences::getFloat(std::string_view key) const {
    const auto* value = find<float>(values_, key);
    return value ? *value : 0.0f;
}

const std::string& StoredPreferences::getString(std::string_view key) const {
    static const std::string kAbsent;
    const auto* value = find<std::string>(values_, key);
    return value ? *value : kAbsent;
}

bool StoredPreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredPreferences::setInt(std::string_view key, std::int32_t value) { assign(key, value); }

void StoredPreferences::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        logWarning("store ", path_.empty() ? "(in memory)" : path_, ": setFloat(\"", key,
                   "\") was given NaN, which cannot be stored; the key keeps its value");
        return;
    }
    assign(key, value);
}

void StoredPreferences::setString(std::string_view key, std::string_view value) { assign(key, value); }

template <class Value>
void StoredPreferences::assign(std::string_view key, const Value& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), storedForm(value)).first;
    } else {
        if (sameValue(it->second, value)) return;
        it->second = storedForm(value);
    }
    if (file_.isOpen()) afterWrite(file_.write(it->first, it->second));
}

void StoredPreferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (file_.isOpen()) afterWrite(file_.erase(key));
}

void StoredPreferences::deleteAll() {
    values_.clear();
    if (file_.isOpen()) afterWrite(file_.eraseAll());
}

void StoredPreferences::afterWrite(PreferencesFile::WriteResult result) {
    if (result == PreferencesFile::WriteResult::FileMoved) file_.recreate(values_);
}

StoredPreferences& StoredPreferences::shared() {
    static StoredPreferences instance;
    return instance;
}

std::string StoredPreferences::defaultPath() {
    // Relative values are invalid by the XDG rules and are ignored like unset ones.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/gloam/prefs.db";
    if (const char* home = homeFolder()) return std::string(home) + "/.local/share/gloam/prefs.db";
    return "gloam/prefs.db";
}

}  // namespace platform
