/*
 * Reads files into a string in binary mode, so that line ends arrive unchanged, and words the
 * message for a failed read; on failure the output string is left empty.
 */
#include "platform/scene/TextFile.h"

#include <fstream>
#include <iterator>

namespace platform {

bool readTextFile(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

TextFileStatus readTextFile(const std::string& path, std::string& out, std::uintmax_t maxBytes) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return TextFileStatus::CannotRead;
    // Read in pieces rather than trusting the size on disk: a device or a pipe has none.
    char piece[1 << 16];
    // The last, short read fails but still delivers bytes, hence the gcount() test: 70000 bytes
    // come as 65536, then 4464.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        // Tested before appending, so `out` never grows past the limit; a file of exactly maxBytes
        // passes.
        if (out.size() + std::uintmax_t(in.gcount()) > maxBytes) {
            out.clear();
            return TextFileStatus::TooLarge;
        }
        out.append(piece, std::size_t(in.gcount()));
    }
    if (in.bad()) {
        out.clear();
        return TextFileStatus::CannotRead;
    }
    return TextFileStatus::Read;
}

std::string describeTextFileProblem(TextFileStatus status, const std::string& what, const std::string& path,
                                    std::uintmax_t maxBytes) {
    // Shifting by 10 turns bytes into whole KiB: 16u << 20 prints as 16384.
    if (status == TextFileStatus::TooLarge)
        return what + " '" + path + "' is larger than the limit of " + std::to_string(maxBytes >> 10) +
               " KiB and is not read";
    return "cannot read " + what + " '" + path + "'";
}

}  // namespace platform
