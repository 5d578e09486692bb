/*
 * Rethrows the stored exception to sort it by type, traces and shows what it finds, then adds the
 * closing message and gives the caller the exit status.
 */
#include "platform/ui/ZQFatal.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdGuard.h"

int ZQReportFatal(std::exception_ptr error) {
  try {
    // A null pointer throws nothing, so only message 229 appears.
    if (error) std::rethrow_exception(error);
  } catch (const CDaoException& e) {
    theApp.Trace("CZQConfigApp::Run: Unhandled CDaoException\n");
    // ZQUserErrorOf gives a value for every CDaoException, hence no test.
    ZQUserErrorOf(std::current_exception())->ReportError();
  } catch (const CZQError& e) {
    theApp.Trace("CZQConfigApp::Run: Unhandled CZQError %i\n", e.GetCode());
    e.ReportError();
  } catch (const std::exception& e) {
    theApp.Trace("CZQConfigApp::Run: Unhandled exception %s\n", e.what());
    if (std::optional<CZQError> known = ZQUserErrorOf(std::current_exception())) known->ReportError();
    else CZQError(ZQERR_GENERAL, "", "").ReportError();
  } catch (...) {
    theApp.Trace("CZQConfigApp::Run: Unhandled exception\n");
    CZQError(ZQERR_GENERAL, "", "").ReportError();
  }
  theApp.MessageBoxId(229, ZQ_MB_OK | ZQ_MB_ICONERROR);
  return kZQFatalExitStatus;
}
