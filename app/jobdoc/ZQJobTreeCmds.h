// The commands of the job tree that add or copy whole parts of the job:
// Add Loop Controllers, Add Annunciators, Add Display Adder, Add dialer,
// Paste and Paste Special of tree nodes (one transaction per copy), and the
// rules of dragging and dropping nodes and list items on the tree's items.
// Plain C++ over the job tree (CZQJobNodeTree); the tree's window asks it for
// enable states, drag starts and drop effects, and the modal dialogs run
// through IZQJobTreeDialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "jobmodel/ZQVisitorPasteItem.h"

class CZQNodeBase;
class CZQNodeDispAdder;
class IZQDataObject;
class wxWindow;

// Command ids of the tree's commands.
enum EZQJobTreeCmd : int {
  ZQ_ID_ADD_LOOP_CONTROLLERS = 32806,
  ZQ_ID_ADD_ANNUNCIATORS = 32807,
  ZQ_ID_ADD_DISPLAY_ADDER = 32808,
  ZQ_ID_ADD_DIALER = 32867,
  ZQ_ID_TREE_PASTE = 57637,
  ZQ_ID_TREE_PASTE_SPECIAL = 57639,
};

// The modal dialogs of the commands; each add dialog changes the job and
// refreshes the tree itself.
class IZQJobTreeDialogs {
public:
  virtual ~IZQJobTreeDialogs() = default;
  virtual void RunAddLoopCtrl(CZQNodeBase* root) = 0;
  virtual void RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) = 0;
  virtual void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) = 0;
  // The paste-special dialogs; nullopt unless the user pressed OK.
  virtual std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t cpuNo, uint8_t cpuType) = 0;
  virtual std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t cpuNo) = 0;
  // The same dialogs for list items pasted into a node: loop circuits (the
  // copied devices or adder entries, the target loop) and display items (the
  // keys, the start frame). Without windows: nullopt, the paste is cancelled.
  virtual std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t format, const std::vector<uint32_t>& items,
                                                               int loopNo, bool devices) {
    return std::nullopt;
  }
  virtual std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t format,
                                                                      const std::vector<uint32_t>& keys,
                                                                      int startFrame) {
    return std::nullopt;
  }
  // The owner of the progress window (none: silent).
  virtual wxWindow* GetProgressParent() { return nullptr; }
};

class CZQJobTreeCmds {
public:
  using Item = CZQJobNodeTree::Item;

  // Provides the tree's paste of whole nodes while it lives.
  CZQJobTreeCmds(CZQJobNodeTree& tree, IZQJobTreeDialogs& dialogs);
  ~CZQJobTreeCmds();
  CZQJobTreeCmds(const CZQJobTreeCmds&) = delete;
  CZQJobTreeCmds& operator=(const CZQJobTreeCmds&) = delete;

  // Whether the command is one of these; its enable state; runs it.
  static bool IsTreeCommand(int id);
  bool IsEnabled(int id);
  void Run(int id);

  void OnAddLoopControllers();
  void OnAddAnnunciators();
  void OnAddDisplayAdder();
  void OnAddDialer();
  void OnEditPaste();
  void OnEditPasteSpecial();

  // ---- drag and drop ----
  // Whether a press on the item starts a drag of its node (format 16).
  bool CanStartDrag(Item item, bool shift, bool ctrl) const;
  // The drop effect (EZQPasteMode) of data over the item.
  int GetDragOverEffect(Item target, const IZQDataObject& data, bool shift, bool ctrl) const;
  // Drops data on the item: tree nodes are pasted (the source is told that
  // nothing was dropped), list items go to the item's node. The effect done.
  int Drop(Item target, const IZQDataObject& data, int effect);

  // ---- pastes of whole nodes ----
  // Pastes the first of the nodes onto the part of the job at or above the target.
  void PasteNodes(const std::vector<CZQNodeBase*>& sources, CZQNodeBase& target, int mode);
  // Each returns the number of copies made.
  int PasteLoopCont(CZQNodeBase& source, CZQNodeBase& target, int mode);
  int PasteSDAnnun(CZQNodeBase& source, CZQNodeBase& target, int mode);
  int PasteDispAdder(CZQNodeDispAdder& source, CZQNodeBase& target, int mode);

private:
  bool ShowsVersion() const;
  CZQNodeBase* RootNode() const;
  CZQNodeBase* NodeOf(Item item) const;
  // The node at or above the item that passes the test; nullptr when none.
  template <class Test>
  CZQNodeBase* FindUp(Item item, Test test) const;
  // The nodes of this program's clipboard (format 16); CZQError 323 when one is gone.
  std::vector<CZQNodeBase*> ClipboardNodes() const;
  bool IsPasteNodesEnabled(const std::vector<CZQNodeBase*>& nodes) const;
  void PasteCommand(int mode);

  CZQJobNodeTree& m_tree;
  IZQJobTreeDialogs& m_dialogs;
};

// The hover timer of a drag: holding still over an item for 750 ms expands it.
class CZQDragHover {
public:
  static constexpr int kTimerId = 2;
  static constexpr int kDelayMs = 750;

  // A drag-over event at the point: true when the timer is to be started
  // (not running), false when it keeps running or was stopped (the point moved).
  bool OnDragOver(int x, int y);
  // The timer fired: stops it; the point under which the item is to be expanded.
  std::pair<int, int> OnTimer();
  bool IsRunning() const { return m_bRunning; }
  void Stop() { m_bRunning = false; }

private:
  bool m_bRunning = false;
  int m_x = 0;
  int m_y = 0;
};
