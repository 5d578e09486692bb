// The device simulator's file: the loop circuits of a job version as one
// panel node with one I/O card, in JSON:
//   {"Node": {"NodeNo": 1, "IOCard": [{"Id": 1, "Address": 1, "Type": 6,
//     "Ckts": [{"LoopNo": .., "Type": .., "Address": .., "SubAddress": ..}, ...]}]}}
// Inputs first, then outputs, each by CktNo; "Type" is the simulator's type
// of the circuit's DevType (0 for a type it does not know). Used for a
// ".json" file (file filter "Device Simulator (*.json)|*.json").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CZQDatabase;

class CZQVisitorJSONBuild {
public:
  explicit CZQVisitorJSONBuild(std::string fileName);
  virtual ~CZQVisitorJSONBuild();
  CZQVisitorJSONBuild(const CZQVisitorJSONBuild&) = delete;
  CZQVisitorJSONBuild& operator=(const CZQVisitorJSONBuild&) = delete;

  // Builds the file's content from the job version open in the application.
  void Build();
  // The same from a given job version.
  void Build(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);
  // Writes the content (pretty-printed UTF-8, no terminator) beside the file
  // and renames it over the file; CZQError 10 with the path when it cannot.
  void Write();

  // The content as Write writes it.
  std::string GetText() const;
  // The simulator type of a panel DevType (0 when the map lacks it).
  uint16_t GetSimulatorType(int16_t devType) const;

private:
  struct SImpl;
  std::unique_ptr<SImpl> m_p;
  std::string m_strFileName;
  std::map<uint16_t, uint16_t> m_devTypes;
};
