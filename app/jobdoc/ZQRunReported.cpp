#include "app/jobdoc/ZQRunReported.h"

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
