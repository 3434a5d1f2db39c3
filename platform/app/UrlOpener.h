#pragma once
// Opens a web address in the desktop's browser through its opener program, run with an
// argument vector. Only http and https addresses are opened: anything else (local files,
// other schemes, text from a scene that is not an address) is refused with a warning.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener {
public:
    // Starts a program from an argument vector; true when it started.
    using Launch = std::function<bool(const std::vector<std::string>& argv)>;

    explicit UrlOpener(Launch launch);

    // False when the address is refused (logged) or the opener did not start.
    bool open(std::string_view url) const;

    // Why an address may not be opened, or empty when it may.
    static std::string refusal(std::string_view url);

private:
    Launch launch_;
};

}  // namespace platform
