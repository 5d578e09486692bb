#include "app/wx/ZQGuiApp.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/html/helpctrl.h>
#include <wx/display.h>
#include <wx/filename.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "app/model/ZQJobDbCheck.h"
#include "app/wx/ZQDbCommandsWx.h"
#include "app/wx/ZQDlgAddConvCkt.h"
#include "app/wx/ZQDlgAddDev.h"
#include "app/wx/ZQDlgAddParts.h"
#include "app/wx/ZQDlgAddCorrs.h"
#include "app/wx/ZQDlgPreferences.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQHelpController.h"
#include "app/wx/ZQFirmwareCommands.h"
#include "app/wx/ZQDlgSmallJob.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "jobmodel/ZQJobData.h"
#include "app/wx/ZQJobDocWxShell.h"
#include "app/wx/ZQMainFrame.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQVwCorrs.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "app/wx/ZQPrintSetup.h"
#include "app/wx/ZQVwJobName.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQChangedElsewhere.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQProfileValues.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQFatal.h"
#include "platform/ui/wx/ZQCtlEditableList.h"
#include "jobmodel/ZQNodeBase.h"
#include "views/ZQVwBase.h"
#include "views/ZQVwCustomMessages.h"
#include "app/wx/ZQWxClipboard.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/wx/ZQVwDisplayAdderWx.h"
#include "views/ZQVwJobDetailsBase.h"
#include "views/ZQVwLEDAnnun.h"

namespace fs = std::filesystem;

namespace {
// Help contexts of the windows: 0x20000 + the window's resource id.
constexpr int kZQHelpMainFrame = 0x20000 + 128;

// The toolkit's own trace lines are off unless WXTRACE asks for them. Their
// arguments are worked out before the trace mask is looked at, and some are
// never given back: every drag of rows or nodes would lose the names of its
// data formats.
void ZQQuietToolkitTrace() {
  if (!wxGetEnv("WXTRACE", nullptr)) wxLog::SetComponentLevel("wx", wxLOG_Debug);
}
}  // namespace

CZQGuiApp::CZQGuiApp(ZQGuiMode mode, std::string dataFolder, int* exitCode)
    : m_mode(mode), m_strData(std::move(dataFolder)), m_pExit(exitCode) {
  m_router.SetTarget(CZQCmdRouter::App, [this]() -> IZQCmdTarget* { return &m_commands; });
  m_commands.On(ZQCmd::Preferences, [this] { RunPreferences(m_pFrame); });
  m_commands.On(ZQCmd::HelpTopics, [this] { ShowHelp(0); });
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    ZQIdleReturnFromModify(m_pDocState, m_pPanel && m_pPanel->GetLink().IsRunning(), theApp.GetProfile());
    event.Skip();
  });
  m_commands.On(ZQCmd::HelpFinder, [this] { ShowHelp(0); });
  m_commands.On(ZQCmd::PrintSetup, [this] { ZQRunPrintSetup(m_pFrame); });
  m_commands.On(ZQCmd::About, [this] {
    CZQDlgAbout about(m_pFrame, [this](int context) { ShowHelp(context); });
    about.ShowModal();
  });
  // F1: the help of the window (the main window's help context).
  m_commands.On(ZQCmd::HelpIndex, [this] { ShowHelp(kZQHelpMainFrame); });
  m_pPanel = std::make_unique<CZQPanelShell>();
  m_pPanel->Install(m_commands, [this]() -> wxWindow* { return m_pFrame; });
  // The firmware commands talk to the panel through the shell's link.
  ZQAddFirmwareCommands(m_commands, [this]() -> wxWindow* { return m_pFrame; },
                        [this]() -> CZQLink* { return m_panelLink ? m_panelLink() : &m_pPanel->GetLink(); });
  m_pPanel->SetDocument([this] { return m_pDoc.get(); });
  ZQAddDatabaseCommands(
      m_commands, [this]() -> wxWindow* { return m_pFrame; }, [this] { return m_pDoc.get(); },
      [this] {
        m_bFatal = true;
        SetExit(kZQFatalExitStatus);
        if (m_pFrame) m_pFrame->Close(true);
        ExitMainLoop();
      });
}

CZQGuiApp::~CZQGuiApp() {
  DestroyJobDocument();
  if (theApp.GetWindowFactory() == &m_windows) theApp.SetWindowFactory(nullptr);
  if (theApp.GetPrompt() == &m_prompt) theApp.SetPrompt(nullptr);
  if (m_pDb) theApp.SetDatabase(nullptr);
}

