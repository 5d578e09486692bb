/*
 * Settles the mode and the code, then builds one password record and sends it to the panel. A
 * passwordValue other than -1 skips the lookup, and a link without a host falls back to the
 * panel's code.
 */
#include "link/ZQJobPasswordSend.h"

#include "core/ZQConfigApp.h"
#include "link/ZQLink.h"
#include "link/ZQPasswordCode.h"
#include "structs/ZQSCUPasswordInfo.h"

void ZQSendPasswordInfo(CZQLink& link, uint8_t mode, int32_t passwordValue) {
  const IZQJobContext& job = theApp.GetJob();
  IZQLinkHost* host = link.GetHost();
  if (host && host->IsMasterReset()) mode = 2;
  if (passwordValue == -1) {
    std::string text = host ? host->GetCfgPassword() : std::string();
    passwordValue = text.empty() ? link.GetPanelPasswordCode() : CZQLink::PasswordToCode(text);
    ZQPasswordCode::Wipe(text);
  }
  CZQSCUPasswordInfo info(job.GetJobID(), job.GetVersionNo(), static_cast<uint16_t>(job.GetProductType()), 0,
                          passwordValue, mode);
  info.SetByteSwap(true);
  info.BuildData();
  info.SendData(link, CZQStruct::NO_CPU, nullptr);
  // Cleared only after the send, so a send that throws leaves the master reset pending.
  if (host) host->SetMasterReset(false);
}
