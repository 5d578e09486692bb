// The dialogs of the job tree's node commands in windows: the add dialogs,
// the two paste-special dialogs (for tree nodes and for the items pasted into
// a node), and the progress window's owner.
#pragma once

#include "app/jobdoc/ZQJobTreeCmds.h"

class CZQJobTreeDialogsWx : public IZQJobTreeDialogs {
public:
  explicit CZQJobTreeDialogsWx(wxWindow* parent) : m_pParent(parent) {}
  // The add dialogs change the job and refresh the views themselves.
  void RunAddLoopCtrl(CZQNodeBase* root) override;
  void RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) override;
  void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) override;
  std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t cpuNo, uint8_t cpuType) override;
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t cpuNo) override;
  std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t format, const std::vector<uint32_t>& items, int loopNo,
                                                       bool devices) override;
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t format, const std::vector<uint32_t>& keys,
                                                              int startFrame) override;
  wxWindow* GetProgressParent() override;

private:
  wxWindow* m_pParent;
};
