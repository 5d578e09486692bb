// What a view, page, list, dialog or tree showed, and the one check a command
// passes before it writes from it.
//
// Another program on the same job database (a second window on a job shared
// in a network folder) may delete, renumber or change the rows a view showed
// between the view's fill and the user's action. A command that acts on what
// was shown arms a gate for its run: before its first statement that writes,
// inside the transaction that write begins in (which holds the file's write
// lock, so nothing changes under it), the gate looks whether another program
// has committed since the view was filled. When none has, the command goes on
// at no cost. When one has, the gate asks the view whether the rows the user
// chose are still what it showed; when they are not, the command writes
// nothing and ends in ZQERR_CHANGED_ELSEWHERE, upon which the program fills
// every view of the job again and tells the user (ZQRunCommand).
#pragma once

#include <functional>
#include <string>

#include "core/ZQError.h"
#include "platform/dao/DaoDatabase.h"

// The job database's mark of other programs' commits when something was shown.
struct SZQShownMark {
  CDaoDatabase::SOtherCommits mark;
  // The mark now (none without an open job database).
  static SZQShownMark Now();
  // Whether no other program has committed since (and the database is the
  // same open connection).
  bool Unchanged() const;
};

class CZQShownGate {
public:
  // Arms the job database for the command that runs while the gate lives.
  // `stillAsShown` reads the chosen rows again and says whether they are as
  // they were shown; `what` names them for the message (may be empty). A
  // gate armed inside another gate's command leaves the outer one in place.
  CZQShownGate(const SZQShownMark& shown, std::function<bool()> stillAsShown, std::string what = {});
  ~CZQShownGate();
  CZQShownGate(const CZQShownGate&) = delete;
  CZQShownGate& operator=(const CZQShownGate&) = delete;

  // The check at once, for a command that reads by the shown numbers before
  // it writes (or asks the user first): throws as the armed gate would.
  // Passed, the gate stays armed from now on: a commit of another program
  // while the command asks the user is looked at before its first write.
  void CheckNow();
  // The check as a command's write runs it: throws CZQError
  // ZQERR_CHANGED_ELSEWHERE when another program committed and the rows are
  // not as shown.
  // Whether another program had committed (and the rows stood as shown).
  static bool Check(const SZQShownMark& shown, const std::function<bool()>& stillAsShown, const std::string& what);
  // The refusal itself, for a command that finds a row it was shown gone:
  // `what` names the item (may be empty).
  static CZQError Refusal(const std::string& what);

private:
  // The check of the command's first write.
  void CheckWrite();

  CDaoDatabase* m_pDb = nullptr;
  // Whether a check passed after another program's commit.
  bool m_bPassedOthers = false;
  bool m_bArmed = false;
  SZQShownMark m_shown;
  std::function<bool()> m_stillAsShown;
  std::string m_strWhat;
};
