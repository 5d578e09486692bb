// The circuit (I/O) adders of the loops of a job version ([CktAdders]),
// numbered 0, 1, 2 ... per loop. Loop 0 holds at most 9 adders, every other
// loop 8; adder 0 of loop 0 carries the four base signal circuits.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetCktAdders : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetCktAdders)
public:
  explicit CSetCktAdders(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[CktAdders]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds an adder of the type to the loop the set is open on, with the next
  // adder number of the loop; CZQError ZQERR_MAX_IO_ADDERS beyond 9 adders on loop 0 and 8
  // on every other loop.
  uint8_t AddAdder(uint8_t adderType);
  // Adds an adder of type 1 (inputs), 2 or 3 (outputs) with its circuits at
  // the adder's device addresses; the circuit count of type 1 is halved for
  // class-A inputs. Returns the adder number.
  uint8_t AddAdderCkt(uint8_t adderType, bool classAInputs);
  // Deletes an adder with the circuits at its addresses, moves the circuits
  // of the later adders down to close the gap and numbers the later adders
  // one lower. Adder 0 of loop 0 cannot be deleted (CZQError ZQERR_BASE_SIGNAL_CIRCUITS).
  static void DeleteAdder(int16_t jobID, int16_t versionNo, uint8_t loopNo, uint8_t adderNo,
                          CZQDatabase* pDatabase = nullptr);
  // Before a version becomes a large system (product type 0, system type 1):
  // when adders lie on loop 0 (other than the base adder) or loop 1, asks
  // whether to go on; any answer but Yes throws CZQError ZQERR_ABORTED.
  static bool ConfirmLargeSystem(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                 CZQDatabase* pDatabase = nullptr);
  // The adders of every loop of the version are numbered 0, 1, 2 ... without
  // gaps, whatever the loop's type and the job's product: the device
  // addresses of a loop's circuits are counted over its adders in that
  // order, so an adder after a gap has no addresses. CZQError
  // ZQERR_NOT_SEQUENTIAL naming the version and the first loop that breaks
  // the rule. The versions that imports and Get Job write are checked by it,
  // and every add of an adder checks its loop.
  static void CheckAdderNumbers(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);
  // The same for one loop.
  static void CheckLoopAdderNumbers(int16_t jobID, int16_t versionNo, uint8_t loopNo, CZQDatabase* pDatabase = nullptr);


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_LoopNo = 0;
  uint8_t m_AdderNo = 0;
  uint8_t m_AdderType = 0;
};
