// Send Job without its windows: the open version is marked as sent (Status 1
// with a VersionGUID) before it goes to the panel, and a failure takes back
// a mark that this send made.
#pragma once

class CZQJobData;
class CZQJobInfo;
class CZQLink;

// Sends the version `open` selects. `wasLocked`: the version was marked
// before (a failure then leaves it marked). Errors pass on after the undo.
void ZQSendJob(CZQJobData& data, CZQLink& link, CZQJobInfo& open, bool wasLocked);
