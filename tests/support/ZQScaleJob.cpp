/*
 * Enlarges the sample job until it has exactly the inputs and outputs of the given scale, going
 * through the document, tree and Add Devices classes of the application. GrowJob first adds the
 * missing loops, then spreads devices over them, then tags the circuits and correlates inputs with
 * outputs, and finally counts the result. The later steps rely on the earlier ones: devices need
 * the refreshed tree, and correlations need all circuits to exist. Failures are thrown as
 * std::runtime_error, and a message box nobody expected also becomes one once the growth is done.
 */
#include "tests/support/ZQScaleJob.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/jobdoc/ZQAddDev.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobDocShell.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/dao/DaoTransaction.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"

namespace {

constexpr int kKrLoopType = 8;
constexpr int kLoops = 3;               // with the base I/O (loop 0), the most a job takes
constexpr int16_t kMultiInput = 2315;  // one input and eleven further points
constexpr int16_t kDetector = 2305;    // one input and its second point
constexpr int16_t kEightRelay = 2316;  // one output and seven further points
constexpr int16_t kDualRelay = 2307;   // one output and its second point
constexpr int16_t kInputModule = 2306;
constexpr int16_t kRelay = 2308;

// Makes the job writeable and answers Yes at an address gap; any other
// message but Add Devices' count of copies is kept, for the error.
class CGrowPrompt : public IZQPrompt {
public:
  static constexpr int kMakeWriteable = 339;
  static constexpr int kAddressGap = 624;
  // The former prompt is read in the initializer, before this one takes its place, and the
  // destructor puts it back even when the growth throws.
  CGrowPrompt() : m_pOld(theApp.GetPrompt()) { theApp.SetPrompt(this); }
  ~CGrowPrompt() override { theApp.SetPrompt(m_pOld); }
  CGrowPrompt(const CGrowPrompt&) = delete;
  CGrowPrompt& operator=(const CGrowPrompt&) = delete;

