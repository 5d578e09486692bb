/*
 * Carries the state of a firmware upgrade from page to page. Page 0 checks the chosen file and
 * stores its path in the profile, page 1 makes the plain image from the path stored there, and
 * page 2 runs a writer thread on that image. The writer's records come back through OnProgress,
 * which sets the texts and buttons. The writer must be stopped before the image is removed, unless
 * it has already finished.
 */
#include "firmware/ZQ640WizardPresenter.h"

#include <cstdio>

#include "core/ZQConfigApp.h"
#include "core/ZQFirmwareUtil.h"
#include "core/ZQProfileValue.h"
#include "core/ZQStrings.h"

CZQ640WizardPresenter::CZQ640WizardPresenter(std::function<void()> stopLink, const ZQWriterTimings& timings)
    : m_stopLink(std::move(stopLink)), m_timings(timings) {}

CZQ640WizardPresenter::~CZQ640WizardPresenter() {
  StopWriter();
  RemoveImage();
}

bool CZQ640WizardPresenter::IsUsbLink() {
  CZQProfile& profile = theApp.GetProfile();
  return ZQIsUsbLink(profile.GetString("Link", "Port"), profile.GetString("Link", "FileName"));
}

// ---- page 0 -----------------------------------------------------------------------------

std::string CZQ640WizardPresenter::ActivatePage0() {
  SetPath(theApp.GetProfile().GetString("Misc", "FirmwareFile"));
  return m_strPath;
}

// Path and board variant change together here, so the page texts and the writer follow the file
// last set.
void CZQ640WizardPresenter::SetPath(const std::string& path) {
  m_strPath = path;
  m_bCoreBoard = ZQIsKnownFirmwarePart(path);
}

bool CZQ640WizardPresenter::NextFromPage0(const std::string& path) {
  if (path.empty()) {
    theApp.MessageBox("Please select the firmware file");
    return false;
  }
  // The next page makes the image of the file the profile names: a name the
  // profile cannot keep would name another file there.
  if (!ZQProfileKeepsText(path)) {
    theApp.MessageBox("The path of the firmware file holds a line break, which the settings cannot keep.\nPlease choose "
                      "another file.",
                      ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
    return false;
  }
  // Set before the version check, so a file refused below is still the current path, with its
  // variant, while the profile keeps the earlier one.
  SetPath(path);
  if (!ZQCheckFirmwareFileVersion(path)) {
    theApp.MessageBoxId(2037, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return false;
  }
  // Written only after all checks have passed, because NextFromPage1 reads the path from the
  // profile and not from m_strPath.
  theApp.GetProfile().WriteString("Misc", "FirmwareFile", path);
  return true;
}

// ---- page 1 -----------------------------------------------------------------------------

std::pair<std::string, std::string> CZQ640WizardPresenter::GetPage1Texts() const {
  theApp.Trace("***%s***\n", theApp.GetProfile().GetString("Link", "FileName").c_str());
  if (!m_bCoreBoard) return {};
  if (IsUsbLink())
    return {"2. Turn off power to the panel and disconnect it from the batteries",
            "3. Move the jumper from JW4 to JW5 on the right side of the plug-in core board."};
  return {"2. Turn off power to the panel and disconnect it from the batteries, Disconnect the micro-USB cable.",
          "3. Move the jumper from JW4 to JW5 on the right side of the plug-in core board. Re-connect the micro-USB "
          "cable."};
}

bool CZQ640WizardPresenter::NextFromPage1() {
  return ZQMakeRawFirmwareFile(theApp.GetProfile().GetString("Misc", "FirmwareFile")) == 1;
}

// ---- page 2 -----------------------------------------------------------------------------

void CZQ640WizardPresenter::ActivatePage2(IZQWriterTarget* target) {
  m_page2 = Page2();
  if (m_bCoreBoard && !IsUsbLink()) m_page2.instruction = "4. The firmware file will be sent to the panel immediately";
  if (!m_pWriter) {
    if (m_stopLink) m_stopLink();
    m_pWriter = std::make_unique<CZQFirmwareWriter640>(theApp.GetProfile().GetString("Link", "Port"),
                                                       ZQGetTempFirmwarePath(), target, m_bCoreBoard, IsUsbLink(),
                                                       m_timings);
    m_pWriter->StartThread();
  }
  m_pWriter->Start();
}

void CZQ640WizardPresenter::OnProgress(const ZQWriterProgress& record) {
  m_page2.status = record.text;
  // A record with 0 percent leaves the bar where it was. The result below tests the record itself,
  // so finishing with 0 after 60 still counts as a failure.
  if (record.percent > 0) m_page2.percent = record.percent;
  if (record.state != CZQFirmwareWriter640::kFinished) return;
  const bool ok = record.percent == 100;
  m_page2.result = ZQLoadString(ok ? 294 : 295);
  m_page2.next = ok;
  m_page2.back = !ok;
  RemoveImage();
}

// The question is asked only while a writer exists and has not finished. Any answer but Yes
// returns before StopWriter, so the upgrade goes on.
bool CZQ640WizardPresenter::LeavePage2() {
  if (m_pWriter && m_pWriter->GetState() != CZQFirmwareWriter640::kFinished &&
      theApp.MessageBoxId(293, ZQ_MB_YESNO | ZQ_MB_ICONERROR | ZQ_MB_DEFBUTTON2) != ZQ_IDYES)
    return false;
  StopWriter();
  RemoveImage();
  return true;
}

// Does nothing without a writer, so the destructor may call it again after LeavePage2.
void CZQ640WizardPresenter::StopWriter() {
  if (!m_pWriter) return;
  m_pWriter->Stop();
  m_pWriter.reset();
}

void CZQ640WizardPresenter::RemoveImage() {
  const std::string path = ZQGetTempFirmwarePath();
  // The result is ignored, as the image may already have been removed when the writer finished.
  if (!path.empty()) std::remove(path.c_str());
}

// ---- page 3 -----------------------------------------------------------------------------

std::pair<std::string, std::string> CZQ640WizardPresenter::GetPage3Texts() const {
  if (!m_bCoreBoard) return {};
  return {IsUsbLink() ? std::string() : std::string("5. Disconnect the micro-USB cable."),
          "6. Move the jumper from JW5 to JW4 on the left side of the plug-in core board."};
}
