#pragma once
// SHA-256 digests (through OpenSSL's EVP interface) as 64 lower-case hex digits, the form in
// which a package's expected digest is published next to its address.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const void* data, std::size_t size);
    // The digest of everything passed to update (empty if OpenSSL failed); the object is
    // spent afterwards.
    std::string hexDigest();

private:
    evp_md_ctx_st* context_;
    bool ok_;
};

std::string sha256OfBytes(std::string_view bytes);
// Reads the file in pieces; a file that cannot be read is logged and gives nothing.
std::optional<std::string> sha256OfFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace platform
