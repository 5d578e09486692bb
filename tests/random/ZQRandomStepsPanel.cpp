// The steps of the Panel menu against a simulated panel: connect a panel
// made for the open version (its CPUs, each with the tables of the
// version's build), Send Job, Get Job, Modify Mode and its quick updates,
// and disconnect.
#include <algorithm>
#include <ctime>

#include "app/panel/ZQPanelCommands.h"
#include "link/ZQLink.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

// A panel command is mostly given with a panel connected: the user connects
// a panel made for the open version first when none is.
std::string DrawConnect() { return ZQDraw::Chance(70) ? "1" : "0"; }

void ConnectFirst(CZQRandomUser& u, const SZQStep& s) {
  if (s.Get("connect") != "1" || u.IsPanelConnected() || !u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
  u.ConnectPanel(u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo());
}

}  // namespace

void ZQAddPanelSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"connect", 3, [](SZQStep&) {},
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
                     out.ran = true;
                     const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     s.note = u.ConnectPanel(job, version) ? "a panel of " + std::to_string(job) + "/" + std::to_string(version)
                                                           : "no panel can be made for the version";
                   }});
  kinds.push_back({"disconnect", 1, [](SZQStep&) {},
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) {
                     out.ran = u.IsPanelConnected();
                     u.DisconnectPanel();
                   }});
  kinds.push_back({"send", 3,
                   [](SZQStep& s) {
                     s.Set("connect", DrawConnect());
                     s.Set("warnings", ZQDraw::Chance(80) ? "ok" : "cancel");
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     ConnectFirst(u, s);
                     out.ran = u.Route(ZQCmd::SendJob);
                     out.expectMessage = true;
                   }});
  kinds.push_back({"get", 3,
                   [](SZQStep& s) {
                     s.Set("connect", DrawConnect());
                     s.Set("by", ZQDraw::Text(15));
                     s.Set("comments", ZQDraw::Text(50));
                     s.Set("author", ZQDraw::Text(15));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     ConnectFirst(u, s);
                     out.ran = u.Route(ZQCmd::GetJob);
                     out.expectMessage = true;
                   }});
  kinds.push_back({"modify-mode", 2,
                   [](SZQStep& s) {
                     s.Set("connect", DrawConnect());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     ConnectFirst(u, s);
                     out.ran = u.Route(ZQCmd::QuickUpdate);
                   }});
  kinds.push_back({"quick-update", 2,
                   [](SZQStep& s) {
                     s.Set("what", ZQDraw::OneOf({"correlations", "options", "process-types", "tags"}));
                     // Most users wait until the panel takes the next update.
                     s.Set("wait", ZQDraw::Chance(85) ? "1" : "0");
                     s.Set("connect", DrawConnect());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // The panel's commands as the program's panel shell runs them: a panel
                     // in modify mode, the open job the scratch job 0. Out of modify mode
                     // the user enters it first (connecting a panel when asked to).
                     if (u.doc.GetOpenJobID() != 0) {
                       ConnectFirst(u, s);
                       out.enteredModifyMode = out.ran = u.Route(ZQCmd::QuickUpdate);
                     }
                     CZQLink* link = u.shell.GetLink();
                     if (!link || link->GetLinkStatus() == 0 || !u.doc.IsJobOpen() || u.doc.GetOpenJobID() != 0) return;
                     const std::string what = s.Get("what");
                     const int id = what == "correlations"    ? ZQCmd::UpdateCorrelations
                                    : what == "options"       ? ZQCmd::UpdateOptions
                                    : what == "process-types" ? ZQCmd::UpdateProcessTypes
                                                              : ZQCmd::UpdateTags;
                     out.ran = true;
                     // The time of the update: now, or, for a user who waited, a minute
                     // after the last update of the link.
                     std::time_t now = std::time(nullptr);
                     if (s.Get("wait") == "1") now = std::max<std::time_t>(now, link->GetLastQuickUpdate() + 60);
                     ZQRunCommand([&] {
                       ZQPanelCommands::RunQuickUpdate(
                           *link, id, [&u, id](CZQLink& l) { ZQPanelCommands::SendQuickUpdatePart(l, id, u.doc.GetJobData()); },
                           now);
                     });
                   }});
}
