// The input circuits of a job version ([InputCircuits]): detectors, modules
// and the inputs of circuit adders, numbered 0, 1, 2 ... without gaps.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetInputCircuits : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetInputCircuits)
public:
  explicit CSetInputCircuits(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[InputCircuits]"; }

  // The device type of the switch inputs the display switches make: they take
  // address 0 of loop 0 and are no device on the loop.
  static constexpr int kSwitchInputType = 1024;
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds an input circuit to the set's job version with the next circuit
  // number and returns it. The address must fit the loop's address layout
  // and the product's input-circuit limit (CZQError ZQERR_MAX_CIRCUITS). Sensitivities of
  // 255 become the device type's default (under the parameter set of the
  // set's version), and advanced-property indexes of -1 of a detector with
  // properties are found or added.
  int16_t AddCircuit(uint8_t loopNo, int16_t devAddr, int16_t devType, uint8_t processType, int16_t remoteSw,
                     uint8_t devOptions, int16_t primDevAddr, bool silenceable, bool secondStage, bool enableRqd,
                     uint8_t daySens, uint8_t nightSens, int16_t code, uint8_t codeCycles, const char* tag,
                     bool posAlmSeq, bool classA, int16_t advDayParamIdx, int16_t advNightParamIdx, bool ledOff);
  // Deletes an input circuit and numbers the later circuits (and every row
  // that names them) one lower; what names the deleted circuit goes with it,
  // and so do advanced properties no other circuit uses.
  static void DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase = nullptr);
  // The same for the circuit of the current row.
  void DeleteThisCircuit();
  // CZQError ZQERR_MAX_CIRCUITS when the version's highest circuit number reaches the
  // input-circuit limit of the product and system type.
  static bool CheckMaxCircuits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                               CZQDatabase* pDatabase = nullptr);
  // Writes the tag of a circuit (0xFFFF: the current row).
  void AddTag(const std::string& tag, uint16_t cktNo = 0xFFFF);
  // The current row's code as text, for example "1-2-3(2)"; empty without a code.
  std::string GetCodeCount() const;
  // Reads a code text ("1-2-3-4(5)": digits, then the cycle count) into the
  // current row's Code and CodeCycles; CZQError ZQERR_CODE_CYCLE_COUNT for a number above 15.
  void SetCodeCount(const std::string& text);
  // Whether a device type has sensitivity levels under the parameter type and
  // drift setting of the job open in the application, or of a job version.
  bool HasDevLevels(int devType);
  bool HasDevLevelsInVersion(int devType, int16_t jobID, int16_t versionNo);

  // The code text of a Code and CodeCycles value.
  static std::string FormatCode(int16_t code, uint8_t codeCycles);


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_DevType = 0;
  uint8_t m_ProcessType = 0;
  bool m_Silenceable = false;
  bool m_2ndStage = false;
  uint8_t m_DaySens = 0;
  uint8_t m_NightSens = 0;
  int16_t m_RemoteSw = 0;
  std::string m_Tag;
  int16_t m_Code = 0;
  uint8_t m_CodeCycles = 0;
  bool m_EnableRqd = false;
  bool m_RateOfRise = false;
  bool m_PosAlmSeq = false;
  bool m_ClassA = false;
  int16_t m_AdvDayParamIdx = 0;
  int16_t m_AdvNightParamIdx = 0;
  bool m_LEDOff = false;
  int16_t m_PrimDevAddr = 0;
  uint8_t m_DevOptions = 0;
};
