#pragma once
// Reads a content package from a stream one entry at a time. Nothing in the file is trusted:
// every count and length is checked against the bytes that are really left before anything is
// allocated or read, and every entry path is checked before a caller can use it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "platform/content/EntryPathChecker.h"

namespace platform {

class PackageReader {
public:
    // Receives data in pieces; returns false (saying why in the string) to stop reading.
    using Sink = std::function<bool(const char* data, std::size_t size, std::string& error)>;

    // `size` is how many bytes `in` holds from its current position.
    PackageReader(std::istream& in, std::uint64_t size);

    // Each call below says why it failed in `error`; after a failure the reader is done.
    bool readHeader(std::string& error);
    std::uint32_t entryCount() const { return count_; }
    // Reads the next entry's path and data length. The data must be read before the next entry.
    bool nextEntry(std::string& path, std::uint64_t& dataSize, std::string& error);
    bool readData(const Sink& sink, std::string& error);
    bool readData(std::string& out, std::string& error);
    // After the last entry: the file must end there.
    bool finish(std::string& error);

    const EntryPathChecker& paths() const { return paths_; }

private:
    bool readBytes(char* out, std::size_t size);
    bool readU32(std::uint32_t& value);
    bool readU64(std::uint64_t& value);
    std::string entryName(std::uint32_t index) const;

    std::istream& in_;
    std::uint64_t remaining_;
    std::uint32_t count_ = 0;
    std::uint32_t index_ = 0;
    std::uint64_t pendingData_ = 0;
    std::string currentPath_;
    EntryPathChecker paths_;
};

}  // namespace platform