  int MessageBox(const std::string& text, unsigned style, int stringId) override {
    if (stringId == kMakeWriteable) return ZQ_IDYES;
    // Only the first unexpected text is kept. The work goes on with the default answer, and
    // ZQGrowScaleJob throws with the text at the end.
    if (stringId != kAddressGap && text.find("copies successfully made") == std::string::npos && unexpected.empty())
      unexpected = text;
    return CZQHeadlessPrompt::DefaultAnswer(style);
  }
  std::string unexpected;

private:
  IZQPrompt* m_pOld;
};

long long Count(CZQDatabase& db, const std::string& table) {
  return db.GetValue("SELECT COUNT(*) FROM [" + table + "] WHERE JobID = ? AND VersionNo = ?",
                     {CDaoVariant(static_cast<int>(kZQScaleJobID)), CDaoVariant(static_cast<int>(kZQScaleVersionNo))})
      .AsInt();
}

// Adds `count` devices of a type to a loop from its first free address, at
// most as many at a time as the dialog offers.
void AddDevices(CZQNodeLoop& loop, int16_t devType, int count) {
  while (count > 0) {
    const int now = std::min(count, CZQAddDev::kMaxNumber);
    // View and dialog are built anew for each batch instead of being kept across an Add that
    // changes the loop.
    std::unique_ptr<CZQVwBase> view = ZQFilledPrintView(loop);
    // A null view also gives a null list here, so a view that could not be made ends in the same
    // error.
    auto* list = dynamic_cast<CZQVwDevLoop*>(view.get());
    if (!list) throw std::runtime_error("no loop list");
    CZQAddDev add(*list);
    int index = -1;
    for (size_t i = 0; i < add.DevTypes().entries.size(); ++i)
      if (add.DevTypes().entries[i].data == static_cast<uint32_t>(devType)) index = static_cast<int>(i);
    if (index < 0) throw std::runtime_error("the loop offers no device type " + std::to_string(devType));
    add.SelectDevType(index);
    if (add.IsOptionsEnabled()) add.SelectOption(0);
    add.SelectAddress(0);
    int added = 0;
    if (!add.Add(now, &added) || added != now)
      throw std::runtime_error(
          ZQFormat("%d of %d devices %d added to loop %d", added, now, devType, loop.GetLoopNo()));
    count -= now;
  }
}

// Forty circuits share a level and odd numbers go east: number 45 of the detectors becomes "Level
// 02 East Wing Detector 0045".
std::string TagOf(const char* kind, int n) {
  // Two lines of the list: more than 20 characters.
  return ZQFormat("Level %02d %s Wing %s %04d", n / 40 + 1, n % 2 ? "East" : "West", kind, n);
}

void TagAndCorrelate(CZQDatabase& db) {
  CDaoTransactionOf<CZQConfigApp> trans(theApp);
  // Ends as the number of inputs. The correlations below use 0 to n - 1 as circuit numbers, which
  // relies on the circuits being numbered from 0 without gaps.
  int n = 0;
  {
    CSetInputCircuits inputs(&db);
    for (inputs.OpenVersion(kZQScaleJobID, kZQScaleVersionNo, "CktNo"); !inputs.IsEOF(); inputs.MoveNext()) {
      inputs.Edit();
      inputs.m_Tag = TagOf("Detector", n++);
      inputs.Update();
    }
  }
  int outputs = 0;
  {
    CSetOutputCircuits set(&db);
    for (set.OpenVersion(kZQScaleJobID, kZQScaleVersionNo, "CktNo"); !set.IsEOF(); set.MoveNext(), ++outputs) {
      set.Edit();
      set.m_Tag = TagOf("Relay", outputs);
      set.Update();
    }
  }
  // Each input drives three outputs; the outputs of the sample's output zone
  // (circuits 0 to 3) stay out of it.
  std::set<std::pair<int, int>> pairs;
  // The pairs already in the job are collected first, so that none is added a second time.
  CSetIOCorrs corrs(&db);
  for (corrs.OpenVersion(kZQScaleJobID, kZQScaleVersionNo); !corrs.IsEOF(); corrs.MoveNext())
    pairs.insert({corrs.m_IptCkt, corrs.m_OptCkt});
  // Must be above zero for the modulo below, so the job needs at least five outputs.
  const int free = outputs - 4;
  for (int input = 0; input < n; ++input)
    for (int k = 0; k < 3; ++k) {
      // With 100 outputs, 96 are free: input 0 takes outputs 4 to 6, and input 33 wraps round to 7
      // to 9.
      const int output = 4 + (input * 3 + k) % free;
      if (pairs.insert({input, output}).second &&
          !corrs.AddCorrelation(static_cast<int16_t>(input), static_cast<int16_t>(output)))
        throw std::runtime_error("correlation refused");
    }
  corrs.Close();
  trans.Commit();
}

// Grows job 2 of the database to the scale.
void GrowJob(CZQDatabase& db, const SZQJobScale& scale) {
  CZQNoJobDocShell shell;
  CZQJobDoc doc(&shell, &db);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(kZQScaleJobID, kZQScaleVersionNo);
  if (!doc.IsJobOpen()) throw std::runtime_error("job 2 does not open");
  {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetLoopConfig loops(&db);
    loops.OpenVersion(kZQScaleJobID, kZQScaleVersionNo);
    // Starts at 1 because the sample is expected to have one KR loop already; two more make three.
    // The count after the refresh throws if that does not hold.
    for (int i = 1; i < kLoops; ++i) loops.AddLoop(kKrLoopType, 0);
    loops.Close();
    trans.Commit();
  }
  // The loops were added through a recordset, so the document is refreshed before the tree is
  // searched for them.
  doc.RefreshAll();
  std::vector<CZQNodeLoop*> loops = ZQScaleKrLoops(*tree.GetModel());
  if (loops.size() != kLoops) throw std::runtime_error("the job has not its KR loops");
  // About half of the circuits come from the modules of many points, the rest
  // from devices of two; a rest of one takes a device of one circuit.
  const int needIn = static_cast<int>(scale.inputs - Count(db, "InputCircuits"));
  const int needOut = static_cast<int>(scale.outputs - Count(db, "OutputCircuits"));
  // A need of 101 inputs gives 4 multi-input modules (48 inputs) and 26 detectors (52), and the
  // odd one left takes an input module. A need of 50 outputs gives 3 eight-relay modules (24) and
  // 13 dual relays (26).
  const std::pair<int16_t, int> kinds[] = {
      {kMultiInput, needIn / 24},
      {kDetector, (needIn - 12 * (needIn / 24)) / 2},
      {kEightRelay, needOut / 16},
      {kDualRelay, (needOut - 8 * (needOut / 16)) / 2}};
  // The first loops take the remainder: 26 devices are split 9, 9 and 8.
  for (const auto& [devType, total] : kinds)
    for (int l = 0; l < kLoops; ++l)
      AddDevices(*loops[static_cast<size_t>(l)], devType, total / kLoops + (l < total % kLoops ? 1 : 0));
  if (needIn % 2) AddDevices(*loops.back(), kInputModule, 1);
  if (needOut % 2) AddDevices(*loops.back(), kRelay, 1);
  TagAndCorrelate(db);
  // The job can only grow, so one that already had more circuits than the scale asks for also ends
  // here.
  if (Count(db, "InputCircuits") != scale.inputs || Count(db, "OutputCircuits") != scale.outputs)
    throw std::runtime_error(ZQFormat("the %s job has %lld inputs and %lld outputs", scale.name,
                                      Count(db, "InputCircuits"), Count(db, "OutputCircuits")));
}

}  // namespace

