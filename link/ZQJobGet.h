// Get Job without its windows: the connected panel's job read into a new
// version of the job with the panel's job GUID, or into a new job. A failed
// read leaves no new version behind; the version open before is never
// changed (its Status and VersionGUID stay as they are).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ZQJobKeys.h"

class CZQJobData;
class CZQLink;

// What the dialog of a Get Job decision returns.
struct ZQGetJobTexts {
  std::string jobDescription;  // the Create Job dialog only
  std::string versionDescription;
  std::string changedBy;
};

struct ZQGetJobOptions {
  // The New Job Version dialog's texts.
  std::string versionDescription;
  std::string changedBy;
  // Question 811 (the panel's version is in the database already): true
  // stores a further version without the version GUID; none answers Yes.
  std::function<bool(const std::string& description, int16_t job, int16_t version)> askDuplicate;
  // The description of a new job; given the panel's job name and whether a
  // job of that description exists. None: the panel's name, "N/A" when it
  // has none.
  std::function<std::string(const std::string& panelName, bool nameTaken)> newJobDescription;
  // The dialog each case of the decision shows, preset with `name`: the
  // Create Job dialog (`createJob`: a new job when a job of the panel's name
  // exists, or the panel has no name) or else the New Job Version dialog. It
  // fills `texts`; false (Cancel) is CZQError 3 with nothing made. When set,
  // it takes the place of the texts above and of `newJobDescription`.
  std::function<bool(bool createJob, const std::string& name, ZQGetJobTexts& texts)> askTexts;
};

struct ZQGetJobResult {
  int16_t jobID = 0;
  int16_t versionNo = 0;
  bool newJob = false;
  // The version of the job the panel held (its version GUID), when the
  // database holds it; else ZQ_NO_VERSION.
  int16_t heldVersionNo = ZQ_NO_VERSION;
};

// Checks the panel's product type for the brand in use (CZQError 411), makes
// the version and receives the panel's configuration into it. On an error
// the new version (and a job made for it) is deleted and the error passes
// on; a "No" to question 811 is CZQError 3 with nothing made.
ZQGetJobResult ZQGetJob(CZQJobData& data, CZQLink& link, const ZQGetJobOptions& options);
