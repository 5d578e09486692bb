/*
 * Offers the adder types listed for the document's product and adds the selected one to the loop
 * of the owner's node. The constructor fills the list and the selection; Add then works on the
 * database inside one transaction, collecting the numbers of the circuits that belong to the new
 * adder. The owner receives those circuits only after the commit, so a CZQError on the way leaves
 * its items untouched.
 */
#include "app/jobdoc/ZQAddConvCkt.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetSYSIOAdderTypesProd.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/dao/DaoTransaction.h"
#include "views/ZQVwDevLoop.h"

namespace {
constexpr int kSignalAdder = 2;
}

CZQAddConvCkt::CZQAddConvCkt(CZQVwDevLoop& owner) : m_owner(owner) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  const int product = doc ? doc->GetProductType() : 255;
  // Must be settled before the types are read, because the circuit counts in their texts depend on
  // it.
  if (open.IsValid()) m_bClassAInputs = CSetCktAddersSYS::HasClassAInputs(open.jobID, open.versionNo);
  CSetSYSIOAdderTypesProd types;
  types.m_strFilter = ZQFormat("SYSProdIOAdderTypes.ProductType = %d  ", product);
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext()) {
      const int type = types.m_SYSIOAdderTypesAdderType;
      if (type == 0) continue;
      const int count = CSetCktAddersSYS::CktCountOf(type, types.m_CktCount, m_bClassAInputs);
      m_types.push_back({ZQFormat("%s - %d Ckts", types.m_Tag.c_str(), count), type});
    }
  // The first type is preselected; -1 stands for an empty list.
  m_nSelection = m_types.empty() ? -1 : 0;
}

bool CZQAddConvCkt::Add() {
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(m_owner.GetNode());
  // CanAdd is asked first, as m_nSelection serves as an index into m_types below.
  if (!CanAdd() || !doc || !node || !doc->CheckEditable()) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const uint8_t loopNo = node->GetLoopNo();
  const uint8_t adderType = static_cast<uint8_t>(m_types[static_cast<size_t>(m_nSelection)].data);
  std::vector<int> circuits;
  bool output = false;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    node->CheckStands();
    CSetCktAdders adders;
    adders.OpenLoop(open.jobID, open.versionNo, loopNo);
    const uint8_t adderNo = adders.AddAdderCkt(adderType, m_bClassAInputs);
    CSetCktAddersSYS sys;
    sys.OpenLoop(open.jobID, open.versionNo, loopNo, "AdderNo");
    // The number returned for the new adder leads to its first address, from which its circuits
    // are found.
    const int first = sys.GetFirstAddressOfAdder(loopNo, adderNo);
    const int count = sys.GetCktCount();
    CSetSYSDevTypes devType;
    // A circuit type that is not found counts as input.
    output = devType.FindFirstInt("DevType", sys.m_CktType) && devType.m_Output;
    // The upper bound is exclusive: first 33 with count 8 covers addresses 33 to 40.
    const std::string range = ZQFormat("DevAddr >= %i AND DevAddr < %i", first, first + count);
    if (output) {
      CSetOutputCircuits set;
      if (set.OpenLoop(open.jobID, open.versionNo, loopNo, "CktNo", range))
        for (; !set.IsEOF(); set.MoveNext()) circuits.push_back(set.m_CktNo);
    } else {
      CSetInputCircuits set;
      if (set.OpenLoop(open.jobID, open.versionNo, loopNo, "CktNo", range))
        for (; !set.IsEOF(); set.MoveNext()) circuits.push_back(set.m_CktNo);
    }
    if (adderType == kSignalAdder) {
      CSetStatusCorrs status;
      status.OpenVersion(open.jobID, open.versionNo);
      for (int ckt : circuits)
        for (uint8_t s : {uint8_t{8}, uint8_t{10}}) status.AddCorrelation(s, static_cast<int16_t>(ckt));
    }
    trans.Commit();
  } catch (const CZQError& e) {
    // An abort ends quietly with false; other errors are reported first.
    if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
    return false;
  }
  m_owner.AddCircuitItems(circuits, output);
  return true;
}
