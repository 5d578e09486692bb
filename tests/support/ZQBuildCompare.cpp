/*
 * Matches the structures of two builds through a map keyed by class, CPU, loop and rank, then
 * compares each pair down to its bytes. ZQBuildForCompare fills a job data object first; the
 * comparison and the capacity check then only read it. Differences are gathered as text lines, so
 * one run shows them all instead of stopping at the first.
 */
#include "tests/support/ZQBuildCompare.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <set>

#include "core/ZQAppServices.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCULoopInfo.h"

namespace {

// The builds' warnings are not what is compared.
class CZQContinuePrompt : public IZQWarningsPrompt {
public:
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

std::string Where(const CZQStruct& s) {
  // The value that stands for no CPU or no loop is shown as "-".
  const auto number = [](int n, int none) { return n == none ? std::string("-") : std::to_string(n); };
  return s.GetName() + " (" + s.GetRuntimeClass()->m_pszClassName + ", CPU " +
         number(s.GetCPUNo(), CZQStruct::NO_CPU) + ", loop " + number(s.GetLoopNo(), CZQStruct::NO_LOOP) + ")";
}

std::string Hex(const uint8_t* p, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += ZQFormat(i ? " %02X" : "%02X", p[i]);
  return text;
}

// The bytes of the configuration information that differ by design.
std::set<int> IgnoredBytes(const CZQStruct& s, const ZQBuildCompareOptions& options) {
  std::set<int> bytes;
  const auto* info = dynamic_cast<const CZQSCUConfigInfo*>(&s);
  if (!info) return bytes;
  const CZQSCUConfigInfo::Layout& l = CZQSCUConfigInfo::GetLayoutOffsets(info->GetLayout());
  const auto add = [&](int offset, int n) {
    // A negative offset adds nothing, so a field marked that way in the layout leaves no byte
    // ignored.
    for (int i = 0; offset >= 0 && i < n; ++i) bytes.insert(offset + i);
  };
  add(2, 2);  // the version number
  add(l.timeStamp, 4);
  add(l.timeStamp2, 4);
  if (options.ignoreVersionGUID) add(l.versionGUID, 16);
  return bytes;
}

// Adds the differences of one matched pair to `diffs`. Unequal validity or entry size ends the
// comparison with that single line, since the entries could not be lined up. An unequal entry
// count does not: with 43 and 35 entries the counts are reported and entries 0 to 34 are still
// compared.
void CompareOne(const CZQStruct& a, const CZQStruct& b, const ZQBuildCompareOptions& options,
                std::vector<std::string>& diffs) {
  const std::string where = Where(a);
  if (a.IsValid() != b.IsValid()) {
    diffs.push_back(where + " valid: " + std::to_string(a.IsValid()) + " -> " + std::to_string(b.IsValid()));
    return;
  }
  const int size = a.GetEntrySize();
  if (size != b.GetEntrySize()) {
    diffs.push_back(where + " entry size: " + std::to_string(size) + " -> " + std::to_string(b.GetEntrySize()));
    return;
  }
  if (a.GetEntryCount() != b.GetEntryCount())
    diffs.push_back(where + " entries: " + std::to_string(a.GetEntryCount()) + " -> " +
                    std::to_string(b.GetEntryCount()));
  const uint8_t* pa = a.GetImage();
  const uint8_t* pb = b.GetImage();
  if (!pa || !pb || size <= 0) return;
  const std::set<int> ignored = IgnoredBytes(a, options);
  const int entries = std::min(a.GetEntryCount(), b.GetEntryCount());
  for (int e = 0; e < entries; ++e) {
    bool differs = false;
    for (int i = 0; i < size && !differs; ++i) {
      // Counted from the start of the image, as the ignored offsets are: with entries of 4 bytes,
      // byte 1 of entry 2 is at 9. The loop ends at the first byte that counts, and the entry is
      // then printed whole, once.
      const int at = e * size + i;
      differs = pa[at] != pb[at] && !ignored.count(at);
    }
    if (differs)
      diffs.push_back(where + " entry " + std::to_string(e) + ": " + Hex(pa + e * size, size) + " -> " +
                      Hex(pb + e * size, size));
  }
}

// The structures of a set by class, CPU and loop, and the rank among equals.
using Key = std::tuple<std::string, int, int, int>;
// The map holds plain pointers into `data`, which must outlive it and not be rebuilt meanwhile.
// The three structures fetched by their own getters are put before the list; null ones are
// skipped.
std::map<Key, const CZQStruct*> Keyed(const CZQJobData& data) {
  std::vector<const CZQStruct*> all{data.GetCPUTypes(), data.GetLoopInfo(), data.GetHardware()};
  all.insert(all.end(), data.GetStructList().begin(), data.GetStructList().end());
  std::map<Key, const CZQStruct*> keyed;
  std::map<std::tuple<std::string, int, int>, int> rank;
  for (const CZQStruct* s : all) {
    if (!s) continue;
    const std::string name = s->GetRuntimeClass()->m_pszClassName;
    // A new key starts at 0, so two structures of one class on the same CPU and loop get ranks 0
    // and 1 in the order they are met. Without the rank the second would replace the first in the
    // map.
    const int n = rank[{name, s->GetCPUNo(), s->GetLoopNo()}]++;
    keyed[{name, s->GetCPUNo(), s->GetLoopNo(), n}] = s;
  }
  return keyed;
}

}  // namespace

std::vector<std::string> ZQCompareBuilds(const CZQJobData& a, const CZQJobData& b,
                                         const ZQBuildCompareOptions& options) {
  std::vector<std::string> diffs;
  // The sorted keys fix the order of the report. As ranks follow list order, one structure missing
  // among equals shifts the later ones: they are compared with their neighbours, and the last rank
  // is the one reported as missing.
  const auto ka = Keyed(a);
  const auto kb = Keyed(b);
  for (const auto& [key, s] : ka) {
    const auto other = kb.find(key);
    if (other == kb.end())
      diffs.push_back(Where(*s) + " only in the first build");
    else
      CompareOne(*s, *other->second, options, diffs);
  }
  for (const auto& [key, s] : kb)
    if (!ka.count(key)) diffs.push_back(Where(*s) + " only in the second build");
  return diffs;
}

// A table filled exactly to its maximum passes, and structures not marked valid are left out.
std::vector<std::string> ZQEntriesBeyondCapacity(const CZQJobData& data) {
  std::vector<std::string> beyond;
  for (const auto& [key, s] : Keyed(data))
    if (s->IsValid() && s->GetEntryCount() > s->GetMaxEntries())
      beyond.push_back(Where(*s) + ": " + std::to_string(s->GetEntryCount()) + " entries, the table takes " +
                       std::to_string(s->GetMaxEntries()));
  return beyond;
}

void ZQBuildForCompare(CZQJobData& data, int16_t jobID, int16_t versionNo, uint32_t firmware) {
  CZQContinuePrompt prompt;
  data.SetWarningsPrompt(&prompt);
  data.BuildStructs(jobID, versionNo, firmware, CZQJobData::GetSystemType(jobID, versionNo), ZQ_WARN_VALIDATE, true);
  // The prompt lives on this function's stack while `data` goes on, so the pointer is cleared
  // before returning.
  data.SetWarningsPrompt(nullptr);
}

std::string ZQJoinedDiffs(const std::vector<std::string>& diffs) {
  std::string all;
  for (size_t i = 0; i < diffs.size() && i < 40; ++i) all += diffs[i] + "\n";
  // With 45 differences, 40 are printed and the last line reads "... 5 more".
  if (diffs.size() > 40) all += "... " + std::to_string(diffs.size() - 40) + " more\n";
  return all;
}
