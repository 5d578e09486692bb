#include "corrpages/ZQCorrPageTable.h"

#include <map>

#include "corrpages/ZQPgBypCorrs.h"
#include "corrpages/ZQPgBypLedCorrs.h"
#include "corrpages/ZQPgDevHazCorrs.h"
#include "corrpages/ZQPgHazCorrs.h"
#include "corrpages/ZQPgMsgCorrs.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "corrpages/ZQPgStatusCorrs.h"
// Circuit pages.
#include "corrpages/ZQPgDevDevCorrs.h"
#include "corrpages/ZQPgOptZnCorrs.h"
#include "corrpages/ZQPgDispDevCorrs.h"
#include "corrpages/ZQPgZoneDevCorrs.h"
#include "corrpages/ZQPgProvDevCorrs.h"
// Circuit-to-display-item pages.
#include "corrpages/ZQPgDevLedCorrs.h"
#include "corrpages/ZQPgDevManCtlCorrs.h"
#include "corrpages/ZQPgPhoneSelCorrs.h"
#include "corrpages/ZQPgStatusDispCorrs.h"

namespace {

// The row holds plain pointers, so the table is constant data, ready before any constructor of a
// static object runs. A null className closes the table.
struct SPageRow {
  const char* className;
  std::unique_ptr<CZQPgBase> (*make)(CZQPgParent* host, const SZQPageDef& def);
};

// The page classes of the program, by name.
const SPageRow kPages[] = {
    // {"CZQPgXxx", &ZQMakePgXxx},
    // Circuit pages.
    {"CZQPgDevDevCorrs", &ZQMakePgDevDevCorrs},
    {"CZQPgDevOptZnCorrs", &ZQMakePgDevOptZnCorrs},
    {"CZQPgOptZnDevCorrs", &ZQMakePgOptZnDevCorrs},
    {"CZQPgOptZnStatusCorrs", &ZQMakePgOptZnStatusCorrs},
    {"CZQPgDispIptDevCorrs", &ZQMakePgDispIptDevCorrs},
    {"CZQPgDispOptDevCorrs", &ZQMakePgDispOptDevCorrs},
    {"CZQPgManCtlIptDevCorrs", &ZQMakePgManCtlIptDevCorrs},
    {"CZQPgManCtlOptDevCorrs", &ZQMakePgManCtlOptDevCorrs},
    {"CZQPgZoneDevCorrs", &ZQMakePgZoneDevCorrs},
    {"CZQPgProvDevCorrs", &ZQMakePgProvDevCorrs},
    // Circuit-to-display-item pages.
    {"CZQPgDevDispIptCorrs", &ZQMakePgDevDispIptCorrs},
    {"CZQPgDevDispOptCorrs", &ZQMakePgDevDispOptCorrs},
    {"CZQPgDevManCtlIptCorrs", &ZQMakePgDevManCtlIptCorrs},
    {"CZQPgDevManCtlOptCorrs", &ZQMakePgDevManCtlOptCorrs},
    {"CZQPgDevPhoneConnectCorrs", &ZQMakePgDevPhoneConnectCorrs},
    {"CZQPgPhoneSelDevCorrs", &ZQMakePgPhoneSelDevCorrs},
    {"CZQPgStatusComCtlIptCorrs", &ZQMakePgStatusComCtlIptCorrs},
    {"CZQPgStatusSysLedCorrs", &ZQMakePgStatusSysLedCorrs},
    // Bypass groups, hazard zones, custom messages and status conditions.
    {"CZQPgBypIptCorrs", &ZQMakePgBypIptCorrs},
    {"CZQPgBypOptCorrs", &ZQMakePgBypOptCorrs},
    {"CZQPgBypLedCorrs", &ZQMakePgBypLedCorrs},
    {"CZQPgHazIptCorrs", &ZQMakePgHazIptCorrs},
    {"CZQPgHazOptCorrs", &ZQMakePgHazOptCorrs},
    {"CZQPgDevHazCorrs", &ZQMakePgDevHazCorrs},
    {"CZQPgDevStatusCorrs", &ZQMakePgDevStatusCorrs},
    {"CZQPgStatusDevCorrs", &ZQMakePgStatusDevCorrs},
    {"CZQPgDevMsgCorrs", &ZQMakePgDevMsgCorrs},
    {"CZQPgMsgDevCorrs", &ZQMakePgMsgDevCorrs},
    {nullptr, nullptr},
};

// Created at the first call, so a maker can be registered while statics of other source files are
// still being set up.
std::map<std::string, ZQCorrPageMaker>& Makers() {
  static std::map<std::string, ZQCorrPageMaker> makers;
  return makers;
}

}  // namespace

// A later maker for the same name replaces the earlier one, and removing a name that is not
// registered does nothing. Names must match exactly, including case.
void ZQRegisterCorrPage(const std::string& className, ZQCorrPageMaker maker) {
  if (maker)
    Makers()[className] = std::move(maker);
  else
    Makers().erase(className);
}

namespace {

// The stand-in for a page class name the table does not know (a settings
// key or page definition of another program version): the placeholder's empty
// page, which quietly has no correlations instead of asserting when the
// pane hands it a selection.
class CZQPgUnknown : public CZQPgNoCorrs {
public:
  using CZQPgNoCorrs::CZQPgNoCorrs;
  bool ShowCorrs(const std::vector<uint32_t>&, const SZQJobVersionKey&, bool) override { return false; }
  void FillOptRow(int, uint32_t) override {}
  void FillIptRow(int, uint32_t) override {}
  std::string GetCountSQL(int16_t, int16_t, uint32_t) override { return "=0"; }
  std::string GetListSQL(int16_t, int16_t, uint32_t) override { return std::string(); }
  void RefreshList() override {}
  // An add that reaches this page changes nothing, and false tells the caller so; DeleteCorrs
  // answers alike.
  bool AddCorr(const std::vector<uint32_t>&, uint32_t, bool) override { return false; }
  bool NamesItem(uint32_t) override { return false; }
  bool DeleteCorrs(const std::vector<uint32_t>&) override { return false; }
  // The page lists no items, so it has none to keep out of the candidates.
  std::string GetExcludeList() override { return std::string(); }
};

}  // namespace

namespace {

std::unique_ptr<CZQPgBase> MakePage(CZQPgParent* host, const SZQPageDef& def) {
  // className must not be null, since the lookup builds a std::string from it.
  const auto it = Makers().find(def.className);
  if (it != Makers().end()) {
    // A registered maker that returns null does not end the search: the program's own class of
    // that name is tried next.
    if (std::unique_ptr<CZQPgBase> page = it->second(host, def)) return page;
  }
  // The null tests skip the closing row, from which no std::string may be built. The conversion
  // makes this a comparison of text; == on the two char pointers would compare addresses.
  for (const SPageRow& row : kPages)
    if (row.className && row.make && std::string(row.className) == def.className)
      if (std::unique_ptr<CZQPgBase> page = row.make(host, def)) return page;
  return std::make_unique<CZQPgUnknown>(host);
}

}  // namespace

// Every path through MakePage ends in a page or an exception, provided the search falls through on
// null, so the result is used without a test.
std::unique_ptr<CZQPgBase> ZQMakeCorrPage(CZQPgParent* host, const SZQPageDef& def) {
  std::unique_ptr<CZQPgBase> page = MakePage(host, def);
  // A page knows its cell: its gate fills a twin of it.
  page->SetDef(def);
  return page;
}