// Walks depth first, each node before its children. An item without a node is left out, but its
// children are still visited. The pointers are borrowed from the tree and must not be deleted.
std::vector<CZQNodeBase*> ZQTreeNodes(const CZQTreeModel& tree, IZQTreeSink::Item parent) {
  std::vector<CZQNodeBase*> nodes;
  for (IZQTreeSink::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    if (CZQNodeBase* node = tree.GetNode(item)) nodes.push_back(node);
    for (CZQNodeBase* child : ZQTreeNodes(tree, item)) nodes.push_back(child);
  }
  return nodes;
}

std::vector<CZQNodeLoop*> ZQScaleKrLoops(const CZQTreeModel& tree) {
  std::vector<CZQNodeLoop*> loops;
  for (CZQNodeBase* node : ZQTreeNodes(tree))
    if (auto* loop = dynamic_cast<CZQNodeLoop*>(node); loop && loop->GetLoopType() == kKrLoopType) loops.push_back(loop);
  return loops;
}

// Makes the view of a node without a window and passes it to the caller, or returns null when
// there is no view or it cannot be created. List views also need InitView before they can be used;
// other kinds are returned as created.
std::unique_ptr<CZQVwBase> ZQFilledPrintView(CZQNodeBase& node) {
  std::unique_ptr<CZQVwBase> view = ZQMakePrintView(node);
  if (!view || !view->CreateOffScreen(&node)) return nullptr;
  if (auto* list = dynamic_cast<CZQVwBaseList*>(view.get())) list->InitView(nullptr, nullptr);
  return view;
}

void ZQGrowScaleJob(CZQDatabase& db, const SZQJobScale& scale) {
  CGrowPrompt prompt;
  GrowJob(db, scale);
  // Reached only when GrowJob returns; an exception from it goes to the caller without the kept
  // message.
  if (!prompt.unexpected.empty())
    throw std::runtime_error(std::string("message while growing the job: ") + prompt.unexpected);
}

void ZQGrowScaleJobFile(const std::string& path, const SZQJobScale& scale) {
  CZQDatabase db;
  db.Open(path);
  // Declared after the database, so it is destroyed first, while the database object still exists.
  const CZQAppDatabaseScope applicationDb(&db);
  ZQGrowScaleJob(db, scale);
}
