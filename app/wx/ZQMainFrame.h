// The main window: menu bar (menus as data), tool bar, status bar, and the
// client area split into the job tree (pane 0) and the right-hand pane with
// its upper (1) and lower (2) rows. Views are put into panes by factory;
// commands go through the command router, a few of them to a pane first.
#pragma once

#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/frame.h>

#include "app/model/ZQJobDocState.h"
#include "app/model/ZQPrefsPresenter.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQView.h"

class wxSplitterWindow;
class CZQVwSplitterFrame;
class wxToolBar;

class CZQMainFrame : public wxFrame, public IZQMenuHost {
public:
  // `router`: the application's router; the frame fills its view and frame slots.
  CZQMainFrame(CZQCmdRouter& router, const ZQViewFactory& treeFactory, IZQCmdTarget* document);
  ~CZQMainFrame() override;

  // ---- panes ----
  CZQView* GetPane(int pane) const;
  CZQView* ReplaceView(int pane, const ZQViewFactory& factory, IZQCmdTarget* node);
  void ShowLowerPane(int pane, bool show);
  bool IsLowerPaneShown() const;
  void UpdateInsertMenu();
  // The view that holds the focus, else the job tree.
  CZQView* GetActiveView() const;

  // ---- menus ----
  int FindMenu(const std::string& text) override;
  bool DeleteMenu(int position) override;
  bool InsertMenu(int resourceId, int position) override;
  bool SetMenuItemText(const std::string& menuText, int id, const std::string& text);
  const CZQMenuBarModel& GetMenuModel() const { return m_menus; }
  bool IsDescendant(wxWindow* window) const;

  IZQCmdTarget& FrameCommands() { return m_commands; }
  // The open job document's state (context help asks it); none by default.
  void SetDocumentState(IZQJobDocState* doc) { m_pDocState = doc; }
  wxToolBar* GetZQToolBar() const { return m_pToolBar; }
  // Runs a command as a menu choice does (tests and the tool bar use it).
  bool RouteCommand(int id);
  // The state the menus would show for a command.
  CZQCmdUI QueryCommand(int id);

private:
  void CreateToolBarButtons();
  void CreateAccelerators();
  void SyncMenuBar();
  void OnMenu(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  bool IsKeyOfTheFocus(int wxId) const;
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnClose(wxCloseEvent& event);
  // Asks the node of the active view whether the window may close.
  bool CanCloseActiveNode();
  void OnIdleStatus(wxIdleEvent& event);
  void OnContextHelp();
  void CyclePane(bool backwards);
  void SavePlacement();
  wxWindow* PaneParent(int pane) const;

  CZQCmdRouter& m_router;
  CZQMenuBarModel m_menus;
  CZQCmdMap m_commands;
  IZQCmdTarget* m_pDocument;
  IZQJobDocState* m_pDocState = nullptr;
  wxSplitterWindow* m_pSplitter = nullptr;  // tree | right-hand pane
  CZQVwSplitterFrame* m_pRightFrame = nullptr;  // the right-hand pane
  wxSplitterWindow* m_pRight = nullptr;         // its upper / lower row
  CZQView* m_pPanes[3] = {nullptr, nullptr, nullptr};
  wxToolBar* m_pToolBar = nullptr;
  bool m_bPlacementSaved = false;
  bool m_bAskingClose = false;  // the active node is being asked whether the window may close
  bool m_bClosing = false;      // the window is on its way out: nothing is asked again
  std::vector<wxAcceleratorEntry> m_accelerators;  // the frame's table
  // The key being delivered to the window with the focus (0: none).
  int m_nKeyCode = 0;
  int m_nKeyModifiers = 0;
};
