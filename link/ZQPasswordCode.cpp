/*
 * Derives the password code, the reset code and the temporary and master passwords from SHA-256
 * digests. All but the password code hash a label of their own first, so equal numbers give
 * unrelated results for different uses. Numbers are added and read byte by byte, which makes the
 * results independent of the host's byte order. The two passwords keyed with the secret come back
 * empty while it is empty.
 */
#include "link/ZQPasswordCode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"

namespace ZQPasswordCode {
namespace {

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before its shift, since a byte of 0x80 or more would not fit a signed int
// once moved up by 24 bits.
uint32_t GetLE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The terminating zero is left out and so is not part of what is hashed.
std::vector<uint8_t> Label(const char* label) { return std::vector<uint8_t>(label, label + std::strlen(label)); }

std::array<uint8_t, SHA256_DIGEST_LENGTH> Sha256(const std::vector<uint8_t>& data) {
  std::array<uint8_t, SHA256_DIGEST_LENGTH> digest{};
  if (!SHA256(data.data(), data.size(), digest.data())) throw CZQError(54, "SHA256", "");
  return digest;
}

std::array<uint8_t, SHA256_DIGEST_LENGTH> Hmac(const std::string& secret, const std::vector<uint8_t>& data) {
  std::array<uint8_t, SHA256_DIGEST_LENGTH> mac{};
  unsigned len = 0;
  if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), data.data(), data.size(), mac.data(), &len))
    throw CZQError(54, "HMAC", "");
  return mac;
}

}  // namespace

int32_t PasswordToCode(const std::string& text) {
  std::string bytes;
  if (!ZQToCP1252(text, bytes)) bytes = text;  // a character without a code page value: the UTF-8 bytes
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  const auto digest = Sha256(data);
  // Both copies of the password made here are overwritten after hashing; the caller's own text
  // remains the caller's to wipe.
  OPENSSL_cleanse(data.data(), data.size());
  Wipe(bytes);
  const int32_t code = static_cast<int32_t>(GetLE32(digest.data()));
  return code == -1 ? -2 : code;
}

uint32_t ResetCode(int32_t panelCode, int32_t panelDay) {
  std::vector<uint8_t> data = Label("ZQ reset code");
  PutLE32(data, static_cast<uint32_t>(panelDay));
  return static_cast<uint32_t>(panelCode) ^ GetLE32(Sha256(data).data());
}

std::string TempPassword(const std::string& secret, int32_t panelCode, int32_t panelDay) {
  if (secret.empty()) return std::string();
  std::vector<uint8_t> data = Label("ZQ temporary password");
  PutLE32(data, static_cast<uint32_t>(panelCode));
  PutLE32(data, static_cast<uint32_t>(panelDay));
  auto mac = Hmac(secret, data);
  uint32_t v = GetLE32(mac.data()) % 100000000u;
  OPENSSL_cleanse(mac.data(), mac.size());
  std::string text(8, ' ');
  // Digits are filled in from the right, and leading zeros are kept as the letter for 0: the value
  // 42 becomes BBBBBBGD.
  for (int i = 7; i >= 0; --i, v /= 10) text[static_cast<size_t>(i)] = kTempAlphabet[v % 10];
  return text;
}

std::string MasterPassword(const std::string& secret, int32_t panelDay) {
  if (secret.empty()) return std::string();
  std::vector<uint8_t> data = Label("ZQ master password");
  PutLE32(data, static_cast<uint32_t>(panelDay));
  auto mac = Hmac(secret, data);
  std::string text = kMasterWord;
  for (int i = 0; i < 3; ++i) {
    // Bytes 0x12 0x34 make the word 4660, which modulo 1000 gives the part "-660".
    const unsigned word = (unsigned{mac[2 * i]} << 8) | mac[2 * i + 1];
    char part[8];
    std::snprintf(part, sizeof part, "-%03u", word % 1000);
    text += part;
  }
  OPENSSL_cleanse(mac.data(), mac.size());
  return text;
}

std::string GetSupportSecret() { return theApp.GetProfile().GetString("Password", "SupportSecret"); }

std::string GetDefaultPassword() {
  return theApp.GetProfile().GetString("Password", "DefaultPassword", kDefaultPassword);
}

bool SameText(const std::string& a, const std::string& b) {
  // Two empty texts compare as equal, so a caller must first rule out an empty password, which
  // stands for one that does not exist.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void Wipe(std::string& text) {
  // Overwriting has to come before clear(), which need not erase the characters. OPENSSL_cleanse
  // is used because a compiler may drop a plain memset whose result is not read.
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace ZQPasswordCode
