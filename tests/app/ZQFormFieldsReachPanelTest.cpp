// What a form lets the user enter reaches the panel: for each product with a
// structure set (the sample jobs 1 and 2 of product types 5 and 6), every
// field of the job details form, the holidays dialog and the dialer form is
// changed as the user changes it, the version is built again, and the panel
// table the field travels in differs. Fields that are kept only in the job
// database are listed with their reason; a field the product's form keeps
// disabled is not the user's to change and is left out for that product.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQWarningsList.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQStruct.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwDialer.h"

namespace {

// The images of every table a build of the version sends, by name (a name
// that occurs more than once, as the tables of several CPUs do, is counted).
using Images = std::map<std::string, std::vector<uint8_t>>;

Images Build(int16_t job, int16_t version) {
  CZQConsoleWarningsPrompt console(stderr);
  CZQJobData data;
  data.SetWarningsPrompt(&console);
  const int product = CZQJobData::GetProductType(job);
  EXPECT_TRUE(data.BuildStructs(job, version, static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product)),
                                CZQJobData::GetSystemType(job, version), ZQ_WARN_VALIDATE, true));
  Images images;
  std::map<std::string, int> seen;
  for (const CZQStruct* s : data.GetStructList()) {
    const std::string name = s->GetName() + "#" + std::to_string(seen[s->GetName()]++);
    const uint8_t* p = s->GetImage();
    images[name].assign(p, p + static_cast<size_t>(s->GetEntryCount()) * s->GetEntrySize());
    images[name].push_back(s->IsValid() ? 1 : 0);
  }
  return images;
}

// The names of the tables whose images differ, "#n" left out.
std::set<std::string> Changed(const Images& before, const Images& after) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : after) {
    const auto it = before.find(name);
    if (it == before.end() || it->second != bytes) names.insert(name.substr(0, name.find('#')));
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) names.insert(name.substr(0, name.find('#')));
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// A form of the open version as the node table makes it.
template <class View>
std::unique_ptr<View> MakeForm(CZQNodeBase& node) {
  std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
  view->CreateOffScreen(&node);
  auto* form = dynamic_cast<View*>(view.release());
  EXPECT_NE(form, nullptr);
  return std::unique_ptr<View>(form);
}

// What became of the user's change.
enum class EChange { Stored, Refused, Disabled };

// One field: what the user does to it on its form, and the table it
// travels in (empty: it stays in the job database, for `reason`).
struct Field {
  const char* name;
  std::function<EChange(CZQFormTestEnv& env)> change;
  const char* table;
  const char* reason;
};

EChange Left(CZQVwSettingsForm& form, int id) {
  return form.EditDone(static_cast<unsigned>(id)) ? EChange::Stored : EChange::Refused;
}

// Toggles a check box of a form and leaves it.
template <class Node, class View>
std::function<EChange(CZQFormTestEnv&)> Toggle(int id) {
  return [id](CZQFormTestEnv&) {
    Node node(false);
    auto form = MakeForm<View>(node);
    if (!form->IsControlEnabled(id)) return EChange::Disabled;
    form->SetCheck(id, !form->GetCheck(id));
    return Left(*form, id);
  };
}

// Chooses another entry of a list of a form (the next one, or the first).
template <class Node, class View>
std::function<EChange(CZQFormTestEnv&)> NextEntry(int id) {
  return [id](CZQFormTestEnv&) {
    Node node(false);
    auto form = MakeForm<View>(node);
    if (!form->IsControlEnabled(id)) return EChange::Disabled;
    const int count = static_cast<int>(form->GetListEntries(id).size());
    if (count < 2) return EChange::Refused;
    form->SelectIndex(id, (form->GetSelectedIndex(id) + 1) % count);
    return Left(*form, id);
  };
}

// Types a text into an edit of a form and leaves it.
template <class Node, class View>
std::function<EChange(CZQFormTestEnv&)> Type(int id, const char* text) {
  return [id, text](CZQFormTestEnv&) {
    Node node(false);
    auto form = MakeForm<View>(node);
    if (!form->IsControlEnabled(id)) return EChange::Disabled;
    form->SetControlText(id, text);
    return Left(*form, id);
  };
}

