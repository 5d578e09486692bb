// An MD5 digest through OpenSSL's EVP interface. A failure of OpenSSL is
// CZQError ZQERR_CRYPTO with the failing call as location and OpenSSL's text as info.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CZQMD5 {
public:
  static constexpr size_t kSize = 16;
  using Digest = std::array<uint8_t, kSize>;

  CZQMD5();
  ~CZQMD5();
  CZQMD5(const CZQMD5&) = delete;
  CZQMD5& operator=(const CZQMD5&) = delete;

  void Update(const void* data, size_t size);
  // The digest of everything hashed so far; the object is spent then.
  Digest Final();

private:
  void* m_pCtx = nullptr;  // EVP_MD_CTX
};
