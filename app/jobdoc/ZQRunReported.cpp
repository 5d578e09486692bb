#include "app/jobdoc/ZQRunReported.h"

#include "app/model/ZQJobDocState.h"
#include "core/ZQError.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdGuard.h"

bool ZQRunReported(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
  } catch (const CDaoException&) {
    ZQUserErrorOf(std::current_exception())->ReportError();
  }
  return false;
}

void ZQRefreshReported(IZQJobDocState& doc) {
  ZQRunReported([&doc] { doc.RefreshAll(); });
}
