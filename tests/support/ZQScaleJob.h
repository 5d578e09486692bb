// A job grown to the product's limits, or to a part of them, with the
// program's own code: in a job database, job 2 (a "ZQ-5190-KR", product
// type 6) gets two more KR loops (the most a job of the product takes), and
// devices are put on its three KR loops with the Add Devices dialog's model
// (multi-input modules of twelve input points, photo/heat detectors of two,
// eight-relay modules of eight output points and dual relay modules of two)
// until the version holds the wanted number of input and output circuits: at
// the limit 954 inputs and 958 outputs (30 correlation blocks of 32 outputs).
// Every circuit gets a tag of two lines and every input drives three outputs.
//
//   CZQDatabase db;  db.Open(copyOfTheSampleDb);  theApp.SetDatabase(&db);
//   ZQGrowScaleJob(db, kZQScaleLimit);
// or, on a closed copy: ZQGrowScaleJobFile(copyOfTheSampleDb, kZQScaleLimit);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQTreeSink.h"

class CZQDatabase;
class CZQNodeBase;
class CZQNodeLoop;
class CZQTreeModel;
class CZQVwBase;

// The size of a grown job: its name and its numbers of circuits.
struct SZQJobScale {
  const char* name;
  int inputs;
  int outputs;
};
inline constexpr SZQJobScale kZQScaleLimit{"limit", 954, 958};
inline constexpr SZQJobScale kZQScaleQuarter{"quarter", 954 / 4, 958 / 4};

// The job version that is grown.
inline constexpr int16_t kZQScaleJobID = 2;
inline constexpr int16_t kZQScaleVersionNo = 1;

// Grows the job version in `db`, the application's database at the time,
// to `scale`. The questions on the way are answered (the job made
// writeable, Yes at an address gap); any other message, or a job that does
// not come out at the scale, throws std::runtime_error.
void ZQGrowScaleJob(CZQDatabase& db, const SZQJobScale& scale);
// The same on the job database file at `path`, opened as the application's
// database for the while and closed again.
void ZQGrowScaleJobFile(const std::string& path, const SZQJobScale& scale);

// Every node of the tree below `parent`, depth first in tree order.
std::vector<CZQNodeBase*> ZQTreeNodes(const CZQTreeModel& tree, IZQTreeSink::Item parent = nullptr);
// The KR loops of the tree.
std::vector<CZQNodeLoop*> ZQScaleKrLoops(const CZQTreeModel& tree);
// The view of a node made off screen and filled as for printing (nullptr:
// the node has none).
std::unique_ptr<CZQVwBase> ZQFilledPrintView(CZQNodeBase& node);