bool CZQGuiApp::OnInit() {
  SetExit(0);
  SetAppName("ZQConfig");
  SetAppDisplayName(wxString::FromUTF8(theApp.GetTitle()));
  wxInitAllImageHandlers();
  ZQQuietToolkitTrace();
  theApp.SetWindowFactory(&m_windows);
  // The list views print their items' correlations through a hidden pane.
  CZQVwCorrs::InstallHiddenPane();
  // The correlations pane's Add command opens the Add Correlations dialog.
  CZQDlgAddCorrs::InstallMaker();
  InstallViewDialogs();
  if (m_mode == ZQGuiMode::Test) return true;  // the tests drive the windows themselves
  theApp.SetPrompt(&m_prompt);

  if (m_mode == ZQGuiMode::Preferences) {
    // "/s": the dialog alone, whatever its end; the program then ends with 0.
    RunPreferences(nullptr, InstallDefaultDatabase());
    return false;
  }
  return StartMainWindow();
}

void CZQGuiApp::InstallViewDialogs() {
  // The custom-message list adds through the Add Messages dialog, which
  // tells the list of each message it adds.
  CZQVwCustomMessages::SetAddDialog([](CZQVwCustomMessages& owner, uint8_t cpuNo) {
    CZQDlgAddMessage dialog(cpuNo, 0, wxTheApp->GetTopWindow());
    dialog.m_added = [&owner](int32_t msgNo) { owner.AddMessageItem(msgNo); };
    dialog.ShowModal();
  });
  // The loop list adds devices through the Add Devices dialog (addressable
  // loops) and circuit adders through the Add circuit adders dialog; both
  // tell the list of the circuits they add.
  CZQVwDevLoop::SetAddDialog([](CZQVwDevLoop& owner, bool circuitAdders) {
    if (!circuitAdders) {
      CZQDlgAddDev dialog(owner, wxTheApp->GetTopWindow());
      dialog.ShowModal();
      return;
    }
    CZQDlgAddConvCkt dialog(owner, wxTheApp->GetTopWindow());
    dialog.ShowModal();
  });
  // The job details forms edit their holidays in the Holidays dialog, over
  // the main window; the form refills its list when the dialog closes.
  CZQVwJobDetailsBase::SetHolidaysDialog([](CZQVwJobDetailsBase&, int16_t jobID, int16_t versionNo) {
    CZQDlgEditHolidays dialog(nullptr, wxTheApp->GetTopWindow(), jobID, versionNo, [] {
      IZQNodeDocument* doc = CZQNodeBase::GetDocument();
      return doc && doc->CheckEditable();
    });
    dialog.ShowModal();
  });
  // The LED annunciator list adds through the Add Annunciator dialog, over
  // the window that shows the list.
  CZQVwLEDAnnun::SetAddDialog([](CZQVwLEDAnnun& view, CZQNodeBase* owner, uint8_t cpuType) {
    wxWindow* parent = view.GetProgressParent() ? view.GetProgressParent() : wxTheApp->GetTopWindow();
    CZQDlgAddAnnunciator dialog(owner, parent, cpuType);
    dialog.ShowModal();
  });
  // Correlations added to display items whose LED group holds further LEDs
  // ask through the Linked Display Items dialog.
  ZQSetLinkedItemsAsk([](const std::vector<uint32_t>& items) {
    const SZQJobVersionKey job = CZQNodeBase::OpenVersion();
    CZQDlgLinkedItems dialog(items, false, wxTheApp->GetTopWindow(), job.jobID, job.versionNo);
    return dialog.ShowModal() == wxID_OK;
  });
  // View Linked Items of the display adder's list, for information only; the
  // list judges the items dragged over it by the drag under way.
  CZQVwDisplayAdder::SetLinkedItemsDialog([](const std::vector<uint32_t>& keys) {
    const SZQJobVersionKey job = CZQNodeBase::OpenVersion();
    CZQDlgLinkedItems dialog(keys, true, wxTheApp->GetTopWindow(), job.jobID, job.versionNo);
    dialog.ShowModal();
  });
  ZQSetAdderDragSource([] { return ZQCurrentDrag(); });
  // Rows of the lists are dragged as the tree drags its nodes.
  CZQCtlEditableList::SetDragStarter([](wxWindow* source, uint32_t format, const std::vector<uint8_t>& block) {
    CZQMemDataObject data;
    data.SetData(format, block);
    ZQDragData(source, format, data);
  });
}

std::string CZQGuiApp::InstallDefaultDatabase() {
  // A first start: the shipped databases go to the user's data folder, whose
  // folders the preferences then offer.
  const std::string userData = CZQDatabase::GetDefaultFolder();
  const std::string dbPath = theApp.GetProfile().GetString("Database", "DbPath");
  if ((dbPath.empty() || fs::path(dbPath) == fs::path(userData)) && !m_strData.empty()) {
    try {
      CZQDatabase::InstallDefault(m_strData, userData);
    } catch (const CZQError& e) {
      e.ReportError();
    }
  }
  return userData;
}

