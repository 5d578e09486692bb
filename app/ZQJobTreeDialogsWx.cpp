/*
 * Answers the job tree commands' requests for dialogs with modal wxWidgets windows. The tree-node
 * variants of paste special pass their arguments on to the item variants, which show the dialog
 * and return its options, or nothing when the user cancels. The add requests just write a trace
 * line.
 */
#include "app/ZQJobTreeDialogsWx.h"

#include "app/ZQDlgPasteSpecial.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/wx/ZQWxPch.h"

// The node is not used and nothing is returned, so the caller sees no change to the job.
void CZQJobTreeDialogsWx::RunAddLoopCtrl(CZQNodeBase*) { ZQTrace("CZQDlgAddLoopCtrl is not available\n"); }

void CZQJobTreeDialogsWx::RunAddAnnunciator(CZQNodeBase*, uint8_t) {
  ZQTrace("CZQDlgAddAnnunciator is not available\n");
}

void CZQJobTreeDialogsWx::RunAddDispFrame(CZQNodeBase*, uint8_t) { ZQTrace("CZQDlgAddDispFrame is not available\n"); }

// A tree node: format 16 with the node's CPU number as the target.
std::optional<LoopPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecial(uint8_t cpuNo, uint8_t) {
  // The item list holds the single key 1, so the dialog is set up for one item; the second
  // argument is not used.
  return RunPasteSpecialItems(ZQ_CF_TREE_NODE, {1}, cpuNo, false);
}

std::optional<DisplayPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialDisp(uint8_t cpuNo) {
  return RunPasteSpecialDispItems(ZQ_CF_TREE_NODE, {1}, cpuNo);
}

std::optional<LoopPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialItems(uint32_t format,
                                                                        const std::vector<uint32_t>& items, int loopNo,
                                                                        bool devices) {
  CZQDlgPasteSpecial dlg(m_pParent, format, items, loopNo, devices, true, true);
  // An empty result means the user left without OK, and the caller must then paste nothing.
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.GetOptions();
}

std::optional<DisplayPasteOptions> CZQJobTreeDialogsWx::RunPasteSpecialDispItems(uint32_t format,
                                                                               const std::vector<uint32_t>& keys,
                                                                               int startFrame) {
  CZQDlgPasteSpecialDisp dlg(m_pParent, format, keys, startFrame, true);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.GetOptions();
}

// The pane is only part of a window, so progress is shown over its top-level window; without a
// parent the result is null.
wxWindow* CZQJobTreeDialogsWx::GetProgressParent() { return m_pParent ? wxGetTopLevelParent(m_pParent) : nullptr; }
