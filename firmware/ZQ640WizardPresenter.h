// What the ZQ-640 boot-loader upgrade wizard does, without a window: the
// firmware file and board variant (page 0), the instructions (pages 1 and
// 3), and the writer of page 2 with its progress and result texts.
//
// The plain image "Temp.s" is made when page 1 is left forward; it is
// removed when the writer has finished, when page 2 is left and when the
// wizard ends, whatever the path.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "firmware/ZQFirmwareWriter640.h"

class CZQ640WizardPresenter {
public:
  // Page 2's texts, progress and buttons.
  struct Page2 {
    std::string instruction;  // 1491 ("" keeps the template text)
    std::string status;       // 1400
    int percent = 0;          // 1426
    std::string result;       // 1443
    bool back = true;
    bool next = false;
  };

  // `stopLink` stops the panel link so that the port is free.
  explicit CZQ640WizardPresenter(std::function<void()> stopLink = nullptr,
                                 const ZQWriterTimings& timings = ZQWriterTimings());
  ~CZQ640WizardPresenter();
  CZQ640WizardPresenter(const CZQ640WizardPresenter&) = delete;
  CZQ640WizardPresenter& operator=(const CZQ640WizardPresenter&) = delete;

  // The board variant: the plug-in core board (bitmap 482) or the main
  // board (238).
  bool IsCoreBoard() const { return m_bCoreBoard; }
  int GetBitmapId() const { return m_bCoreBoard ? 482 : 238; }
  // Link/Port is a USB link (its device or Link/FileName says so).
  static bool IsUsbLink();

  // ---- page 0 ----
  // The path shown: Misc/FirmwareFile.
  std::string ActivatePage0();
  void SetPath(const std::string& path);  // typed or browsed; the variant follows
  // Next: an empty path or an unsupported version is refused with its message.
  bool NextFromPage0(const std::string& path);
  const std::string& GetPath() const { return m_strPath; }

  // ---- page 1 ----
  // Texts 1489 and 1490 ("" keeps the template text).
  std::pair<std::string, std::string> GetPage1Texts() const;
  // Next: makes "Temp.s" from the chosen file.
  bool NextFromPage1();

  // ---- page 2 ----
  // Starts (or restarts) the writer; its records go to `target`.
  void ActivatePage2(IZQWriterTarget* target);
  // A record of the writer, on the window's thread.
  void OnProgress(const ZQWriterProgress& record);
  const Page2& GetPage2() const { return m_page2; }
  // Back, Next or Cancel on page 2: an unfinished upgrade asks 293 first.
  // True when the page may be left; the writer is then stopped.
  bool LeavePage2();
  bool HasWriter() const { return m_pWriter != nullptr; }

  // ---- page 3 ----
  // Texts 1492 and 1493 ("" keeps the template text).
  std::pair<std::string, std::string> GetPage3Texts() const;

private:
  void StopWriter();
  void RemoveImage();

  std::function<void()> m_stopLink;
  ZQWriterTimings m_timings;
  std::string m_strPath;
  bool m_bCoreBoard = true;
  std::unique_ptr<CZQFirmwareWriter640> m_pWriter;
  Page2 m_page2;
};
