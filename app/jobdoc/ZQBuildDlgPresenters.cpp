/*
 * Holds the input tests of two dialogs, one for a firmware version and one for converting a job to
 * another system type. Both follow the same path: OnOK calls Check, shows its first failure in a
 * message box and returns false, so the dialog's values count only after OnOK returns true.
 */
#include "app/jobdoc/ZQBuildDlgPresenters.h"

#include <cstdlib>

#include "core/ZQConfigApp.h"
#include "core/ZQFields.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"

namespace {

struct ProductRange {
  int presetMajor, presetMinor;
  uint32_t lowest, highest;  // major << 24 | minor << 16
};
constexpr uint32_t V(uint32_t major, uint32_t minor) { return major << 24 | minor << 16; }
// Indexed by product number, 0 to 6; RangeOf gives any other product the first entry.
const ProductRange kRanges[] = {
    {2, 9, V(2, 0), V(2, 9)}, {2, 0, V(1, 0), V(2, 0)}, {1, 0, V(1, 0), V(1, 0)}, {1, 7, V(1, 4), V(1, 7)},
    {1, 0, V(1, 0), V(1, 0)}, {1, 8, V(1, 0), V(1, 8)}, {1, 0, V(1, 0), V(1, 0)},
};

const ProductRange& RangeOf(int product) { return kRanges[product >= 0 && product <= 6 ? product : 0]; }

// Reads leading digits only: "9a" gives 9, and text without digits gives 0.
uint32_t NumberOf(const std::string& text) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 10);
  return end == text.c_str() ? 0 : static_cast<uint32_t>(v);
}

}  // namespace

CZQBuildPresenter::CZQBuildPresenter(int productType) : m_nProduct(productType) {
  const ProductRange& r = RangeOf(productType);
  major = ZQFormat("%02i", r.presetMajor);
  minor = ZQFormat("%02i", r.presetMinor);
}

uint32_t CZQBuildPresenter::GetFirmwareVersion() const {
  // "02" and "09" give 0x02090000. The minor number is reduced modulo 256 so that it cannot carry
  // into the major byte.
  return NumberOf(major) * (1u << 24) + (NumberOf(minor) % 256) * (1u << 16);
}

std::optional<std::string> CZQBuildPresenter::Check() const {
  const ProductRange& r = RangeOf(m_nProduct);
  const uint32_t v = GetFirmwareVersion();
  // The lower end compares major and minor together, the upper end the major number alone.
  if (v >= r.lowest && (v >> 24) <= (r.highest >> 24)) return std::nullopt;
  return ZQFormat(ZQLoadString(249).c_str(), static_cast<int>(r.lowest >> 24), static_cast<int>((r.lowest >> 16) & 0xFF),
                  0, static_cast<int>(r.highest >> 24), static_cast<int>((r.highest >> 16) & 0xFF), 0);
}

bool CZQBuildPresenter::OnOK() const {
  if (const auto text = Check()) {
    theApp.MessageBox(*text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, 249);
    return false;
  }
  return true;
}

CZQConvertPresenter::CZQConvertPresenter(std::string name, uint8_t currentSystemType, const CZQProfile& profile)
    : jobName(std::move(name)), convertedBy(profile.GetString("User", "UserName")), m_current(currentSystemType) {
  // A current type of 2 or more leaves both types as targets.
  for (uint8_t t = 0; t < 2; ++t)
    if (t != m_current) m_targets.push_back({ZQLoadField(501, t), t});
}

std::string CZQConvertPresenter::GetFromText() const { return m_current < 2 ? ZQLoadField(501, m_current) : ""; }

std::optional<ZQFieldFailure> CZQConvertPresenter::Check() const {
  auto incomplete = [](int focus) { return ZQFieldFailure{143, ZQLoadString(143), focus}; };
  // The order decides which field gets the focus when several fail.
  if (comments.empty()) return incomplete(ZQBuildDlgId::Comments);
  if (convertedBy.empty()) return incomplete(ZQBuildDlgId::ConvertedBy);
  if (auto f = ZQUserNameFailure(convertedBy, ZQBuildDlgId::ConvertedBy)) return f;
  if (auto f = ZQStoredTextFailure(comments, 3087, ZQBuildDlgId::Comments)) return f;
  return std::nullopt;
}

bool CZQConvertPresenter::OnOK(int* focusId) {
  if (const auto failure = Check()) {
    theApp.MessageBox(failure->text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, failure->messageId);
    if (focusId) *focusId = failure->focusId;
    return false;
  }
  // Without a valid selection this returns false with no message, leaving focusId and m_target
  // unchanged.
  if (selection < 0 || selection >= static_cast<int>(m_targets.size())) return false;
  // The selection is a list position, not a system type: from type 0, position 0 is type 1.
  m_target = m_targets[static_cast<size_t>(selection)].systemType;
  return true;
}
