// The abstract node of the job tree: one part of the open job version (a CPU,
// a loop, a display adder, the custom messages of a CPU, ...). Nodes are made
// by the tree-build and paste visitors; a node in the tree belongs to its
// tree item. Each node holds a registry id (ZQNodeRegistry.h) by which the
// clipboard and drags name it. Plain C++: the views that show a node and the
// tree that holds it live in the GUI layers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeDocument.h"

class CSetVisitor;

// A view that shows a node. The node lists its views, as a document lists
// the views made with it, and asks them whether the job may close.
class IZQNodeView {
public:
  // The node's question whether the view may close: the view's CanClose,
  // which tells the user why it refuses.
  virtual bool AnswerClose() = 0;
  // The node goes away before the view: the view forgets it.
  virtual void OnNodeDeleted() = 0;

protected:
  ~IZQNodeView() = default;
};

class CZQNodeBase {
public:
  static constexpr int kPasses = 4;

  // Reads the CPU type of the CPU in the node's job version (open or
  // secondary by `secondary`): 255 for CPU 255 or a CPU without a row.
  CZQNodeBase(uint8_t cpuNo, bool secondary);
  virtual ~CZQNodeBase();
  CZQNodeBase(const CZQNodeBase&) = delete;
  CZQNodeBase& operator=(const CZQNodeBase&) = delete;

  // The document all nodes serve (nullptr: none).
  static void SetDocument(IZQNodeDocument* doc);
  static IZQNodeDocument* GetDocument();

  // Run-time kind tests.
  template <class T>
  bool IsKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }

  uint32_t GetId() const { return m_nId; }
  uint8_t GetCPUNo() const { return m_nCPUNo; }
  void SetCPUNo(uint8_t cpuNo) { m_nCPUNo = cpuNo; }
  bool IsSecondary() const { return m_bSecondary; }
  int GetDiffCount() const { return m_nDiffCount; }
  CZQNodeBase* GetPartner() const { return m_pPartner.get(); }
  // The job tree's item that holds the node (opaque to the model).
  void SetTreeItem(void* item) { m_pTreeItem = item; }
  void* GetTreeItem() const { return m_pTreeItem; }

  virtual void SetSecondary(bool secondary) { m_bSecondary = secondary; }
  virtual void SetDiffCount(int count) { m_nDiffCount = count; }
  // Sibling order: < 0 before the other, 0 the same node, > 0 after.
  virtual int Compare(const CZQNodeBase& other) const;
  virtual uint8_t GetCPUType() const { return m_nCPUType; }
  // The tree item's text for the given job version.
  virtual std::string GetLabel(int16_t jobID, int16_t versionNo) const;
  // Lets the record set behind the node walk the visitor on the open version.
  virtual void Accept(CSetVisitor& visitor) = 0;
  virtual bool CanPasteSpecial() const;
  virtual bool CanCopy() const { return false; }
  // A new node of the same class and keys, not secondary; nullptr (an
  // internal error) for nodes that cannot be copied whole.
  virtual std::unique_ptr<CZQNodeBase> Clone() const;
  virtual int GetPageCount() const { return 1; }
  virtual bool CanDelete() const { return false; }
  virtual void DeleteNode() {}
  virtual uint32_t GetPasteFormats() const { return 0; }
  // Pastes keys of a format with a paste mode; target key -1 for the commands.
  virtual void PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey) {}

  // The open version, or the compared one for a secondary node.
  SZQJobVersionKey GetJobInfo() const;
  static SZQJobVersionKey OpenVersion();
  // Takes the partner of differences mode (this node must not be secondary).
  void SetPartner(std::unique_ptr<CZQNodeBase> partner);
  // True in differences mode without identical items shown, for a primary
  // node with a partner and no differences: it is then not printed.
  bool IsUnchanged() const;
  void SetFirstPage(int pass, int page);
  void SetLastPage(int pass, int page);
  int GetFirstPage(int pass) const;
  int GetLastPage(int pass) const;
  std::vector<uint32_t>& PageLayout(int pass) { return m_layouts.at(static_cast<size_t>(pass)); }
  // Whether this node is the tree's selected node (no selection: true for nullptr only).
  bool IsTreeSelection() const;

  // The views that show the node (a view adds and removes itself).
  void AddView(IZQNodeView* view);
  void RemoveView(IZQNodeView* view);
  const std::vector<IZQNodeView*>& GetViews() const { return m_views; }
  // Asked before the main window closes while one of the node's views is the
  // active view: false as soon as one of the views refuses to close (it has
  // told the user why); true also without views.
  virtual bool CanCloseFrame();

  // The clipboard commands of a node's views.
  // Puts the node (its registry id) on the clipboard as format 16; false when
  // the node cannot be copied or there is no clipboard.
  bool CopyToClipboard();
  void OnEditPaste();
  void OnEditPasteSpecial();
  bool IsPasteEnabled() const;
  bool IsPasteSpecialEnabled() const;

protected:
  // Reads the clipboard for the node's formats and pastes; errors are shown.
  void PasteFromClipboard(int mode);
  // The document's editability check (false without a document) and its
  // view update with this node.
  static bool CheckEditable();
  void UpdateAllViews(long hint);
  // Asks a Yes/No question from the string table; true for Yes.
  static bool AskYes(int stringId);
  // Hands copied correlations to the correlations pane of this node's shown
  // list; tells the user when the list is not shown (422) or the pane refuses
  // its selection as the target (`refusedId`).
  void PasteCorrelationKeys(const std::vector<uint32_t>& keys, int refusedId);
  // The views forget the node: it goes, or it stands for other rows now
  // (keys set anew), which views filled by its former keys no longer show.
  void DetachViews();

  uint8_t m_nCPUNo;
  uint8_t m_nCPUType = 255;

private:
  uint32_t m_nId = 0;
  bool m_bSecondary;
  int m_nDiffCount = 0;
  void* m_pTreeItem = nullptr;
  std::unique_ptr<CZQNodeBase> m_pPartner;
  std::array<int, kPasses> m_firstPage{};
  std::array<int, kPasses> m_lastPage{};
  std::array<std::vector<uint32_t>, kPasses> m_layouts;
  std::vector<IZQNodeView*> m_views;
};