using J = CZQVw640JobDetails;
using D = CZQVwDialer;
template <int id> auto JToggle() { return Toggle<CZQNode640JobDetails, J>(id); }
template <int id> auto JNext() { return NextEntry<CZQNode640JobDetails, J>(id); }
template <int id> auto JType(const char* text) { return Type<CZQNode640JobDetails, J>(id, text); }
template <int id> auto DToggle() { return Toggle<CZQNodeDialer, D>(id); }
template <int id> auto DNext() { return NextEntry<CZQNodeDialer, D>(id); }
template <int id> auto DType(const char* text) { return Type<CZQNodeDialer, D>(id, text); }

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      // the job details form
      {"comments", Type<CZQNode640JobDetails, J>(J::IDC_COMMENTS, "New comments"), "",
       "the version's description, kept in the job database"},
      {"language", JNext<J::IDC_LANGUAGE>(), "gDSULanguage", ""},
      {"manual signal silence", JToggle<J::IDC_MANSIGSIL>(), "gSCUFeatureFlags", ""},
      {"fire drill", JToggle<J::IDC_FIREDRILL>(), "gSCUFeatureFlags", ""},
      {"waterflow retard", JToggle<J::IDC_WATERFLOW>(), "gSCUFeatureFlags", ""},
      {"auxiliary disconnect", JToggle<J::IDC_AUXDISCONNECT>(), "gSCUFeatureFlags", ""},
      {"alarm transmit silence", JToggle<J::IDC_ALMXMITSIL>(), "gSCUFeatureFlags", ""},
      {"subsequent alarm per zone", JToggle<J::IDC_SUBSEQUENT>(), "gSCUFeatureFlags", ""},
      {"strobes type", JNext<J::IDC_STROBES>(), "gIOUStrobesType", ""},
      {"common supervisory relay", JToggle<J::IDC_COMSUPVRELAY>(), "gSCUFeatureFlags", ""},
      {"signal isolator", JToggle<J::IDC_SIGNALISO>(), "gSCUFeatureFlags", ""},
      {"two stage", JToggle<J::IDC_TWOSTAGE>(), "gSCUFeatureFlags", ""},
      {"second stage alarm relay", JToggle<J::IDC_GARELAY>(), "gSCUFeatureFlags", ""},
      {"positive alarm sequence", JToggle<J::IDC_PAS>(), "gSCUFeatureFlags", ""},
      {"evacuation code", JNext<J::IDC_EVACCODE>(), "gFCUGaRate", ""},
      {"building alert", JToggle<J::IDC_MONALERT>(), "gSCUFeatureFlags", ""},
      {"polled device flashes", JToggle<J::IDC_LCUDEVFLASH>(), "gSCUFeatureFlags", ""},
      {"class A loops", JToggle<J::IDC_CLASSALOOP>(), "gSCUFeatureFlags", ""},
      {"disable auto test", JToggle<J::IDC_DISABLEAUTOTEST>(), "gSCUFeatureFlags", ""},
      {"AR/buzzer silence", JToggle<J::IDC_ARBUZZSILENCE>(), "gSCUFeatureFlags", ""},
      {"agency", JNext<J::IDC_AGENCY>(), "gALUAgencyInfo", ""},
      {"signal silence inhibit", JNext<J::IDC_INHIBIT>(), "gTMUCfgTimerInfo", ""},
      {"auto signal silence", JNext<J::IDC_AUTOSIGSIL>(), "gTMUCfgTimerInfo", ""},
      {"general alarm", JNext<J::IDC_GENERALALARM>(), "gTMUCfgTimerInfo", ""},
      {"power fail delay", JNext<J::IDC_POWERFAIL>(), "gTMUCfgTimerInfo", ""},
      {"new alarm", JNext<J::IDC_NEWALARM>(), "gTMUCfgTimerInfo", ""},
      {"auto resound", Type<CZQNode640JobDetails, J>(J::IDC_RESOUND, "11"), "gTMUCfgTimerInfo", ""},
      {"daylight saving", JToggle<J::IDC_DAYLIGHT>(), "gTMUDaylightSave", ""},
      {"clock compensation", Type<CZQNode640JobDetails, J>(J::IDC_CLOCK, "7"), "gTMUClkAdjust", ""},
      {"auto after hours", JToggle<J::IDC_AUTOAFTHRS>(), "gSCUFeatureFlags", ""},
      {"day start", Type<CZQNode640JobDetails, J>(J::IDC_DAY_STARTHH, "05"), "gTMU640IntvlRanges", ""},
      {"day end", Type<CZQNode640JobDetails, J>(J::IDC_DAY_ENDHH, "20"), "gTMU640IntvlRanges", ""},
      {"weekend start", Type<CZQNode640JobDetails, J>(J::IDC_WEEKEND_STARTHH, "13"), "gTMU640IntvlRanges", ""},
      {"weekend end", Type<CZQNode640JobDetails, J>(J::IDC_WEEKEND_ENDHH, "04"), "gTMU640IntvlRanges", ""},
      {"port protocol", JNext<J::IDC_PORTPROTOCOL>(), "gHWUPortInfo", ""},
      {"port baud rate", JNext<J::IDC_PORTBAUD>(), "gHWUPortInfo", ""},
      // the holidays dialog
      {"holiday",
       [](CZQFormTestEnv& env) {
         CZQHolidaysPresenter p(env.doc.open.jobID, env.doc.open.versionNo, [] { return true; });
         p.day = "24";
         p.month = "12";
         p.year = "9999";
         p.duration = "3";
         return p.Add() ? EChange::Stored : EChange::Refused;
       },
       "gTMUIntvlDefs", ""},
      // the dialer form
      {"account 1", DType<D::IDC_ACCOUNT1>("1A2B"), "gDCUAccnt", ""},
      {"telephone 1", DType<D::IDC_PHONE1>("5551234"), "gDCUAccnt", ""},
      {"report format 1", DNext<D::IDC_FORMAT1>(), "gDCUAccnt", ""},
      {"account 2", DType<D::IDC_ACCOUNT2>("3C4D"), "gDCUAccnt", ""},
      {"telephone 2", DType<D::IDC_PHONE2>("5554321"), "gDCUAccnt", ""},
      {"report format 2", DNext<D::IDC_FORMAT2>(), "gDCUAccnt", ""},
      {"tone 1", DToggle<D::IDC_TONE1>(), "gDCUTelcoSetting", ""},
      {"wait for tone 1", DToggle<D::IDC_WAIT1>(), "gDCUTelcoSetting", ""},
      {"tone 2", DToggle<D::IDC_TONE2>(), "gDCUTelcoSetting", ""},
      {"wait for tone 2", DToggle<D::IDC_WAIT2>(), "gDCUTelcoSetting", ""},
      {"alarm account", DNext<D::IDC_ALARM>(), "gDCUPanelOper", ""},
      {"supervisory account", DNext<D::IDC_SUPERVISORY>(), "gDCUPanelOper", ""},
      {"trouble account", DNext<D::IDC_TROUBLE>(), "gDCUPanelOper", ""},
      {"AC loss delay", DType<D::IDC_ACLOSS>("9"), "gDCUTimeOper", ""},
      {"cellular test", DToggle<D::IDC_CELLTEST>(), "gDCUTimeOper", ""},
      {"test day", DType<D::IDC_TESTDAY>("12"), "gDCUTimeOper", ""},
      {"auto test time", DType<D::IDC_AUTOTEST>("04:15 PM"), "gDCUTimeOper", ""},
      {"retries", DType<D::IDC_RETRIES>("7"), "gDCUTelcoSetting", ""},
      {"rings", DType<D::IDC_RINGS>("4"), "gDCURingDetNum", ""},
      {"mode", DNext<D::IDC_MODE>(), "gDCUPanelOper", ""},
      {"enable", DToggle<D::IDC_ENABLE>(), "gDCUPanelOper", ""},
      {"auxiliary disconnect report", DToggle<D::IDC_AUXDISC>(), "gDCUPanelOper", ""},
  };
  return fields;
}

TEST(FormFieldsReachPanel, EveryFieldOfEveryFormOfEachProduct) {
  for (const int16_t job : {1, 2}) {
    for (const Field& f : Fields()) {
      SCOPED_TRACE(std::string("job ") + std::to_string(job) + ": " + f.name);
      CZQFormTestEnv env;
      env.doc.Open(job, 1);
      const Images before = Build(job, 1);
      const EChange done = f.change(env);
      // A field the product's form offers but keeps disabled is not the user's to change.
      if (done == EChange::Disabled) continue;
      ASSERT_EQ(done, EChange::Stored) << "the form refused the change";
      const std::set<std::string> changed = Changed(before, Build(job, 1));
      if (*f.table) {
        EXPECT_TRUE(changed.count(f.table)) << "sent: " << Joined(changed);
      } else {
        EXPECT_TRUE(changed.empty()) << f.reason << ", yet sent: " << Joined(changed);
      }
    }
  }
}

}  // namespace
