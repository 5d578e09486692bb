// The rules of the panel-information dialogs and of the CPU choice of the
// display-structure dialog, without their windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The Tag of a CPU type ([SYSCPUTypes]).
using ZQCpuTagOf = std::function<std::string(int cpuType)>;

// The password button of the panel-information dialog.
enum class ZQPasswordButton { Disabled, NewPassword, ResetPassword, ChangePassword };
ZQPasswordButton ZQPasswordButtonRule(int passwordState, uint8_t passwordMode, bool passwordLock);
std::string ZQPasswordButtonText(ZQPasswordButton button);

// The text of an offline CPU's trouble code and information.
std::string ZQTroubleText(uint8_t code, uint32_t info, const ZQCpuTagOf& tagOf);

// The status column of the advanced list (0xFF: no type). `trouble` gives
// the trouble text of an offline CPU (state byte 3).
std::string ZQCpuStatusText(int cpu, int configured, int actual, int stateByte,
                            const std::function<std::string()>& trouble, const ZQCpuTagOf& tagOf);

// The system-type column: the field of 501, 511 or 385 by product type, else 380.
std::string ZQSystemTypeText(int productType, int systemType);

// The CPU numbers of the advanced list: those with a configured or an actual
// type, never 31 or 63.
std::vector<int> ZQAdvancedCpus(const uint8_t configured[64], const uint8_t actual[64]);
// The CPU choice of the display-structure dialog: "%-2.2d %s" with the Tag
// of the actual type (the configured one when none), without CPU 31 and
// without CPUs whose configured or actual type is 16, 17 or 18.
std::vector<std::pair<int, std::string>> ZQDisplayCpus(const uint8_t configured[64], const uint8_t actual[64],
                                                       const ZQCpuTagOf& tagOf);
