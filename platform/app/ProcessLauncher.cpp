/*
 * Builds a C argument array over the caller's strings, describes the child's descriptors in a
 * file-actions object and spawns it with our environment. A started child is handed to a detached
 * thread whose waitpid collects its exit status; the caller learns only whether the start worked.
 */
#include "platform/app/ProcessLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

bool launchProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        logError("launchProcess: no program given; nothing was started");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow argv's strings, which outlive the spawn call below; the array must end
    // in a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The store's database and the content cache stay ours alone.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno, so strerror takes it
    // directly.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        logWarning("launchProcess: could not start '", argv[0], "' (", std::strerror(error), "); nothing was started");
        return false;
    }
    // Openers may run as long as the browser they start, so the reaping waits on its own thread.
    try {
        // The pid is captured by value because the thread outlives this call.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    } catch (const std::system_error& e) {
        logWarning("launchProcess: '", argv[0], "' started, but no thread could wait for it (", e.what(),
                   "); it stays a zombie process until the game ends");
    }
    return true;
}

}  // namespace platform
