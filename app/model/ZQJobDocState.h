// What the shell asks of the open job document: its job, its edit
// protection and the switch back from modify mode. The job document
// implements it; until then the shell runs without one.
#pragma once

#include <cstdint>

class CZQProfile;

class IZQJobDocState {
public:
  virtual ~IZQJobDocState() = default;
  virtual int16_t GetOpenJobID() const = 0;  // 0: the scratch job of modify mode
  virtual bool IsWriteProtected() const = 0;
  virtual bool IsLocked() const = 0;
  virtual void SetWriteProtected(bool on) = 0;
  virtual void SetActiveJob(int16_t jobID, int16_t versionNo) = 0;
  virtual void RefreshAll() = 0;
};

// Idle time: while the panel link is not running and the document holds job
// 0, the document goes back to the job of Jobs/LastSelected (latest version)
// and refreshes its views. True when it did.
bool ZQIdleReturnFromModify(IZQJobDocState* doc, bool linkRunning, const CZQProfile& profile);

// Context help (Shift+F1): true when help mode may start. A write-protected
// job that is not locked asks question 339 instead; Yes switches the
// protection off and refreshes the views.
bool ZQContextHelpAllowed(IZQJobDocState* doc);
