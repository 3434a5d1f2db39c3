/*
 * Checks an address before anything is started: refusal returns a reason or an empty string, and
 * open either logs the reason and stops or passes the address to the injected launcher as one
 * argument of xdg-open. Refused text is logged through printable, since it may hold control
 * characters; the later log lines write the address as it is, because refusal has ruled those out.
 */
#include "platform/app/UrlOpener.h"

#include <cctype>
#include <utility>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

// Only text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The address as it may appear in a log line: control characters shown as \xNN, long ones cut.
std::string printable(std::string_view url) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < 200; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // The high four bits give the first digit and the low four the second, so byte 0x1b is
            // written as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

UrlOpener::UrlOpener(Launch launch) : launch_(std::move(launch)) {}

std::string UrlOpener::refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else return "only http and https addresses are opened";
    for (const char ch : url) {
        // The cast keeps bytes of 0x80 and above, negative where char is signed, from counting as
        // control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    }
    const std::string_view rest = url.substr(schemeLength);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return "the address names no host";
    return {};
}

bool UrlOpener::open(std::string_view url) const {
    if (const std::string why = refusal(url); !why.empty()) {
        logWarning("openUrl: refused \"", printable(url), "\": ", why, "; nothing was opened");
        return false;
    }
    if (!launch_({"xdg-open", std::string(url)})) {
        logWarning("openUrl: the desktop's opener did not start for \"", url, "\"; the page was not opened");
        return false;
    }
    logInfo("openUrl: opening \"", url, "\"");
    return true;
}

}  // namespace platform
