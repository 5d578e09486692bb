// The job document's way to run one step of a command: an error of the
// program or of the database is shown to the user, and the command goes on
// or stops on the answer.
#pragma once

#include <functional>
#include <string>

// Runs `work`; a CZQError is reported as it stands, a database error as the
// CZQError of its number. True when the work ran through.
bool ZQRunReported(const std::function<void()>& work);
// The same; the reported message ends with `outcome`, what the failure left
// undone.
bool ZQRunReported(const std::function<void()>& work, const std::string& outcome);

class IZQJobDocState;

// Refreshes the document at the end of a command: a database that cannot be
// read now is reported, and the views go on showing what they showed.
void ZQRefreshReported(IZQJobDocState& doc);
