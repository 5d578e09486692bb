/*
 * Builds a table of CPUs by asking the connected panel. FillList first receives three panel-wide
 * tables (actual types, configured types, states) and lets ZQAdvancedCpus pick the CPUs that get a
 * row. For each of them it may then request a version record and a trouble record. Rows and CPU
 * numbers are added in step, so the same index fits both lists; an error on the link leaves the
 * rows made so far.
 */
#include "app/panel/ZQPanelInfoAdvPresenter.h"

#include "app/panel/ZQPanelInfoPresenter.h"
#include "app/panel/ZQPanelInfoRules.h"
#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "link/ZQLink.h"
#include "structs/ZQSCUCPUState.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSCUSlaveState.h"
#include "structs/ZQSDUActualCPUType.h"

namespace {

constexpr int kNone = 0xFF;

bool IsRepeaterType(int type) { return type >= 16 && type <= 20; }

}  // namespace

void CZQPanelInfoAdvPresenter::FillList(CZQDlgAbort* progress) {
  m_rows.clear();
  m_cpus.clear();
  if (progress) progress->Start(233, 0, 100, 1);
  const uint16_t product = static_cast<uint16_t>(m_link.GetProductType());
  const int32_t firmware = m_link.GetVersNo();
  const uint8_t system = static_cast<uint8_t>(m_link.GetSystemType());

  CZQSDUActualCPUType actualSet;
  CZQSCUCPUTypes configuredSet;
  CZQSCUCPUState states;
  // Each structure is given the byte order and the panel's product, firmware and system before it
  // receives; the records per CPU below keep the same order.
  for (CZQStruct* s : {static_cast<CZQStruct*>(&actualSet), static_cast<CZQStruct*>(&configuredSet),
                       static_cast<CZQStruct*>(&states)}) {
    s->SetByteSwap(true);
    s->SetProduct(product, firmware, system);
    s->ReceiveData(m_link, progress);
  }
  uint8_t configured[64], actual[64];
  for (int n = 0; n < 64; ++n) {
    configured[n] = configuredSet.GetEntry(n);
    actual[n] = actualSet.GetCPUType(n);
  }
  const std::vector<int> cpus = ZQAdvancedCpus(configured, actual);
  // The range starts anew now that the number of CPUs is known, one Step per row.
  if (progress) progress->Start(233, 0, static_cast<int>(cpus.size()), 1);

  CSetSYSCPUTypes types(theApp.GetDatabase());
  auto tagOf = [&](int type) {
    std::string tag;
    // When the lookup fails, string 380 stands in for the tag.
    if (!types.GetTag(static_cast<uint8_t>(type), tag)) tag = ZQLoadString(380);
    return tag;
  };
  for (int cpu : cpus) {
    const int cfg = configured[cpu], act = actual[cpu];
    ZQTrace("CZQDlgPanelInfoAdv: CPU 0x%02x Config CPU_TYPE 0x%02x Actual 0x%02x SYS_MODE=%i\n", cpu, cfg, act,
            static_cast<int>(states.GetCPUState(cpu)));
    Row row;
    row[0] = std::to_string(cpu);
    // The type found in the panel wins: configured 5 and actual 7 show the tag of 7, configured 5
    // and actual 0xFF that of 5.
    row[1] = tagOf(act != kNone ? act : cfg);
    // Without an actual type there is no CPU to ask, and types 16 to 20 are not asked either;
    // columns 2 to 6 then stay empty.
    if (act != kNone && !IsRepeaterType(act)) {
      CZQSCUCodeVersion code(static_cast<uint8_t>(cpu), product, static_cast<int16_t>(0x8000), static_cast<int16_t>(0x8000));
      code.SetByteSwap(true);
      code.SetProduct(product, firmware, system);
      code.ReceiveData(m_link, progress);
      row[2] = CZQPanelInfoPresenter::VersionText(code.GetFirmwareVersion());
      // The language column stays empty for the actual types 2, 3 and 4.
      if (act < 2 || act > 4) row[3] = ZQLoadField(500, code.GetLCDRev());
      row[4] = ZQSystemTypeText(code.GetProductType(), code.GetMasterRev());
      row[5] = ZQLoadField(504, code.GetConvRev());
      row[6] = CZQPanelInfoPresenter::VersionText(code.GetSecondVersion());
    }
    // Passed on as a function because it costs another request to the panel: it runs only when
    // ZQCpuStatusText gets as far as state 3, not for CPU 0, a missing or mismatched CPU or a
    // repeater.
    auto trouble = [&] {
      CZQSCUSlaveState slave(static_cast<uint8_t>(cpu));
      slave.SetByteSwap(true);
      slave.SetProduct(product, firmware, system);
      slave.ReceiveData(m_link, progress);
      uint8_t code = 0;
      uint32_t info = 0;
      slave.GetTrouble(code, info);
      ZQTrace("   Offline TRB_CODE 0x%02x, TRB_INFO 0x%08x\n", code, info);
      return ZQTroubleText(code, info, tagOf);
    };
    row[7] = ZQCpuStatusText(cpu, cfg, act, states.GetCPUState(cpu), trouble, tagOf);
    m_rows.push_back(row);
    m_cpus.push_back(cpu);
    if (progress) progress->Step();
  }
}
