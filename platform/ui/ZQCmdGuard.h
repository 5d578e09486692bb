// The one place where an error that escapes a command of the user is
// caught. The window runs every handler of its main loop through
// ZQRunCommand: an error of a lower layer (a CZQError, the record sets'
// CDaoException, a failure of the system) rolls back the transactions the
// command left open and is shown, and the program goes on. Only a fault of
// the program itself goes on to the fatal path (ZQReportFatal).
#pragma once

#include <exception>
#include <functional>
#include <optional>

#include "core/ZQError.h"

// The error as the user sees it: a CZQError as it stands, a database engine
// error as CZQError ZQERR_DATABASE ("Database error in %1\n\n%2"), a failure
// of the system (no memory left, a system call) as CZQError
// ZQERR_SYSTEM_GENERAL with its text; none for anything else.
std::optional<CZQError> ZQUserErrorOf(std::exception_ptr error);

// Runs `command`. An error that escapes it and ZQUserErrorOf knows is traced,
// the transaction levels of the database workspace that the command began
// and left open are rolled back, and then the error is shown (code 3, the
// user's own cancel, is not). True when the command ran through. Anything
// else is passed on.
//
// A command that another program's change refused (ZQERR_CHANGED_ELSEWHERE,
// see database/recordsets/ZQShownGate.h) has written nothing; before the
// message, the program fills every view of the job again through the sink
// that the job document sets while it lives. The sink answers true when it
// has told the user itself (the open version was gone and it closed it).
// A command that ran through but showed that message itself (a handler
// inside it caught the refusal) has its views filled again the same way.
// A command that waited on the user (core/ZQChangedElsewhere.h) and filled
// nothing again asks the sink only whether the open version is gone.
bool ZQRunCommand(const std::function<void()>& command);

// When the sink fills the views again: always, or only when the open
// version is gone (then it says so and moves to a version that exists).
enum class ZQShowWhen { Always, VersionGone };
using ZQChangedElsewhereSink = std::function<bool(ZQShowWhen)>;
// Sets the sink (none: nothing is filled again) and hands back the one it replaces.
ZQChangedElsewhereSink ZQSetChangedElsewhereSink(ZQChangedElsewhereSink sink);
// Fills the views again after such a refusal; whether the user was told.
bool ZQShowJobAsItStands();
// Closes the open version when another program deleted it; whether it did.
bool ZQCloseGoneVersion();
