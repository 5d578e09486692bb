/*
 * Carries out what the job document asks of the screen: dialogs, file choosers, titles, status
 * text and clipboard, all on the main frame. The dialog methods that return an optional fill a
 * modal dialog from the open job, and read its choices back only after OK; any other way out gives
 * nullopt. GetJobInfo is called only once IsJobOpen has said yes, with fixed stand-by values
 * otherwise. The frame may be null: methods that call into it test for that first, while the
 * dialogs take it as it is for their parent.
 */
#include "app/wx/ZQJobDocWxShell.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/clipbrd.h>

#include <algorithm>
#include <filesystem>

#include "app/wx/ZQDlgBuildConvert.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQMainFrame.h"
#include "app/model/ZQWarningsPresenter.h"
#include "app/wx/ZQWxClipboard.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQWxPrompt.h"

namespace {

// Keeps empty parts, so a closing bar yields one more, empty part: "Text|*.a|" gives "Text", "*.a"
// and "". The result always has at least one part, even for an empty text.
std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string Lower(std::string s) {
  // The parameter is an unsigned char because tolower is undefined for negative values, which the
  // bytes of non-ASCII UTF-8 text would be in a signed char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

std::string ZQFilterBothCases(const std::string& filter) {
  const std::vector<std::string> parts = SplitBars(filter);
  std::string out;
  // Parts are taken in pairs, text then pattern; a lone last part, such as the empty one after a
  // closing bar, forms no pair. An empty text ends the list, so a filter closed with two bars
  // works too. The result has no closing bar.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    std::string patterns;
    size_t start = 0;
    const std::string& p = parts[i + 1];
    for (;;) {
      const size_t semi = p.find(';', start);
      const std::string one = p.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      std::string upper = one;
      std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
      // Both sides are wrapped in semicolons so that only a whole pattern counts as present:
      // "*.htm" is still added after "*.html". "*.Mdb" becomes "*.Mdb;*.mdb;*.MDB", while "*.*"
      // stays single.
      for (const std::string& v : {one, Lower(one), upper})
        if ((";" + patterns + ";").find(";" + v + ";") == std::string::npos)
          patterns += (patterns.empty() ? "" : ";") + v;
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    out += (out.empty() ? "" : "|") + parts[i] + "|" + patterns;
  }
  return out;
}

int ZQFilterIndexOf(const std::string& filter, const std::string& path) {
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  const std::vector<std::string> parts = SplitBars(filter);
  // The pair at parts 0 and 1 is filter 1, the pair at 2 and 3 is filter 2 (2 / 2 + 1). The first
  // match wins, and a path without an extension matches nothing.
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    if (!ext.empty() && Lower(parts[i + 1]).find("*" + ext) != std::string::npos) return static_cast<int>(i / 2 + 1);
  return 1;
}

void CZQJobDocWxShell::FocusJobTree() {
  if (m_pFrame)
    if (CZQView* tree = m_pFrame->GetPane(0)) tree->SetFocus();
}

IZQMenuHost* CZQJobDocWxShell::GetMenuHost() { return m_pFrame; }

void CZQJobDocWxShell::SetTitles(const std::string& appTitle, const std::string& docTitle) {
  if (m_pFrame) m_pFrame->SetTitle(wxString::FromUTF8(docTitle + " - " + appTitle));
}

void CZQJobDocWxShell::FlushClipboard() {
  // Data the program put on the clipboard names nodes of the version that
  // was open; it is given up, and a paste says why nothing is there. What
  // other programs put there stays.
  CZQWxClipboard clipboard;
  if (!CZQOleDataSource::IsFromThisProgram(clipboard)) return;
  // This wording stays in the message when no format of the program is found or its block cannot
  // be read or decoded.
  std::string copiedIn = "the job version open before";
  std::vector<uint8_t> block;
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  if (const uint32_t format = CZQOleDataSource::FindFormat(0xFFFFFFFFu, clipboard);
      format != 0 && clipboard.GetData(format, block) && ZQDecodeClipData(block.data(), block.size(), header, keys))
    copiedIn = CZQJobInfo::FormatJobName(header.jobID, header.versionNo);
  const std::string opened = m_doc.IsJobOpen()
                                 ? CZQJobInfo::FormatJobName(m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo())
                                 : std::string("another job version");
  clipboard.Empty(ZQFormat("The clipboard was emptied when %s was opened: the items copied in %s can no longer be "
                           "pasted. Copy them again.",
                           opened.c_str(), copiedIn.c_str()));
}

std::optional<ZQNewJobResult> CZQJobDocWxShell::RunNewJob(bool copyAllowed, bool chooseTemplate) {
  // The options are read only if the open job has them; 255 goes to the dialog in place of a model
  // otherwise.
  const uint8_t model = m_doc.IsJobOpen() && m_doc.GetJobInfo().HasOptions()
                            ? m_doc.GetJobInfo().m_setOptions.m_Model
                            : static_cast<uint8_t>(255);
  CZQDlgNewJob dlg(m_pFrame, copyAllowed, chooseTemplate, model);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.Presenter().Result();
}

std::optional<ZQNewJobResult> CZQJobDocWxShell::RunNewJobNamed(const std::string& name) {
  CZQDlgNewJob dlg(m_pFrame, false, false, 255);
  // The name is only a starting value: the result comes from the dialog after OK, as in RunNewJob.
  if (wxTextCtrl* description = dlg.GetField(ZQJobDlgId::Description)) description->SetValue(wxString::FromUTF8(name));
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.Presenter().Result();
}

wxWindow* CZQJobDocWxShell::GetProgressParent() { return m_pFrame; }

std::optional<ZQNewVersionResult> CZQJobDocWxShell::RunNewVersion(const std::string& jobName) {
  CZQDlgNewVersion dlg(m_pFrame, jobName);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.Presenter().Result();
}

std::optional<ZQJobChoice> CZQJobDocWxShell::RunJobChooser(CZQDatabase* db) {
  CZQDlgJobVersion dlg(m_pFrame, db);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return dlg.GetChoice();
}

void CZQJobDocWxShell::RunVersionHistory(int16_t jobID, int16_t) {
  CZQDlgVersionHistory dlg(m_pFrame, jobID);
  dlg.ShowModal();
}

std::optional<ZQCompareChoice> CZQJobDocWxShell::RunCompare(const ZQCompareOptions& options) {
  CZQDlgJobVersion dlg(m_pFrame, CZQJobChooserPresenter::ForCompare(
                                    theApp.GetProfile(), m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo(),
                                    m_doc.IsJobOpen() ? m_doc.GetJobInfo().GetProduct() : 255, options));
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  // Both values are copied out here, before the dialog and its presenter go at the end of the
  // method.
  return ZQCompareChoice{dlg.GetChoice(), dlg.Presenter().GetCompareOptions()};
}

std::optional<ZQConvertResult> CZQJobDocWxShell::RunConvert() {
  const bool open = m_doc.IsJobOpen();
  CZQDlgConvertJob dlg(m_pFrame, open ? m_doc.GetJobInfo().m_setJob.GetDescription() : "",
                       open ? static_cast<uint8_t>(m_doc.GetJobInfo().GetSystemType()) : static_cast<uint8_t>(255));
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return ZQConvertResult{dlg.Presenter().GetTargetSystemType(), dlg.Presenter().comments,
                         dlg.Presenter().convertedBy};
}

std::optional<ZQBuildChoice> CZQJobDocWxShell::RunBuildType() {
  CZQDlgBuild dlg(m_pFrame, m_doc.IsJobOpen() ? m_doc.GetJobInfo().GetProduct() : 0);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  const CZQBuildPresenter& p = dlg.Presenter();
  return ZQBuildChoice{p.GetFirmwareVersion(), p.language == 1, p.GetMasterRevision(), p.GetLcdRevision(),
                       p.GetAdderRevision()};
}

std::optional<ZQFileChoice> CZQJobDocWxShell::ChooseFile(const ZQFileRequest& request) {
  ZQChooserRequest r{request.save ? ZQChooserRequest::SaveFile : ZQChooserRequest::OpenFile, request.title,
                     request.folder, request.defaultName, ZQFilterBothCases(request.filter),
                     request.save ? request.defaultExt : std::string()};
  // Only a name without a dot gets the extension: "job" with "mdb" becomes "job.mdb", while
  // "job.v2" stays as it is.
  if (request.save && !request.defaultExt.empty() && r.name.find('.') == std::string::npos)
    r.name += "." + request.defaultExt;
  // Stays 0 unless the chooser reports a filter, and then the index is worked out from the path.
  // Widening the patterns keeps the order of the filters, so an index from the dialog also fits
  // the request's own filter.
  int chosenFilter = 0;
  const std::optional<std::string> path = ZQChooseFile(m_pFrame, r, &chosenFilter);
  if (!path) return std::nullopt;
  // Two filters may share an extension (the XML dialects): the one chosen
  // in the dialog counts; a script names its choice by the extension.
  return ZQFileChoice{*path, chosenFilter > 0 ? chosenFilter : ZQFilterIndexOf(request.filter, *path)};
}

int CZQJobDocWxShell::AskCaptioned(const std::string& text, unsigned style, const std::string& caption) {
  // The window boxes take the caption; a prompt put in their place (a
  // script) answers as it would any question.
  if (auto* boxes = dynamic_cast<CZQWxPrompt*>(theApp.GetPrompt())) return boxes->Ask(text, style, -1, caption);
  return IZQJobDocShell::AskCaptioned(text, style, caption);
}

void CZQJobDocWxShell::ShowStatus(const std::string& text) {
  // The toolkit asserts when a status text is set on a frame without a status bar, hence the
  // second test.
  if (m_pFrame && m_pFrame->GetStatusBar()) m_pFrame->SetStatusText(wxString::FromUTF8(text), 0);
}

bool CZQJobDocWxShell::ShowWarnings(int action, const std::string&) {
  // The warnings come from the application's list, not from the path argument. Model and presenter
  // are declared before the dialog, so they outlive it.
  const CZQWarningsListModel model(action, theApp.GetWarnErrList());
  CZQWarningsList presenter(model, m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo(),
                            m_doc.IsJobOpen() ? m_doc.GetJobInfo().m_setJob.GetDescription() : "");
  CZQDlgWarningsList dlg(m_pFrame, presenter);
  return dlg.ShowModal() == wxID_OK;
}

void CZQJobDocWxShell::OpenFolder(const std::string& folder) {
  // The desktop's handler, started with an argument vector (never a shell).
  const wxString path = wxString::FromUTF8(folder);
  const wxString program = "xdg-open";
  // The pointers lead into the two named strings, which must live until wxExecute returns; a
  // temporary string here would leave them dangling. The null ends the vector.
  const wchar_t* argv[] = {program.wc_str(), path.wc_str(), nullptr};
  wxExecute(argv, wxEXEC_ASYNC);
}

void CZQJobDocWxShell::RunAfterEvent(std::function<void()> work) {
  // Without a frame there is no queue to post to, so the work runs before this method returns.
  // With one it runs later from the event loop, so it must not hold references to the caller's
  // locals.
  if (!m_pFrame) {
    work();
    return;
  }
  // The windows of the handler that ended may go in the work.
  m_pFrame->CallAfter([work = std::move(work)] { work(); });
}
