#pragma once
// Rules for the paths of package entries: an entry must land inside the folder it is unpacked
// into on every platform, so anything that could be read as absolute, as a parent step or as a
// drive or stream name is refused rather than normalised.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why `path` is not an acceptable entry path, or nothing when it is.
std::optional<std::string> entryPathProblem(std::string_view path);

// `path` quoted for a log line, with bytes that are not printable ASCII written as \xNN.
std::string printableEntryPath(std::string_view path);

}  // namespace platform
