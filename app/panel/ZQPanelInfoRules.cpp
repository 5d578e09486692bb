/*
 * Decides from plain numbers which button, text or CPU list a panel dialog shows. The functions
 * keep no state and do not use the link: tags and the trouble text come in as callbacks, called
 * only where a rule needs them. Tests run in order and the first match decides, so moving one
 * changes results. The CPU tables hold 64 entries, with 0xFF for no type.
 */
#include "app/panel/ZQPanelInfoRules.h"

#include "core/ZQFields.h"
#include "core/ZQStrings.h"

namespace {

constexpr int kNone = 0xFF;

bool IsRepeaterType(int type) { return type >= 16 && type <= 20; }

struct TroubleRow {
  uint8_t code;
  int id;
};
constexpr TroubleRow kTrouble[] = {
    {0x88, 244}, {0x8D, 246}, {0x95, 236}, {0x96, 237}, {0x97, 234}, {0x98, 235},
};

}  // namespace

ZQPasswordButton ZQPasswordButtonRule(int passwordState, uint8_t passwordMode, bool passwordLock) {
  // Disabled comes first: state 0 with mode 0xFF is Disabled, not NewPassword. The lock counts
  // only when the state is neither 0 nor 2.
  if (passwordState == 2 || passwordMode == 0xFF) return ZQPasswordButton::Disabled;
  if (passwordState == 0) return ZQPasswordButton::NewPassword;
  if (passwordLock) return ZQPasswordButton::ResetPassword;
  return ZQPasswordButton::ChangePassword;
}

std::string ZQPasswordButtonText(ZQPasswordButton button) {
  switch (button) {
    case ZQPasswordButton::NewPassword: return "New Password";
    case ZQPasswordButton::ResetPassword: return "Reset Password";
    // Disabled lands here too, so the button keeps a label.
    default: return "&Change Password";
  }
}

std::string ZQTroubleText(uint8_t code, uint32_t info, const ZQCpuTagOf& tagOf) {
  for (const auto& row : kTrouble)
    if (row.code == code) return ZQLoadString(row.id);
  // Only the low 16 bits are shown: info 0x00120034 gives 52.
  if (code == 0x89) return ZQFormat(ZQLoadString(245).c_str(), static_cast<int>(info & 0xFFFF));
  // The low byte is the CPU type: info 0x00000310 asks for the tag of type 16.
  if (code == 0x8A) return ZQFormat(ZQLoadString(248).c_str(), tagOf(static_cast<int>(info & 0xFF)).c_str());
  return ZQFormat(ZQLoadString(247).c_str(), code, info);
}

std::string ZQCpuStatusText(int cpu, int configured, int actual, int stateByte,
                            const std::function<std::string()>& trouble, const ZQCpuTagOf& tagOf) {
  // CPU 0 gets the text of states 1 and 2 whatever its types and state byte are.
  if (cpu == 0) return ZQLoadString(238);
  if (configured == kNone) return ZQLoadString(239);
  if (actual == kNone) return ZQLoadString(240);
  // Names the configured type, since the advanced list already shows the actual one in its type
  // column. Below this line both types are equal.
  if (configured != actual) return ZQFormat(ZQLoadString(241).c_str(), tagOf(configured).c_str());
  if (IsRepeaterType(actual)) return ZQLoadString(238);
  switch (stateByte) {
    case 1:
    case 2: return ZQLoadString(238);
    case 0: return ZQLoadString(242);
    // The one branch that calls `trouble`.
    case 3: return trouble();
    default: return ZQFormat(ZQLoadString(243).c_str(), stateByte);
  }
}

std::string ZQSystemTypeText(int productType, int systemType) {
  if (productType == 0) return ZQLoadField(501, systemType);
  if (productType == 1) return ZQLoadField(511, systemType);
  if (productType >= 2 && productType <= 6) return ZQLoadField(385, systemType);
  return ZQLoadString(380);
}

std::vector<int> ZQAdvancedCpus(const uint8_t configured[64], const uint8_t actual[64]) {
  std::vector<int> cpus;
  for (int cpu = 0; cpu < 64; ++cpu) {
    if (cpu == 31 || cpu == 63) continue;
    // One type is enough: a CPU that is configured but absent, or present but not configured,
    // keeps its row so that the status can tell.
    if (configured[cpu] == kNone && actual[cpu] == kNone) continue;
    cpus.push_back(cpu);
  }
  return cpus;
}

std::vector<std::pair<int, std::string>> ZQDisplayCpus(const uint8_t configured[64], const uint8_t actual[64],
                                                       const ZQCpuTagOf& tagOf) {
  // Narrower than IsRepeaterType: types 19 and 20 stay in this choice.
  auto isHidden = [](int type) { return type >= 16 && type <= 18; };
  std::vector<std::pair<int, std::string>> cpus;
  for (int cpu = 0; cpu < 64; ++cpu) {
    // Unlike in ZQAdvancedCpus, CPU 63 can appear here.
    if (cpu == 31) continue;
    if (configured[cpu] == kNone && actual[cpu] == kNone) continue;
    if (isHidden(configured[cpu]) || isHidden(actual[cpu])) continue;
    const int type = actual[cpu] != kNone ? actual[cpu] : configured[cpu];
    // The precision pads with a zero: CPU 5 gives "05", a space and the tag.
    cpus.emplace_back(cpu, ZQFormat("%-2.2d %s", cpu, tagOf(type).c_str()));
  }
  return cpus;
}
