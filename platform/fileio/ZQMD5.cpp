/*
 * Hashes data piece by piece into a 16-byte MD5 digest: the constructor starts the context, Update
 * may run many times, and Final ends it.
 */
#include "platform/fileio/ZQMD5.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

namespace {

[[noreturn]] void ThrowCrypto(const char* call) {
  char text[256] = "";
  // ERR_get_error takes the oldest entry off this thread's error queue.
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw CZQError(ZQERR_CRYPTO, call, text);
}

EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }

}  // namespace

CZQMD5::CZQMD5() {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) ThrowCrypto("EVP_MD_CTX_new");
  if (EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) {
    // The destructor does not run for an object whose constructor throws, so the context is freed
    // here.
    EVP_MD_CTX_free(ctx);
    ThrowCrypto("EVP_DigestInit_ex");
  }
  m_pCtx = ctx;
}

CZQMD5::~CZQMD5() { EVP_MD_CTX_free(Ctx(m_pCtx)); }

void CZQMD5::Update(const void* data, size_t size) {
  if (EVP_DigestUpdate(Ctx(m_pCtx), data, size) != 1) ThrowCrypto("EVP_DigestUpdate");
}

CZQMD5::Digest CZQMD5::Final() {
  Digest digest{};
  unsigned size = 0;
  if (EVP_DigestFinal_ex(Ctx(m_pCtx), digest.data(), &size) != 1) ThrowCrypto("EVP_DigestFinal_ex");
  ZQASSERT(size == kSize);
  return digest;
}
