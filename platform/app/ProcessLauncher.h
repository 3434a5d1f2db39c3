#pragma once
// Starts a program with an argument vector (never through a shell) and does not wait for it.

#include <string>
#include <vector>

namespace platform {

// argv[0] is looked up on PATH. The child gets no stdin and none of our other open files;
// it is reaped in the background when it ends. False (logged) when it could not be started.
bool launchProcess(const std::vector<std::string>& argv);

}  // namespace platform
