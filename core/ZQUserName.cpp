/*
 * Checks a user name as panel field text and wraps a refusal in message 1223.
 */
#include "core/ZQUserName.h"

#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"

std::string ZQUserNameRefusal(std::string_view name) {
  const std::string refusal = ZQFieldTextRefusal(name, kZQUserNameChars);
  if (refusal.empty()) return refusal;
  return ZQFormatMessage(ZQLoadString(1223), ZQLoadString(3084), refusal);
}
