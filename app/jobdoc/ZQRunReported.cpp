#include "app/jobdoc/ZQRunReported.h"

#include "core/ZQError.h"
#include "platform/dao/DaoException.h"

bool ZQRunReported(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
  }
  return false;
}