bool CZQGuiApp::StartMainWindow() {
  CZQProfile& profile = theApp.GetProfile();
  const std::string userData = InstallDefaultDatabase();
  if (!CZQPrefsPresenter::PreferencesComplete(profile)) {
    // A database that is set but cannot be used: the user learns what is
    // wrong with it before choosing another one.
    const std::string setPath = profile.GetString("Database", "DbPath");
    const std::string setFile = setPath.empty() ? std::string() : (fs::path(setPath) / kZQJobDbName).string();
    if (const ZQJobDbFault fault = ZQCheckJobDbFile(setFile); !setPath.empty() && fault != ZQJobDbFault::None)
      theApp.MessageBox(ZQJobDbFaultText(fault, setFile), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    if (RunPreferences(nullptr, userData) != wxID_OK) {
      theApp.MessageBoxId(139, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      SetExit(1);
      return false;
    }
  }

  m_pDb = std::make_unique<CZQDatabase>();
  theApp.SetDatabase(m_pDb.get());
  std::string jobName;
  try {
    const std::string path = (fs::path(profile.GetString("Database", "DbPath")) / kZQJobDbName).string();
    CDaoDateTime date;
    int revision = 0;
    int version = -1;
    const ZQJobDbFault fault = ZQOpenJobDb(*m_pDb, path, &version, &date, &revision);
    if (fault == ZQJobDbFault::None || fault == ZQJobDbFault::WrongVersion) {
      static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
      const std::string when = date.IsValid() && date.GetMonth() >= 1
                                   ? ZQFormat("%s %02d, %d", kMonths[date.GetMonth() - 1], date.GetDay(), date.GetYear())
                                   : std::string();
      theApp.Trace("****** ZQConfig database V%i.%i - %s\n", version, revision, when.c_str());
      theApp.Trace("       SQLite reports V%s\n\n", sqlite3_libversion());
    }
    if (fault != ZQJobDbFault::None) {
      // Said in words, naming the file; the program then ends.
      theApp.MessageBox(ZQJobDbFaultText(fault, path, version), ZQ_MB_OK | ZQ_MB_ICONERROR,
                        fault == ZQJobDbFault::WrongVersion ? 204 : -1);
      SetExit(1);
      return false;
    }
    // The brand and the enabled product types, of the switches before the
    // profile's; a first start enables the shipped brand's product types.
    ZQWriteFirstStartProductMask(profile);
    theApp.ReadBrand(m_switches.brand);
    theApp.ReadProductMask(m_switches.mask);
    // The job the window opens on: the last one selected, else the default.
    const int last = profile.GetInt("Jobs", "LastSelected", ZQ_NO_JOB);
    CZQJobInfo open(static_cast<int16_t>(last), ZQ_NO_VERSION);
    if (!open.IsValid()) open.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION);
    jobName = open.IsValid() ? CZQJobInfo::FormatJobName(open.GetJobID(), open.GetVersionNo()) + " - " +
                                   open.m_setJob.GetDescription()
                             : std::string("No job open");
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
    SetExit(1);
    return false;
  } catch (const CZQError& e) {
    e.ReportError();
    SetExit(1);
    return false;
  }
  CreateJobDocument();
  CreateMainFrame(jobName);
  return true;
}

CZQJobDoc* CZQGuiApp::CreateJobDocument() {
  if (!m_pDoc) {
    m_pDoc = std::make_unique<CZQJobDoc>();
    m_pDocShell = std::make_unique<CZQJobDocWxShell>(*m_pDoc);
    m_pDoc->SetShell(m_pDocShell.get());
    // The builds of Export Job, Validate and Send show their warnings in the
    // warnings dialog on the main window.
    m_pDoc->GetJobData().SetWarningsPrompt(&GetWarningsPrompt());
    m_pDocShell->m_linkUp = [this] { return m_pPanel->GetLink().GetLinkStatus() != 0; };
    m_pDocShell->m_link = [this]() -> CZQLink* { return &m_pPanel->GetLink(); };
    SetDocumentState(m_pDoc.get());
  }
  return m_pDoc.get();
}

void CZQGuiApp::DestroyJobDocument() {
  if (m_pDocState == m_pDoc.get()) m_pDocState = nullptr;
  if (m_pFrame && m_pDoc) {
    m_pFrame->SetDocumentState(nullptr);
    // The job tree pane serves the document: it goes first, after the views
    // of its selected node.
    if (dynamic_cast<CZQVwJobTree*>(m_pFrame->GetPane(0))) {
      m_pFrame->ReplaceView(1, ZQNullViewFactory(), nullptr);
      m_pFrame->ReplaceView(2, ZQNullViewFactory(), nullptr);
      m_pFrame->ReplaceView(0, ZQNullViewFactory(), nullptr);
    }
  }
  m_pDoc.reset();
  m_pDocShell.reset();
}

CZQMainFrame* CZQGuiApp::CreateMainFrame(const std::string& jobName) {
  // The job tree pane shows the document's job tree; without a document only the job's name.
  m_pFrame = new CZQMainFrame(m_router, m_pDoc ? ZQJobTreeViewFactory(*m_pDoc) : ZQJobNameViewFactory(jobName),
                              m_pDoc.get());
  m_pFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == m_pFrame) {
      if (CZQDatabase* db = theApp.GetDatabase(); db && db->GetProgressParent() == m_pFrame)
        db->SetProgressParent(nullptr);
      m_pFrame = nullptr;
      if (m_pDocShell) m_pDocShell->SetFrame(nullptr);
    }
    e.Skip();
  });
  // Backup, compaction, purge, restore and the exports of the job database
  // show their progress over the main window.
  if (CZQDatabase* db = theApp.GetDatabase()) db->SetProgressParent(m_pFrame);
  if (m_pDoc) {
    m_pDocShell->SetFrame(m_pFrame);
    m_pFrame->SetDocumentState(m_pDoc.get());
    m_pDoc->OnNewDocument();
    m_pDoc->RefreshAll();
  }
  theApp.SetMainWindowCloser([this] {
    if (m_pFrame) m_pFrame->Close(true);
  });
  // F1 in a job view opens help at the view's context.
  CZQVwBase::SetHelpSink([this](uint32_t context) { ShowHelp(static_cast<int>(context)); });
  // The program's icon, from beside the help pages (source tree or installed).
  const fs::path help = FindHelpFolder(m_strData);
  for (const fs::path& icon : {help.parent_path() / "desktop" / "zqconfig.svg",
                               help.parent_path().parent_path() / "icons/hicolor/scalable/apps/zqconfig.svg"}) {
    std::error_code ec;
    if (help.empty() || !fs::exists(icon, ec)) continue;
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(wxString::FromUTF8(icon.string()), wxSize(48, 48));
    if (bundle.IsOk()) {
      wxIcon frameIcon;
      frameIcon.CopyFromBitmap(bundle.GetBitmap(wxSize(48, 48)));
      m_pFrame->SetIcon(frameIcon);
    }
    break;
  }
  SetTopWindow(m_pFrame);
  m_pFrame->Show();
  m_pFrame->Raise();
  return m_pFrame;
}

