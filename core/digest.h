// SHA-256 digests, for checking that downloaded files are the ones their publisher listed and
// for telling apart what thumbnails were drawn from. The hashing is libcrypto's, which uses
// the processor's own instructions where it has them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace plorin {

class Sha256 {
public:
    Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();
    // Adds bytes; may be called any number of times.
    void update(const void* data, std::size_t size);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything added, as 64 lower-case hexadecimal digits. Ends the hashing:
    // the object starts over afterwards.
    std::string hexDigest();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const noexcept;
    };
    void start();
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};

// The digest of one text.
std::string sha256Hex(std::string_view bytes);

}  // namespace plorin
