/*
 * Chooses and creates the window for a view model, from the most specific match to the most
 * general. A table keyed by the model's exact class comes first, then the common list window for
 * other list models, then the plain view window. Ownership of the model passes to whichever maker
 * or constructor is called, and a null model gives no window.
 */
#include "views/wx/ZQNodeViewsWx.h"

#include <typeindex>
#include <typeinfo>

#include "views/ZQVw640Display.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwLoopCont.h"
#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwJobDetails.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQVwSysStatus.h"
#include "views/ZQVw6400Annun.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwLEDAnnun.h"
#include "views/wx/ZQVwPartListWx.h"
#include "views/wx/ZQVwDisplayAdderWx.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwBaseWx.h"
#include "views/wx/ZQVwDialerWx.h"
#include "views/wx/ZQVwDisplayWx.h"
#include "views/wx/ZQVwBaseIOWx.h"
#include "views/wx/ZQVwCountFormsWx.h"
#include "views/wx/ZQVwJobDetailsWx.h"

namespace {

using WindowMaker = CZQVwBaseWx* (*)(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                      CZQNodeBase* node);

// Matching is by exact class: a model derived from a listed class does not match its row and needs
// one of its own to get that window.
struct SWindowRow {
  const std::type_info* model;  // the model's exact class
  WindowMaker make;
};

// The models with windows of their own.
const SWindowRow kWindows[] = {
    // {&typeid(CZQVwXxx), &ZQMakeVwXxxWnd},
    {&typeid(CZQVwDevLoop), &ZQMakePartListWnd},
    {&typeid(CZQVwSysStatus), &ZQMakePartListWnd},
    {&typeid(CZQVwBypGrp), &ZQMakePartListWnd},
    {&typeid(CZQVwHazardZone), &ZQMakePartListWnd},
    {&typeid(CZQVwOptZn), &ZQMakeVwOptZnWnd},
    {&typeid(CZQVwCustomMessages), &ZQMakePartListWnd},
    {&typeid(CZQVwDisplayAdder), &ZQMakeVwDisplayAdderWnd},
    {&typeid(CZQVwDialer), &ZQMakeVwDialerWnd},
    {&typeid(CZQVwDisplay), &ZQMakeVwDisplayWnd},
    {&typeid(CZQVw640Display), &ZQMakeVw640DisplayWnd},
    {&typeid(CZQVwBaseIO), &ZQMakeVwBaseIOWnd},
    {&typeid(CZQVwLoopCont), &ZQMakeVwLoopContWnd},
    {&typeid(CZQVw640RemoteAnnun), &ZQMakeVw640RemoteAnnunWnd},
    {&typeid(CZQVwJobDetails), &ZQMakeVwJobDetailsWnd},
    {&typeid(CZQVw640JobDetails), &ZQMakeVw640JobDetailsWnd},
    {&typeid(CZQVw6400Annun), &ZQMakePartListWnd},
    {&typeid(CZQVwLEDAnnun), &ZQMakePartListWnd},
    {nullptr, nullptr},
};

}  // namespace

// The caller gives up the model in each case, so it must not use it through an old pointer on the
// assumption that it still owns it.
CZQVwBaseWx* ZQMakeViewWindow(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                              CZQNodeBase* node) {
  if (!model) return nullptr;
  // typeid on the dereferenced pointer gives the run-time class; on a null pointer it would throw,
  // hence the test before it.
  const std::type_index type(typeid(*model));
  // The first matching row wins and returns at once, so the moved-from model is not touched again.
  // The closing null row is passed over by the pointer tests.
  for (const SWindowRow& row : kWindows)
    if (row.model && row.make && std::type_index(*row.model) == type)
      return row.make(parent, target, std::move(model), node);
  if (auto* list = dynamic_cast<CZQVwBaseList*>(model.get())) {
    // Released only once the cast has succeeded, then owned again under the list type; after a
    // failed cast `model` still owns the view for the last line.
    model.release();
    return new CZQVwBaseListWx(parent, target, std::unique_ptr<CZQVwBaseList>(list), node);
  }
  return new CZQVwBaseWx(parent, target, std::move(model), node);
}