IZQWarningsPrompt& CZQGuiApp::GetWarningsPrompt() {
  if (!m_pWarnings)
    m_pWarnings = std::make_unique<CZQWxWarningsPrompt>([this]() -> wxWindow* { return m_pFrame; });
  return *m_pWarnings;
}

int CZQGuiApp::RunPreferences(wxWindow* parent, const std::string& dataFolder) {
  CZQDlgPreferences dialog(parent, theApp.GetProfile(), m_pFrame, dataFolder);
  return dialog.ShowModal();
}

int CZQGuiApp::OnRun() {
  int result = 0;
  try {
    result = wxApp::OnRun();
  } catch (...) {
    // An error the toolkit kept from a handler and gave back after the loop.
    const int status = ZQReportFatal(std::current_exception());
    m_bFatal = true;
    SetExit(status);
  }
  if (m_bFatal) return kZQFatalExitStatus;
  SetExit(result);
  return result;
}

int CZQGuiApp::OnExit() {
  if (!m_bFatal && m_mode == ZQGuiMode::MainWindow)
    theApp.Trace("CZQConfigApp::ExitInstance m_iExitCode=%i\n", m_pExit ? *m_pExit : 0);
  theApp.SetMainWindowCloser(nullptr);
  DestroyJobDocument();
  if (m_pDb) {
    theApp.SetDatabase(nullptr);
    m_pDb.reset();
  }
  return wxApp::OnExit();
}

void CZQGuiApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
  if (m_nCommandDepth > 0 || !GetMainLoop() || wxEventLoopBase::GetActive() != GetMainLoop()) {
    wxApp::CallEventHandler(handler, functor, event);
    return;
  }
  ++m_nCommandDepth;
  try {
    if (event.GetEventType() == wxEVT_UPDATE_UI)
      UpdateOrDisable(handler, functor, static_cast<wxUpdateUIEvent&>(event));
    else
      ZQRunCommand([&] { wxApp::CallEventHandler(handler, functor, event); });
  } catch (...) {
    --m_nCommandDepth;
    throw;
  }
  --m_nCommandDepth;
}

