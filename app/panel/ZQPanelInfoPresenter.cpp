/*
 * Turns the link's data on the panel into display strings and carries out the password action.
 * Load fills the whole set, adding a tag from the database that depends on product and brand, and
 * ends in RefreshPanelTime, which can also run alone to renew just the clock text. Times that are
 * not valid become empty strings.
 */
#include "app/panel/ZQPanelInfoPresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "core/ZQTimeStamp.h"
#include "core/ZQTrace.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQLink.h"

namespace {

// The model number for which Load shows string 380 instead of a tag.
constexpr uint8_t kNoModel = 255;

std::string StampText(int32_t value) {
  const CZQTimeStamp t(value);
  return t.IsValid() ? t.Format() : std::string();
}

}  // namespace

CZQPanelInfoPresenter::CZQPanelInfoPresenter(CZQLink& link) : m_link(link) {}

std::string CZQPanelInfoPresenter::VersionText(int32_t v) {
  // Made unsigned so that the shift brings in zeros even when the top bit is set. 0x02030004 gives
  // V2.3.4.
  const auto u = static_cast<uint32_t>(v);
  return ZQFormat("V%i.%i.%i", static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xFF),
                  static_cast<int>(u & 0xFFFF));
}

void CZQPanelInfoPresenter::Load() {
  const int product = m_link.GetProductType();
  const uint8_t brand = static_cast<uint8_t>(theApp.GetBrand());
  CSetSYSProdBrand brands(theApp.GetDatabase());
  std::string tag;
  // An error from the tag lookup ends here, so the title falls back to string 380 and the other
  // texts still load.
  try {
    tag = brands.GetTag(static_cast<uint8_t>(product), brand);
  } catch (const CZQError&) {
    tag = ZQLoadString(380);
  }
  m_texts.title = tag + " " + VersionText(m_link.GetVersNo());

  const CZQSCUConfigInfo& config = m_link.GetConfigInfo();
  m_texts.jobName = config.GetJobName();
  m_texts.version = ZQFormat("%i", config.GetVersionNo());
  const uint8_t model = CZQJobDataTransfer::PanelModel(product, m_link.GetSystemType(), m_link.GetHWInfo());
  m_texts.model = model == kNoModel ? ZQLoadString(380) : CZQJobDataTransfer::ModelTag(model);
  if (m_link.GetHWInfo().HasHazardSupport()) m_texts.model += " RCU";
  m_texts.configuredBy = ZQLoadField(502, config.GetRazodozudeziType());
  // For other product types these three texts are not touched and stay empty in a new presenter. A
  // program version of -1 likewise leaves config alone; VersionText would make V255.255.65535 of
  // it.
  if (product >= 3 && product <= 6) {
    m_texts.date = StampText(config.GetTimeStamp2());
    if (config.GetProgramVersion() != -1) m_texts.config = VersionText(config.GetProgramVersion());
    m_texts.autoConfigured = ZQFormat("%i", config.GetIncVersion());
  }
  ZQTrace("ConfigInfo.GetTimeStamp(): %lx\n", static_cast<unsigned long>(static_cast<uint32_t>(config.GetTimeStamp())));
  m_texts.lastChanged = StampText(config.GetTimeStamp());
  RefreshPanelTime();
}

void CZQPanelInfoPresenter::RefreshPanelTime() {
  const CZQTimeStamp t = m_link.GetPanelTime();
  m_texts.panelTime = t.IsValid() ? t.Format() : std::string();
}

ZQPasswordButton CZQPanelInfoPresenter::GetPasswordButton() const {
  return ZQPasswordButtonRule(m_link.GetPasswordState(), m_link.GetPasswordInfo().GetMode(),
                              theApp.GetProfile().GetInt("Password", "PasswordLock", 0) != 0);
}

void CZQPanelInfoPresenter::OnChangePassword() {
  try {
    // The level drops first, so the check does not start from access gained earlier. If the check
    // throws, SetCFGPassword is not reached, and the old level is not put back here.
    m_link.SetAccessLevel(0);
    m_link.CheckCFGPassword(true);
    m_link.SetCFGPassword();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}
