/*
 * Reads a package strictly forwards from a stream, never seeking. The calls go readHeader, then
 * nextEntry and readData for each entry in turn, then finish. remaining_ counts the bytes not yet
 * consumed, and declared lengths are compared with it before they are used to allocate or read.
 * pendingData_ holds the current entry's unread data and ties nextEntry, readData and finish
 * together. After a failure the stream may stand in the middle of an entry, so reading cannot be
 * resumed.
 */
#include "platform/content/PackageReader.h"

#include <algorithm>
#include <array>

#include "platform/content/EntryPath.h"
#include "platform/content/PackageFormat.h"

namespace platform {

PackageReader::PackageReader(std::istream& in, std::uint64_t size) : in_(in), remaining_(size) {}

// All reads pass through here, which keeps remaining_ in step with the stream. A request beyond it
// fails without touching the stream; a stream that ends early is noticed through gcount.
bool PackageReader::readBytes(char* out, std::size_t size) {
    if (size > remaining_) return false;
    in_.read(out, static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in_.gcount()) != size) return false;
    remaining_ -= size;
    return true;
}

bool PackageReader::readU32(std::uint32_t& value) {
    unsigned char b[4];
    if (!readBytes(reinterpret_cast<char*>(b), sizeof b)) return false;
    // Lowest byte first: 01 02 00 00 gives 513. The casts come before the shifts because a plain
    // byte would promote to int, where a large top byte shifted by 24 reaches the sign bit.
    value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

bool PackageReader::readU64(std::uint64_t& value) {
    unsigned char b[8];
    if (!readBytes(reinterpret_cast<char*>(b), sizeof b)) return false;
    value = 0;
    // Starts at the last byte, the most significant one, and shifts it up as the lower ones
    // follow.
    for (int i = 7; i >= 0; --i) value = value << 8 | b[i];
    return true;
}

std::string PackageReader::entryName(std::uint32_t index) const {
    return "entry " + std::to_string(index) + " " + printableEntryPath(currentPath_);
}

bool PackageReader::readHeader(std::string& error) {
    std::array<char, packageMagic.size()> magic{};
    if (!readBytes(magic.data(), magic.size())) {
        error = "the file is too short to be a content package";
        return false;
    }
    if (std::string_view(magic.data(), magic.size()) != packageMagic) {
        error = "the file is not a content package (no GLOAMPKG signature)";
        return false;
    }
    std::uint32_t version = 0;
    if (!readU32(version) || !readU32(count_)) {
        error = "the file is truncated inside its header";
        return false;
    }
    if (version != packageFormatVersion) {
        error = "format version " + std::to_string(version) + " is not supported (this build reads version " +
                std::to_string(packageFormatVersion) + ")";
        return false;
    }
    // An entry takes at least its 12 fixed bytes, so with 100 bytes left a count of 9 is already
    // impossible (100 / 12 = 8).
    if (count_ > packageMaxEntries || count_ > remaining_ / packageEntryHeaderBytes) {
        error = "the header declares " + std::to_string(count_) + " entries, more than the file can hold";
        return false;
    }
    return true;
}

bool PackageReader::nextEntry(std::string& path, std::uint64_t& dataSize, std::string& error) {
    // Unread data means the stream is not at an entry header, so the caller must drain readData
    // first. An entry with no data needs no such call.
    if (pendingData_ != 0 || index_ >= count_) {
        error = "no further entry can be read here";
        return false;
    }
    const std::uint32_t index = index_++;
    currentPath_.clear();
    std::uint32_t pathSize = 0;
    if (!readU32(pathSize)) {
        error = "the file is truncated at entry " + std::to_string(index);
        return false;
    }
    // Checked before the resize below, so a corrupt length cannot cause a large allocation.
    if (pathSize > packageMaxPathBytes) {
        error = "entry " + std::to_string(index) + " declares a path of " + std::to_string(pathSize) +
                " bytes, more than paths may hold";
        return false;
    }
    if (pathSize > remaining_) {
        error = "the file is truncated: entry " + std::to_string(index) + " declares a path of " +
                std::to_string(pathSize) + " bytes but only " + std::to_string(remaining_) + " remain";
        return false;
    }
    currentPath_.resize(pathSize);
    if (!readBytes(currentPath_.data(), pathSize)) {
        error = "the file is truncated inside the path of entry " + std::to_string(index);
        return false;
    }
    if (!readU64(dataSize)) {
        error = "the file is truncated inside the header of " + entryName(index);
        return false;
    }
    // Has to precede paths_.add, which expects a path already known to be valid.
    if (auto problem = entryPathProblem(currentPath_)) {
        error = entryName(index) + ": " + *problem;
        return false;
    }
    if (auto clash = paths_.add(currentPath_)) {
        error = entryName(index) + ": " + *clash;
        return false;
    }
    // From here on pendingData_ cannot exceed remaining_. `path` is set only on success, whereas
    // dataSize may already have been overwritten when a later check fails.
    if (dataSize > remaining_) {
        error = "the file is truncated: " + entryName(index) + " declares " + std::to_string(dataSize) +
                " bytes of data but only " + std::to_string(remaining_) + " remain";
        return false;
    }
    pendingData_ = dataSize;
    path = currentPath_;
    return true;
}

// Hands the data over in pieces of at most 64 KiB: 150000 bytes arrive as 65536, 65536 and 18928.
// For an empty entry the sink is not called at all.
bool PackageReader::readData(const Sink& sink, std::string& error) {
    std::array<char, 64 * 1024> buffer;
    while (pendingData_ > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(pendingData_, buffer.size()));
        if (!readBytes(buffer.data(), piece)) {
            error = "the file is truncated inside the data of " + entryName(index_ - 1);
            return false;
        }
        // Lowered before the sink runs, so the count matches the stream even if the sink refuses
        // the piece. A refusing sink is the one to fill in `error`.
        pendingData_ -= piece;
        if (!sink(buffer.data(), piece, error)) return false;
    }
    return true;
}

// Collects the entry in memory through the streaming overload. On failure `out` keeps the pieces
// that had arrived.
bool PackageReader::readData(std::string& out, std::string& error) {
    out.clear();
    // The length was checked against the bytes left, so this reservation is bounded by the file.
    out.reserve(static_cast<std::size_t>(pendingData_));
    return readData(
        [&out](const char* data, std::size_t size, std::string&) {
            out.append(data, size);
            return true;
        },
        error);
}

// Succeeds only if all declared entries were taken, the last one's data was drained and the size
// given to the constructor is used up exactly.
bool PackageReader::finish(std::string& error) {
    if (index_ != count_ || pendingData_ != 0) {
        error = "the package was not read to its last entry";
        return false;
    }
    if (remaining_ != 0) {
        error = std::to_string(remaining_) + " unexpected bytes follow the last entry";
        return false;
    }
    return true;
}

}  // namespace platform
