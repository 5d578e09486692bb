/*
 * Runs a piece of work and turns a CZQError or CDaoException into a message box and a false
 * result. Other exceptions pass through to the caller. The error is copied out first and shown
 * only after its handler has ended.
 */
#include "app/jobdoc/ZQRunReported.h"

#include "app/model/ZQJobDocState.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "resources/ZQStringIds.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdGuard.h"

bool ZQRunReported(const std::function<void()>& work) { return ZQRunReported(work, std::string()); }

bool ZQRunReported(const std::function<void()>& work, const std::string& outcome) {
  std::optional<CZQError> error;
  try {
    work();
    return true;
  } catch (const CZQError& e) {
    error = e;
  } catch (const CDaoException&) {
    error = ZQUserErrorOf(std::current_exception());
  }
  if (error) {
    if (outcome.empty()) {
      error->ReportError();
    } else {
      // The box of ReportError, with the outcome on a line of its own.
      const int code = error->GetCode();
      // The code's own id is used only when the code is known and has a string; otherwise the base
      // id stands in.
      const int id = code != ZQERR_UNKNOWN && ZQHasString(ZQ_IDS_ERROR_BASE + code) ? ZQ_IDS_ERROR_BASE + code
                                                                                    : ZQ_IDS_ERROR_BASE;
      theApp.MessageBox(error->GetErrorMessage() + "\n\n" + outcome, ZQ_MB_OK | ZQ_MB_ICONERROR, id);
    }
  }
  return false;
}

void ZQRefreshReported(IZQJobDocState& doc) {
  ZQRunReported([&doc] { doc.RefreshAll(); });
}
