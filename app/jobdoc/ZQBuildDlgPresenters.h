// The build and convert dialogs without their windows: "Select Build Type"
// (185) with the firmware range of each product, and "Convert Job" (1550)
// with its target system types and the tests of OK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDlgPresenters.h"

class CZQProfile;

namespace ZQBuildDlgId {
enum : int {
  BuildDialog = 185,
  ConvertDialog = 1550,
  Major = 1276,
  Minor = 1278,
  English = 1250,
  French = 1251,
  JobName = 1017,
  ConvertedBy = 1018,
  FromType = 1019,
  Comments = 1020,
  ToType = 1367,
};
}

class CZQBuildPresenter {
public:
  // The preset of the product type (0 to 6).
  explicit CZQBuildPresenter(int productType);
  std::string major, minor;  // the two fields, "%02i" presets
  int language = 0;          // 0 English, 1 French
  int masterIndex = 0, lcdIndex = 0, adderIndex = 0;

  // major * 2^24 + (minor mod 256) * 2^16; a field that is no number is 0.
  uint32_t GetFirmwareVersion() const;
  int GetMasterRevision() const { return masterIndex == 0 ? 4 : 3; }
  int GetLcdRevision() const { return lcdIndex == 0 ? 1 : 0; }
  int GetAdderRevision() const { return adderIndex == 0 ? 2 : 1; }
  // The version is in the product's range; else message 249's text.
  std::optional<std::string> Check() const;
  bool OnOK() const;

private:
  int m_nProduct;
};

class CZQConvertPresenter {
public:
  // `currentSystemType`: the open job's (255 without one).
  CZQConvertPresenter(std::string jobName, uint8_t currentSystemType, const CZQProfile& profile);
  std::string jobName, convertedBy, comments;
  struct Target {
    std::string text;
    uint8_t systemType;
  };
  const std::vector<Target>& Targets() const { return m_targets; }
  int selection = 0;
  std::string GetFromText() const;
  std::optional<ZQFieldFailure> Check() const;
  bool OnOK(int* focusId = nullptr);
  uint8_t GetTargetSystemType() const { return m_target; }

private:
  uint8_t m_current;
  std::vector<Target> m_targets;
  uint8_t m_target = 255;
};