void CZQGuiApp::OnEventLoopEnter(wxEventLoopBase* loop) {
  wxApp::OnEventLoopEnter(loop);
  if (loop && loop != GetMainLoop()) ZQNoteUserWaited();
}

void CZQGuiApp::UpdateOrDisable(wxEvtHandler* handler, wxEventFunctor& functor, wxUpdateUIEvent& event) const {
  // The state of a menu item or tool is asked on every idle: a handler
  // that cannot tell it leaves it disabled and shows nothing (the command
  // itself says why when it is started).
  try {
    wxApp::CallEventHandler(handler, functor, event);
  } catch (...) {
    const std::optional<CZQError> error = ZQUserErrorOf(std::current_exception());
    if (!error) throw;
    theApp.Trace("CZQGuiApp: the state of item %i cannot be told (error %i): disabled\n", event.GetId(),
                 error->GetCode());
    event.Enable(false);
  }
}

bool CZQGuiApp::OnExceptionInMainLoop() {
  // Inside a modal dialog's own loop the error goes on to the dialog's opener.
  if (wxEventLoopBase::GetActive() != GetMainLoop()) throw;
  const int status = ZQReportFatal(std::current_exception());
  m_bFatal = true;
  SetExit(status);
  return false;  // ends the main loop
}

std::string CZQGuiApp::FindHelpFolder(const std::string& dataFolder) {
  std::vector<fs::path> candidates;
  if (!dataFolder.empty()) candidates.push_back(fs::path(dataFolder) / "help");
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "help");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "zqconfig" / "help");
  }
#ifdef ZQ_HELP_SOURCE_DIR
  candidates.emplace_back(ZQ_HELP_SOURCE_DIR);
#endif
  for (const fs::path& c : candidates)
    if (fs::exists(c / "zqconfig.hhp", ec)) return c.string();
  return std::string();
}

void CZQGuiApp::ShowHelp(int context) {
  const bool made = !m_pHelp;
  if (!m_pHelp) {
    m_pHelp = std::make_unique<CZQHelpController>(wxHF_DEFAULT_STYLE, m_pFrame);
    const std::string folder = FindHelpFolder(m_strData);
    if (folder.empty() || !m_pHelp->AddBook(wxFileName(wxString::FromUTF8(folder + "/zqconfig.hhp")))) {
      m_pHelp.reset();
      return;
    }
  }
  if (context == 0 || !m_pHelp->DisplaySection(context)) m_pHelp->DisplayContents();
  // The help window comes up whole on the screen of the main window, in front of it.
  wxWindow* help = m_pHelp->GetHelpWindow() ? wxGetTopLevelParent(m_pHelp->GetHelpWindow()) : nullptr;
  if (!help) return;
  const int display = wxDisplay::GetFromWindow(m_pFrame ? static_cast<wxWindow*>(m_pFrame) : help);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  wxRect rect = help->GetScreenRect();
  rect.SetSize(wxSize(std::min(rect.width, work.width), std::min(rect.height, work.height)));
  if (made && m_pFrame) rect = rect.CentreIn(m_pFrame->GetScreenRect());  // first shown over the main window
  if (!work.Contains(rect)) {
    rect.SetPosition(wxPoint(std::clamp(rect.x, work.x, work.GetRight() + 1 - rect.width),
                             std::clamp(rect.y, work.y, work.GetBottom() + 1 - rect.height)));
  }
  help->SetSize(rect);
  help->Raise();
}

// ----------------------------------------------------------------- start

ZQGuiMode ZQGuiModeOf(const ZQCommandLine& commandLine) {
  if (commandLine.preferences) return ZQGuiMode::Preferences;
  return commandLine.archive || commandLine.build ? ZQGuiMode::None : ZQGuiMode::MainWindow;
}

int ZQGuiMain(int argc, char** argv, ZQGuiMode mode, const std::string& dataFolder) {
  int exitCode = 0;
  // The program's own switches are not the toolkit's: it sees the name only.
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  auto* app = new CZQGuiApp(mode, dataFolder, &exitCode);
  app->SetSwitches(ZQCommandLine::Parse(argc, argv));
  wxApp::SetInstance(app);
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "%s: the window system cannot be started (is DISPLAY set?)\n", argv[0]);
    return 1;
  }
  if (wxTheApp->CallOnInit()) {
    wxTheApp->OnRun();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return exitCode;
}
