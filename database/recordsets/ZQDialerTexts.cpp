/*
 * Checks dialer texts by trimming them, then testing length and every character; the error
 * builders only return the matching refusal, leaving its use to the caller.
 */
#include "database/recordsets/ZQDialerTexts.h"

#include <cctype>

#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQNumberText.h"

bool ZQIsDialerAccountID(const std::string& text, bool mayBeEmpty) {
  const std::string id = ZQTrimTyped(text);
  if (id.empty()) return mayBeEmpty;
  const size_t chars = ZQCharCount(id);
  bool valid = chars >= kZQAccountIDMin && chars <= kZQAccountIDMax;
  // The cast matters: a negative char passed to isxdigit is undefined behaviour. "12AF" passes,
  // "12G4" fails at G.
  for (char c : id) valid = valid && std::isxdigit(static_cast<unsigned char>(c));
  return valid;
}

bool ZQIsDialerTelephone(const std::string& text) {
  const std::string number = ZQTrimTyped(text);
  // An empty number passes: its count is 0 and the loop never runs.
  bool valid = ZQCharCount(number) <= kZQTelephoneMax;
  for (char c : number) valid = valid && (std::isdigit(static_cast<unsigned char>(c)) || c == ',');
  return valid;
}

CZQError ZQDialerAccountIDError() {
  return CZQError(ZQERR_ACCOUNT_ID, static_cast<int>(kZQAccountIDMin), static_cast<int>(kZQAccountIDMax));
}

CZQError ZQDialerTelephoneError() { return CZQError(ZQERR_PHONE_NUMBER, "", ""); }
