// The base of every view that shows one part of a job: the model of the view
// without its window. It names the view's context menu and help context,
// may veto closing while input is invalid, and prints itself through the two
// printing hooks, so that a node prints its view without showing it. The wx
// adapter (views/wx/ZQVwBaseWx.h) shows a view in a pane.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQScopedValue.h"
#include "jobmodel/ZQNodeBase.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/ZQMenuModel.h"
#include "database/recordsets/ZQShownGate.h"
#include "views/ZQDrawSurface.h"

class IZQNodeDocument;
class IZQViewWindow;

// Menu "Default Pop-up" (Copy, Paste, Paste Special, Help).
inline constexpr unsigned kZQMenuDefaultPopup = 212;
// Help contexts of views: the dialog template id plus this.
inline constexpr uint32_t kZQHelpViewBase = 0x20000;

struct ZQPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ZQPoint&) const = default;
};

class CZQVwBase : public IZQCmdTarget, public IZQNodeView {
public:
  explicit CZQVwBase(unsigned templateId);
  ~CZQVwBase() override;
  CZQVwBase(const CZQVwBase&) = delete;
  CZQVwBase& operator=(const CZQVwBase&) = delete;

  unsigned GetTemplateId() const { return m_nTemplateId; }
  // The name under which the view's settings are kept (list columns).
  virtual const char* GetClassName() const { return "CZQVwBase"; }

  // ---- the view's own operations ----
  // The menu whose first popup is the context menu; 0: none.
  virtual unsigned GetContextMenuID() const { return kZQMenuDefaultPopup; }
  virtual uint32_t GetHelpID() const { return kZQHelpViewBase + m_nTemplateId; }
  // Whether the view's pending input is valid so that it may close.
  virtual bool CanClose() { return true; }
  // CanClose asked by the node before the main window closes; while it runs
  // (and its message is on the screen) the view's focus losses check nothing.
  bool AnswerClose() override;
  bool IsAnsweringClose() const { return m_bAnsweringClose; }
  // Prints page `page` (from 0) of the view for the item path.
  virtual void PrintPage(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath, int page) {}
  virtual int GetPageCount(IZQDrawSurface& dc, ZQPrintInfo& info) { return 1; }

  // ---- life ----
  // The node (document) whose part the view shows; nullptr: none. The view
  // is one of the node's views while it shows it.
  CZQNodeBase* GetNode() const { return m_pNode; }
  void SetNode(CZQNodeBase* node);
  void OnNodeDeleted() override { m_pNode = nullptr; }
  // Runs once when the view is placed (in a pane, or off screen).
  virtual void OnInitialUpdate() {}
  // The job changed (an update hint of the document's views).
  virtual void OnUpdate(long hint) {}
  // Places the view off screen on the node and runs its initial update. A
  // view that is already placed is an internal error (false).
  bool CreateOffScreen(CZQNodeBase* node);
  // Called by the adapter when it shows the view in a window.
  void AttachWindow(IZQViewWindow* window, CZQNodeBase* node);
  void DetachWindow() { m_pWindow = nullptr; }
  IZQViewWindow* GetWindow() const { return m_pWindow; }
  bool IsPlaced() const { return m_bPlaced; }
  // The job document of the nodes (nullptr without one).
  static IZQNodeDocument* GetDocument();

  // ---- context menu ----
  // The items of the context menu's first popup; empty for none.
  std::vector<ZQMenuItem> GetContextMenu() const;
  // Where the menu opens: a point with a negative coordinate (the menu key,
  // Shift+F10) becomes the view's client origin on the screen.
  static ZQPoint ContextMenuPoint(ZQPoint screenPoint, ZQPoint clientOriginOnScreen);

  // ---- help ----
  // Opens the program's help at a context id; set once by the application.
  using HelpSink = std::function<void(uint32_t context)>;
  static void SetHelpSink(HelpSink sink);
  // F1 (the Help command) in the view: help at the view's context.
  void ShowHelp() const;

  // ---- what the view showed ----
  // Another program may change the job between the view's fill and the
  // user's action; every command of the view writes through the gate of
  // database/recordsets/ZQShownGate.h, which asks StillAsShown when another
  // program has committed since the view was filled.
  // Notes that the view shows the job as it stands now (before a fill reads).
  void NoteShown() { m_shown = SZQShownMark::Now(); }
  const SZQShownMark& GetShown() const { return m_shown; }
  // Whether what the user chose in the view is still as shown, read again
  // now: here, the node's item stands as the tree showed it; a list adds its
  // chosen rows, a form the texts it loaded.
  virtual bool StillAsShown();
  // Runs a command of the user on what the view shows through the gate.
  // `checkFirst`: the command reads what the user chose by the numbers the
  // view showed (or asks the user) before it writes, so the check runs at
  // once; a row that is gone is refused then, before any lookup. `alsoStands`,
  // when set, adds what else the command takes must still hold (the items a
  // drop brings from elsewhere).
  template <class Command>
  auto RunOnShown(Command&& command, bool checkFirst = false, std::function<bool()> alsoStands = {}) {
    CZQShownGate gate(m_shown, [this, also = std::move(alsoStands)] { return StillAsShown() && (!also || also()); });
    const CZQScopedValue<CZQShownGate*> running(m_pGate, &gate);
    if (checkFirst) gate.CheckNow();
    return command();
  }
  // Within a command of the view: the check at once (see RunOnShown).
  void CheckShownNow();

  // ---- commands (the view's own command map) ----
  bool OnCommand(int id) override {
    return RunOnShown([&] { return m_commands.OnCommand(id); });
  }
  bool OnUpdateCmdUI(CZQCmdUI& ui) override { return m_commands.OnUpdateCmdUI(ui); }

protected:
  // The warning sound of a command without an effect here.
  void Beep() const;

  CZQCmdMap m_commands;

private:
  unsigned m_nTemplateId;
  CZQNodeBase* m_pNode = nullptr;
  IZQViewWindow* m_pWindow = nullptr;
  bool m_bPlaced = false;
  bool m_bAnsweringClose = false;
  SZQShownMark m_shown;
  CZQShownGate* m_pGate = nullptr;  // the gate of the command running now
};
