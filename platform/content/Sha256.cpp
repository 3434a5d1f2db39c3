/*
 * Computes SHA-256 digests by feeding pieces to an OpenSSL context. ok_ carries the state through
 * a digest: the first failure clears it, later updates then do nothing, and hexDigest returns an
 * empty string. So callers need to check only the final result, as sha256OfFile does.
 */
#include "platform/content/Sha256.h"

#include <array>
#include <fstream>
#include <openssl/evp.h>

#include "platform/core/Log.h"

namespace platform {

Sha256::Sha256() : context_(EVP_MD_CTX_new()), ok_(false) {
    ok_ = context_ && EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::update(const void* data, std::size_t size) {
    if (ok_) ok_ = EVP_DigestUpdate(context_, data, size) == 1;
}

// Finalising ends the context's digest, so ok_ is cleared even on success and a second call
// returns an empty string.
std::string Sha256::hexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!ok_ || EVP_DigestFinal_ex(context_, digest, &size) != 1) {
        ok_ = false;
        return {};
    }
    ok_ = false;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xAF gives "af", and the 32 bytes give 64 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

std::string sha256OfBytes(std::string_view bytes) {
    Sha256 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.hexDigest();
}

std::optional<std::string> sha256OfFile(const std::filesystem::path& path, std::string* error) {
    // Logs in every case, but fills error only if the caller passed one.
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        logError("SHA-256 of '", path.string(), "': ", reason, "; the file cannot be verified");
        if (error) *error = reason;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    Sha256 sha;
    std::array<char, 64 * 1024> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read usually comes up short and sets the fail bit, yet its bytes still count.
        // gcount gives their number, so they are hashed before the loop tests the stream again.
        sha.update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also stops the loop; only bad() tells a real read error apart from it.
    if (in.bad()) return fail("cannot read the file");
    std::string digest = sha.hexDigest();
    if (digest.empty()) return fail("OpenSSL could not compute the digest");
    return digest;
}

}  // namespace platform
