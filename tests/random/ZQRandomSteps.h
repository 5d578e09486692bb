// The steps the random user takes: one row per kind of step, with its verb,
// its weight among the kinds, the drawing of its choices (with the
// generators of RapidCheck, inside a property) and its run on the session.
// A step is one action of the user: it selects what the action works on (a
// tree item, rows of the shown list, a page of the correlations pane) and
// then runs the command as the window does, through the routing and its
// dialogs, with the answers the step gives to every question.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"

class CZQRandomUser;
class CZQVwBaseList;
class IZQClipboard;

// What a step's run tells the oracles.
struct SZQStepOutcome {
  // The command was enabled and ran (a disabled command is not run: the
  // user cannot start it).
  bool ran = false;
  // Run as the user confirmed it, the command must change the job database,
  // or say with a message why it does not.
  bool expectChange = false;
  // Run as the user confirmed it, the command says what came of it (its
  // success, or why not).
  bool expectMessage = false;
  // What the step's own oracles found (a paste that names what was not
  // copied).
  std::vector<SZQFinding> found;
  // Whether the action the step was drawn for ran (a step of several
  // actions runs its first ones anyway); the run counts it by this.
  bool ranWhatWasDrawn = true;
  // A third party held a lock of the job database while the command ran.
  bool lockHeld = false;
  // The step entered Modify Mode first: that command ran, and the rows of
  // the scratch job (its old one deleted, a new one made or dropped again)
  // are its own.
  bool enteredModifyMode = false;
  // What the run counts of the step beside its verb (the view a step in the
  // gap acted on, the other program's change).
  std::vector<std::string> tally;
};

struct SZQStepKind {
  const char* verb;
  int weight;
  // Draws the step's arguments (RapidCheck generators).
  std::function<void(SZQStep& step)> draw;
  std::function<void(CZQRandomUser& user, SZQStep& step, SZQStepOutcome& outcome)> run;
};

// Every kind of step, in the order of their verbs' first use.
const std::vector<SZQStepKind>& ZQStepKinds();
const SZQStepKind* ZQFindStepKind(const std::string& verb);

// ---- the drawing helpers (inside a RapidCheck property) ----
namespace ZQDraw {
// A number in [lo, hi].
int Int(int lo, int hi);
// A choice not made yet: "#n".
std::string Open();
// One of the texts.
std::string OneOf(const std::vector<std::string>& texts);
// True in `percent` of the draws.
bool Chance(int percent);
// The answers to the questions of a step: mostly accepted.
std::string Answers();
// A text typed into a field with a limit of `limit` characters (0: none):
// empty, short, at the limit, past it, with accented letters, characters
// the panel cannot show, blanks at the ends.
std::string Text(int limit);
// A number typed into a number field: in range, at its bounds, past them,
// with letters or blanks.
std::string Number(int lo, int hi);
// Rows of a list: none, one, several ("#a,#b").
std::string Rows();
// The step runs another kind's command ("command"): its verb, and that
// kind's arguments drawn into the step.
void Command(SZQStep& step, const std::string& verb);
}  // namespace ZQDraw

// The choices of a step that writes what the program reads (a damaged
// database, a panel image), made from the step's number `seed`: each call
// picks one of n (0 when none), the same sequence on every replay.
std::function<size_t(size_t)> ZQSeededPick(unsigned seed);

// Runs a step of its kind as the running step (its dialogs take their
// values from it) outside a session's oracles; what came of it (nothing
// ran for a verb of no kind).
SZQStepOutcome ZQRunStepNow(CZQRandomUser& u, SZQStep& step);

// A step made of steps of other kinds, each with its arguments under a
// prefix ("copy.rows"): the part under `prefix` as a step of its own kind;
// the part drawn as its kind draws it; the part run as its own step would run
// (its dialogs and answers), the choices it made written back under the
// prefix.
SZQStep ZQStepPart(const SZQStep& s, const std::string& prefix);
void ZQDrawStepPart(SZQStep& s, const std::string& prefix, const std::string& verb);
void ZQRunStepPart(CZQRandomUser& u, SZQStep& s, const std::string& prefix, SZQStep& part, SZQStepOutcome& out);

// A step that edits the open version makes a new version of it first when
// the open one is loaded on the panel and takes no edit, as the program
// asks the user to (the part "version"; "none" once it is not needed).
void ZQDrawNewVersionIfLocked(SZQStep& s);
void ZQNewVersionIfLocked(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out);

// A paste with nothing on the clipboard that an item takes: the user copies
// first (the part "copy", of the kind `verb`, drawn with "copy.when" at
// "nothing": decided when the step runs, "none" once not needed; a step
// list holds what was decided).
void ZQDrawCopyFirst(SZQStep& s, const std::string& verb);
void ZQCopyFirstIfNothing(CZQRandomUser& u, SZQStep& s, const std::function<bool()>& anyTakes);
// A paste that copies nothing first: the part under `prefix` ("paste." for
// a paste that is a part itself) set to "none".
void ZQNoCopyFirst(SZQStep& s, const std::string& prefix = std::string());

// A drag of a list's selected rows takes their data as the list's window
// does when the user presses on them and moves (CZQVwBaseList::PutSelection,
// through the window's guard of errors); false when nothing is taken.
bool ZQTakeDragData(CZQVwBaseList& list, IZQClipboard& data);

// The kinds' parts, each in its own file.
void ZQAddDocSteps(std::vector<SZQStepKind>& kinds);
void ZQAddTreeSteps(std::vector<SZQStepKind>& kinds);
void ZQAddListSteps(std::vector<SZQStepKind>& kinds);
void ZQAddPanelSteps(std::vector<SZQStepKind>& kinds);
void ZQAddOutsideSteps(std::vector<SZQStepKind>& kinds);
void ZQAddUnseenSteps(std::vector<SZQStepKind>& kinds);
void ZQAddCopiesSteps(std::vector<SZQStepKind>& kinds);
void ZQAddChainSteps(std::vector<SZQStepKind>& kinds);
void ZQAddSecondSteps(std::vector<SZQStepKind>& kinds);
void ZQAddSecondDocSteps(std::vector<SZQStepKind>& kinds);
void ZQAddImageSteps(std::vector<SZQStepKind>& kinds);
void ZQAddFileSteps(std::vector<SZQStepKind>& kinds);
void ZQAddStoreUnseenSteps(std::vector<SZQStepKind>& kinds);
void ZQAddGapSteps(std::vector<SZQStepKind>& kinds);

// A job an earlier release made of the oldest product, brought in by Import
// Job of its job database (the step's "loops" and "choice" shape it): the run
// of the step "outside-job", which Convert Job also takes first when no job
// of that product is open.
void ZQDrawOlderJob(SZQStep& step);
void ZQRunOlderJob(CZQRandomUser& user, SZQStep& step, SZQStepOutcome& outcome);
