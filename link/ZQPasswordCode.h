// The panel password code and the unlock values of this program, in one
// place. None of them is ever traced, logged or shown except where the user
// is meant to read it (the reset code).
//
// - Password code: the first four bytes of SHA-256 over the password's
//   Windows-1252 text, read little-endian as a signed 32-bit value. The
//   value -1 means "no password" on the panel, so a text whose digest gives
//   -1 takes -2 instead.
// - Reset code (shown to the user for technical support): the panel's
//   password code XOR the first four bytes (little-endian) of SHA-256 over
//   "ZQ reset code" and the panel day (32-bit little-endian). Support, told
//   the reset code and the panel time, recovers the code.
// - Temporary password: HMAC-SHA-256 keyed with the support secret over
//   "ZQ temporary password", the password code and the panel day (each
//   32-bit little-endian); its first four bytes little-endian modulo 10^8,
//   as eight decimal digits, each digit written as a letter of
//   kTempAlphabet. It is accepted for the panel day and the kTempDays - 1
//   days before it.
// - Master password: kMasterWord followed by three three-digit numbers,
//   "-%03u" each, the 16-bit big-endian words 0, 1 and 2 of HMAC-SHA-256
//   keyed with the support secret over "ZQ master password" and the panel
//   day, each modulo 1000.
// The support secret is the setting Password/SupportSecret; while it is
// empty the temporary and master passwords do not exist.
#pragma once

#include <cstdint>
#include <string>

namespace ZQPasswordCode {

constexpr const char* kTempAlphabet = "BCDFGHKMNP";
constexpr const char* kMasterWord = "MASTER";
constexpr int kTempDays = 3;
// The default configuration password of a panel without one (the setting
// Password/DefaultPassword overrides it).
constexpr const char* kDefaultPassword = "52917364";

int32_t PasswordToCode(const std::string& text);
uint32_t ResetCode(int32_t panelCode, int32_t panelDay);
// Empty while there is no secret.
std::string TempPassword(const std::string& secret, int32_t panelCode, int32_t panelDay);
std::string MasterPassword(const std::string& secret, int32_t panelDay);

// The settings.
std::string GetSupportSecret();
std::string GetDefaultPassword();

// Texts compared in constant time (as far as their lengths allow).
bool SameText(const std::string& a, const std::string& b);
// Overwrites the text's characters and empties it.
void Wipe(std::string& text);

}  // namespace ZQPasswordCode
