/*
 * Runs each dialog modally as a local object under the stored parent window, so a call returns
 * only once the user has closed it. The add dialogs' result codes are dropped, while the paste
 * dialogs hand back options. The tree-node paste calls go through the item versions, so both share
 * one path.
 */
#include "app/wx/ZQJobTreeDialogsWx.h"

#include "app/wx/ZQDlgAddParts.h"
#include "app/wx/ZQDlgPasteSpecial.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/wx/ZQWxPch.h"

void CZQJobTreeDialogsWx::RunAddLoopCtrl(CZQNodeBase* root) {
  CZQDlgAddLoopCtrl dlg(root, m_pParent);
  dlg.ShowModal();
}

void CZQJobTreeDialogsWx::RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) {
  CZQDlgAddAnnunciator dlg(root, m_pParent, cpuType);
  dlg.ShowModal();
}

void CZQJobTreeDialogsWx::RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) {
  CZQDlgAddDispFrame dlg(display, cpuType, m_pParent);
  dlg.ShowModal();
}

// A tree node: format 16 with the node's CPU number as the target.
std::optional<LoopPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecial(uint8_t cpuNo, uint8_t) {
  // The CPU number widens to loopNo (CPU 3 gives loopNo 3), and the CPU type is ignored.
  return RunPasteSpecialItems(ZQ_CF_TREE_NODE, {1}, cpuNo, false);
}

std::optional<DisplayPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialDisp(uint8_t cpuNo) {
  return RunPasteSpecialDispItems(ZQ_CF_TREE_NODE, {1}, cpuNo);
}

std::optional<LoopPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialItems(uint32_t format,
                                                                        const std::vector<uint32_t>& items, int loopNo,
                                                                        bool devices) {
  CZQDlgPasteSpecial dlg(m_pParent, format, items, loopNo, devices, true, true);
  // Any result but OK gives an empty optional, which callers must test before reading.
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.GetOptions();
}

std::optional<DisplayPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialDispItems(uint32_t format,
                                                                               const std::vector<uint32_t>& keys,
                                                                               int startFrame) {
  CZQDlgPasteSpecialDisp dlg(m_pParent, format, keys, startFrame, true);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  // The optional holds its own options, so they outlive the local dialog.
  return dlg.GetOptions();
}

// Gives the enclosing frame or dialog, not the pane itself, or null without a parent.
wxWindow* CZQJobTreeDialogsWx::GetProgressParent() { return m_pParent ? wxGetTopLevelParent(m_pParent) : nullptr; }
