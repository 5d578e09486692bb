// What the job-tree nodes need of the open job document: the open and the
// compared job version, whether the job may be changed, the compare options,
// the tree's selected node, the clipboard, and the update of all views. The
// job document implements it and hands itself to CZQNodeBase::SetDocument
// when it opens (and nullptr when it goes away); without a document the
// nodes see no job, may change nothing and update no view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ZQJobKeys.h"

class CZQNodeBase;
class IZQClipboard;
struct LoopPasteOptions;
struct DisplayPasteOptions;

// What became of a correlation paste handed to the node's shown views.
enum EZQCorrPaste : int {
  ZQ_CORRPASTE_NOT_SHOWN = 0,  // the node is not selected or its item list is not shown
  ZQ_CORRPASTE_BUSY = 1,       // the list is still being filled: nothing done
  ZQ_CORRPASTE_REFUSED = 2,    // the correlations pane refuses the selection as a target
  ZQ_CORRPASTE_DONE = 3,
};

// The keys of a job version; ZQ_NO_JOB / ZQ_NO_VERSION for none.
struct SZQJobVersionKey {
  int16_t jobID = ZQ_NO_JOB;
  int16_t versionNo = ZQ_NO_VERSION;
  bool IsValid() const { return jobID != ZQ_NO_JOB && versionNo != ZQ_NO_VERSION; }
  bool operator==(const SZQJobVersionKey&) const = default;
};

class IZQNodeDocument {
public:
  virtual ~IZQNodeDocument() = default;
  // The open job version, or with `secondary` the compared one of differences mode.
  virtual SZQJobVersionKey GetJobVersion(bool secondary) const = 0;
  // The open job's product type; 255 without a job.
  virtual int GetProductType() const = 0;
  // Whether the open version may be changed now (asks or tells the user as the document does).
  virtual bool CheckEditable() = 0;
  // Differences mode, and its option "Show Identical Items".
  virtual bool IsDiffMode() const = 0;
  virtual bool ShowIdenticalItems() const = 0;
  // The other compare options: modified items, items only in the compared
  // job, items only in the open job (all shown unless the document says so).
  virtual bool ShowModifiedItems() const { return true; }
  virtual bool ShowComparedOnlyItems() const { return true; }
  virtual bool ShowOpenOnlyItems() const { return true; }
  // Whether the open version may take rows the program adds on its own,
  // without asking: a job is open, not loaded on a panel, not write-protected
  // and not in differences mode.
  virtual bool MayChangeSilently() const { return false; }
  // Whether the open version is locked (no job open, or the version was
  // loaded on a panel) or write-protected: form views stay disabled then
  // until the user asks to edit. The document's modified flag.
  virtual bool IsLocked() const { return !GetJobVersion(false).IsValid(); }
  virtual bool IsWriteProtected() const { return false; }
  virtual void SetModified(bool modified) {}
  // The node of the job tree's selected item; nullptr when none.
  virtual CZQNodeBase* GetTreeSelection() const = 0;
  // The clipboard of the windows; nullptr without windows.
  virtual IZQClipboard* GetClipboard() const = 0;
  // UpdateAllViews with no sender, the hint (EZQUpdateHint) and the node.
  virtual void UpdateAllViews(long hint, CZQNodeBase* node) = 0;

  // The Paste Special dialogs: false when cancelled (and without windows).
  // Loop circuits: the items are the adder entries of a hardwired loop, else the keys.
  virtual bool AskLoopPasteSpecial(uint32_t format, const std::vector<uint32_t>& items, uint8_t loopNo,
                                   uint8_t loopKind, LoopPasteOptions& options) {
    return false;
  }
  virtual bool AskDisplayPasteSpecial(uint32_t format, const std::vector<uint32_t>& keys, uint8_t startFrame,
                                      DisplayPasteOptions& options) {
    return false;
  }
  // The key of the item selected in the item list the node shows in the
  // upper pane, when the node is the tree's selection; -1 when none.
  virtual int64_t GetSelectedItemKey(const CZQNodeBase& node) const { return -1; }
  // Whether the node's item stands in the open version as the tree showed it,
  // read again now: every item from the root down to it is still there, of
  // the same kind, keys and text. Another program may have deleted or
  // renumbered what the node stands for; without a tree the node stands.
  virtual bool NodeStandsAsShown(const CZQNodeBase& node) { return true; }
  // Runs a command of the user on nodes of the tree (its selection, a
  // paste's source, a drop's target) as the tree showed them, through the
  // gate of database/recordsets/ZQShownGate.h with the check at once: a
  // node command looks its rows up by the node's numbers before it writes,
  // and may ask the user first. `stands`, when set, adds what else must
  // still hold (the enable rule the command's menu state was computed by).
  // Without a tree the command runs as it is.
  virtual void RunOnShownNodes(const std::vector<const CZQNodeBase*>& nodes, const std::function<void()>& command,
                               const std::function<bool()>& stands = {}) {
    command();
  }
  // Pastes correlations into the selection of the item list the node shows.
  virtual EZQCorrPaste PasteCorrelations(CZQNodeBase& node, const std::vector<uint32_t>& keys) {
    return ZQ_CORRPASTE_NOT_SHOWN;
  }
};
