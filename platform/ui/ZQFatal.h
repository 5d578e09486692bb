// The end of the program after an error that escaped a command handler.
#pragma once

#include <exception>

// The end of the program after a fault of the program itself (an error of a
// lower layer is shown by ZQRunCommand, and the program goes on): traces and
// shows the error of `error` (its message 1000 + code; a database engine
// error as code 2; anything else as "General exception"), then message 229,
// and returns the exit status 255 (the exit code -1 of the program).
int ZQReportFatal(std::exception_ptr error);

inline constexpr int kZQFatalExitStatus = 255;
