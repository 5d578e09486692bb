// The application with windows: start-up of the main window, the command
// router and the application's own commands, the exception boundary of the
// main loop, the prompt and progress services in windows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>

#include "app/wx/ZQGuiStart.h"
#include "app/model/ZQJobDocState.h"
#include "core/ZQCommandLine.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQWxProgress.h"
#include "platform/ui/wx/ZQWxPrompt.h"

class CZQDatabase;
class CZQLink;
class CZQJobDoc;
class CZQJobDocWxShell;
class CZQMainFrame;
class CZQWxWarningsPrompt;
class IZQWarningsPrompt;
class CZQPanelShell;
class wxHtmlHelpController;
class wxUpdateUIEvent;

class CZQGuiApp : public wxApp {
public:
  CZQGuiApp(ZQGuiMode mode, std::string dataFolder, int* exitCode);
  ~CZQGuiApp() override;

  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
  bool OnExceptionInMainLoop() override;
  // Every handler of the main loop runs through ZQRunCommand: an error of a
  // lower layer that escapes it is shown after its transactions rolled back,
  // and the program goes on. Inside a handler, and in a modal dialog's own
  // loop, errors go on to the handler that opened it. The state of an item
  // (an update-UI event) never shows an error: it is disabled.
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
  // A modal dialog's own loop is a wait on the user: another program may
  // delete the open version while it runs (core/ZQChangedElsewhere.h).
  void OnEventLoopEnter(wxEventLoopBase* loop) override;

  CZQCmdRouter& Router() { return m_router; }
  // The program's switches: the main window's start-up takes the brand
  // ("/n") and the product mask ("/p") from them.
  void SetSwitches(ZQCommandLine switches) { m_switches = std::move(switches); }
  // The open job document's state and whether the panel link's worker runs
  // (the idle return from modify mode asks both).
  void SetDocumentState(IZQJobDocState* doc) { m_pDocState = doc; }
  CZQCmdMap& AppCommands() { return m_commands; }
  // A test seam: the firmware commands talk to the panel shell's own link;
  // a test puts another link (on its simulated panel) in its place, and
  // null gives them the shell's link back. The program calls this nowhere.
  void SetPanelLinkGetter(std::function<CZQLink*()> link) { m_panelLink = std::move(link); }
  CZQMainFrame* GetMainFrame() const { return m_pFrame; }
  // The warnings dialog of the job data's operations, on the main window
  // (CZQJobData::SetWarningsPrompt).
  IZQWarningsPrompt& GetWarningsPrompt();
  // The panel link and its commands.
  CZQPanelShell& GetPanelShell() { return *m_pPanel; }
  // Makes and shows the main window on the job `jobName`; with a job
  // document, the window routes to it and the document opens its last job.
  CZQMainFrame* CreateMainFrame(const std::string& jobName);
  // Makes the job document on the application's database (once).
  CZQJobDoc* CreateJobDocument();
  CZQJobDoc* GetJobDocument() const { return m_pDoc.get(); }
  CZQJobDocWxShell* GetJobDocShell() const { return m_pDocShell.get(); }
  // Destroys the job document (before the database closes).
  void DestroyJobDocument();
  // The User Preferences dialog, modal; returns the toolkit's result id.
  int RunPreferences(wxWindow* parent, const std::string& dataFolder = std::string());
  // The help page of a help context (0: the contents).
  void ShowHelp(int context = 0);
  // The folder of the help pages.
  static std::string FindHelpFolder(const std::string& dataFolder);

private:
  void UpdateOrDisable(wxEvtHandler* handler, wxEventFunctor& functor, wxUpdateUIEvent& event) const;
  bool StartMainWindow();
  // The dialogs that views and pages open through hooks of their own.
  static void InstallViewDialogs();
  // Copies the shipped databases to the user's data folder on a first start;
  // returns that folder.
  std::string InstallDefaultDatabase();
  void SetExit(int code) {
    if (m_pExit) *m_pExit = code;
  }

  ZQGuiMode m_mode;
  ZQCommandLine m_switches;
  std::string m_strData;
  int* m_pExit;
  bool m_bFatal = false;
  mutable int m_nCommandDepth = 0;  // handlers of the main loop running now
  CZQCmdRouter m_router;
  CZQCmdMap m_commands;
  CZQWxPrompt m_prompt;
  CZQWxWindowFactory m_windows;
  std::unique_ptr<CZQPanelShell> m_pPanel;
  std::unique_ptr<CZQDatabase> m_pDb;
  std::unique_ptr<CZQJobDoc> m_pDoc;
  std::unique_ptr<CZQJobDocWxShell> m_pDocShell;
  CZQMainFrame* m_pFrame = nullptr;
  std::unique_ptr<wxHtmlHelpController> m_pHelp;
  std::unique_ptr<CZQWxWarningsPrompt> m_pWarnings;
  IZQJobDocState* m_pDocState = nullptr;
  std::function<CZQLink*()> m_panelLink;
};
