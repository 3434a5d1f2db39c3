/*
 * Screens entry paths and turns them into text fit for a log. entryPathProblem runs its
 * whole-string tests first, then decodes the bytes as UTF-8, and only then walks the path
 * component by component; the first rule broken decides the message, so the order of the tests
 * shows in what users read. Nothing is kept between calls. printableEntryPath accepts arbitrary
 * bytes, so it can quote a path that entryPathProblem has just refused.
 */
#include "platform/content/EntryPath.h"

#include <cstdint>

#include "platform/content/PackageFormat.h"

namespace platform {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            // Reached by a continuation byte with no lead byte before it, and by 0xF8 to 0xFF,
            // which start no sequence.
            return false;
        }
        // Must come before the loop below, which reads s[i + k] unchecked: a lone 0xE2 as the last
        // byte asks for three bytes and stops here.
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if (!isContinuation(next)) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, the lowest code that needs that many bytes. The bytes C0 AF
        // decode to 0x2F, a '/', but 0x2F is below 0x80, so this overlong spelling is refused.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> entryPathProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    // Counts bytes, not characters, and a path of exactly the limit passes. The message spells the
    // number out, so it must change along with packageMaxPathBytes.
    if (path.size() > packageMaxPathBytes) return "the path is longer than 1024 bytes";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL byte";
    if (path.find('\\') != std::string_view::npos) return "the path contains a backslash";
    if (path.front() == '/') return "the path is absolute";
    if (path.find(':') != std::string_view::npos) return "the path contains ':' (a drive or stream name)";
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return "the path contains a control character";
    }
    if (!isValidUtf8(path)) return "the path is not valid UTF-8";

    // Compares whole components, so "a/..b" passes while "a/../b" does not. A trailing slash is
    // caught too: for "a/" begin becomes 2, the path's size, where substr yields an empty part.
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = path.find('/', begin);
        const std::string_view part = path.substr(begin, end == std::string_view::npos ? path.npos : end - begin);
        if (part.empty()) return "the path has an empty component";
        if (part == "..") return "the path contains '..'";
        if (part == ".") return "the path contains '.'";
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return std::nullopt;
}

std::string printableEntryPath(std::string_view path) {
    static const char hex[] = "0123456789abcdef";
    // Long enough to recognise the entry, short enough for one log line.
    constexpr std::size_t shown = 160;
    std::string out = "'";
    for (char c : path.substr(0, shown)) {
        const auto u = static_cast<unsigned char>(c);
        // The quote is escaped as well, so a path cannot appear to end its own quoting early.
        if (u >= 0x20 && u < 0x7F && c != '\'') {
            out += c;
        } else {
            out += "\\x";
            // High half first: byte 0x0A is written as \x0a.
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    out += path.size() > shown ? "...'" : "'";
    return out;
}

}  // namespace platform
