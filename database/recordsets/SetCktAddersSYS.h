// The circuit adders with their adder and device types: the join of
// [CktAdders], [SYSDevTypes] and [SYSIOAdderTypes]. The circuits of a
// hardwired loop have positions 0, 1, 2 ... in the order of their adders: an
// adder's circuits follow those of the adders before it. A circuit's device
// address is its position counted from the lowest address of the adder
// circuit types ([SYSDevTypes].[MinAddress], read on the loop's adder 0); the
// panel tables, the reference rows and the stored jobs all count that way, so
// every address of a hardwired circuit is turned into a position, and back,
// here and nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetCktAddersSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetCktAddersSYS)
public:
  explicit CSetCktAddersSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[CktAdders],[SYSDevTypes],[SYSIOAdderTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "CktAdders"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  static constexpr uint16_t NOT_FOUND = 0xFFFF;
  // The adder that holds a circuit position of a loop: adder number in the
  // high byte, the position within the adder in the low byte; NOT_FOUND
  // (and an internal error) beyond the last adder.
  uint16_t GetAdderOfCkt(uint8_t loopNo, uint16_t position);
  // The same on the loop the set is open on.
  uint16_t GetAdderOfCktInLoop(uint16_t position);
  // The position of an adder's first circuit on its loop (the circuits of the
  // adders before it); leaves the set on the adder. NOT_FOUND (and an
  // internal error) when the adder is missing.
  uint16_t GetFirstCktOfAdder(uint8_t loopNo, uint8_t adderNo);
  // The same in device addresses: the adder that holds the circuit at a
  // device address (NOT_FOUND outside the adders), and the device address of
  // an adder's first circuit (left on the adder).
  uint16_t GetAdderOfAddress(uint8_t loopNo, int devAddr);
  uint16_t GetAdderOfAddressInLoop(int devAddr);
  // The adder address of the circuit at a device address as the lists show
  // it, "adder.circuit"; `missing` outside the adders.
  std::string GetAdderAddress(uint8_t loopNo, int devAddr, const std::string& missing);
  int GetFirstAddressOfAdder(uint8_t loopNo, uint8_t adderNo);
  // The number of circuits of the current adder: its type's count, halved for
  // an input adder (type 1) when the version's inputs are class A.
  int GetCktCount();

  // The class-A rule of the input adders, defined here alone: an input adder
  // (type 1) of a version whose inputs are class A ([Options].[ClassAIpts])
  // holds half the circuits of its type. The add, the address lookups, the
  // delete, the paste and the exports all count by it, and the circuits of
  // a version are laid out by it; so the column may not change while the
  // version holds an input adder (CheckClassAChange), whatever the form
  // calls the column.
  static int CktCountOf(int adderType, int typeCount, bool classAInputs);
  // The class-A state of a version's inputs; false without an options row.
  static bool HasClassAInputs(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);
  // Refuses a change of that state while the version holds an input adder:
  // CZQError `refusal` with the loop and adder number of the first one. The
  // refusal names the option as the form that changed it calls it.
  static constexpr int kClassAInputsRefusal = 324;    // "Cannot change between Class A and B. ..."
  static constexpr int kDisableAutoTestRefusal = 356;  // "Cannot change \"Disable Auto Test\". ..."
  static void CheckClassAChange(int16_t jobID, int16_t versionNo, int refusal, CZQDatabase* pDatabase = nullptr);

private:
  // Whether the set's job version has class-A inputs ([Options].[ClassAIpts]).
  bool IsClassAVersion();
  // The device address of position 0 on a loop, read on its adder 0 (the set
  // standing on it): the lowest address of the type of that adder's circuits.
  int GetAddressBase();
  // The adder at a position; a negative position gives NOT_FOUND.
  uint16_t AdderAt(uint8_t loopNo, int position);
  int m_nClassA = -1;  // -1: not read yet
  int16_t m_nClassAJobID = 0;      // the version m_nClassA was read for
  int16_t m_nClassAVersionNo = 0;
  int16_t m_nBaseDevType = -1;  // the device type m_nBase was read for
  int m_nBase = 0;

public:

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_LoopNo = 0;
  uint8_t m_AdderNo = 0;
  uint8_t m_CktAddersAdderType = 0;
  std::string m_SYSDevTypesTag;
  int16_t m_DevType = 0;
  bool m_Output = false;
  uint8_t m_LoopType = 0;
  std::string m_SYSIOAdderTypesTag;
  uint8_t m_SYSIOAdderTypesAdderType = 0;
  int16_t m_CktType = 0;
  uint8_t m_CktCount = 0;
};
