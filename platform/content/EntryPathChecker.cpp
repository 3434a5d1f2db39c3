/*
 * Keeps two sets, the entries themselves and every parent folder they imply, and tests a new path
 * against both. A refused path changes neither set.
 */
#include "platform/content/EntryPathChecker.h"

namespace platform {

std::optional<std::string> EntryPathChecker::add(std::string_view path) {
    const std::string whole(path);
    if (files_.count(whole)) return "the path repeats an earlier entry";
    if (folders_.count(whole)) return "the path is a folder of an earlier entry";
    // For "a/b/c" this looks up "a" and "a/b". All prefixes are checked before the next loop
    // records any of them.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        if (files_.count(std::string(path.substr(0, slash))))
            return "the path runs through an earlier entry that is a file";
    }
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        folders_.insert(std::string(path.substr(0, slash)));
    files_.insert(whole);
    return std::nullopt;
}

bool EntryPathChecker::contains(std::string_view path) const { return files_.count(std::string(path)) != 0; }

}  // namespace platform
