// The Add Devices dialog (166) without its window: the device types of the
// owning list's loop, the option, process-type and free-address lists that
// follow the chosen type, and Add, which puts devices with their companion
// circuits and bases on the loop in one transaction and tells the list the
// new circuits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/model/ZQTypeLists.h"

class CZQVwDevLoop;
class CZQNodeLoop;
class wxWindow;

namespace ZQAddDevId {
enum : int {
  Dialog = 166,
  DevType = 1155,
  ProcessType = 1156,
  Address = 1157,
  Add = 1159,
  Number = 1299,
  NumberSpin = 1300,
  Options = 1494,
  CorrBase = 1500,
};
}

// A circuit that comes with a device: its type, whether it is an output,
// and where it sits (+200 or +1 past the device, or at the next high address).
struct SZQDevCompanion {
  int16_t devType;
  bool output;
  int offset;  // 0: the next high address
  int count;
};

class CZQAddDev {
public:
  static constexpr int kMaxNumber = 99;

  // `progressParent`: the window the progress window belongs to (none: silent).
  explicit CZQAddDev(CZQVwDevLoop& owner, wxWindow* progressParent = nullptr);

  const ZQTypeList& DevTypes() const { return m_devTypes; }
  int GetDevTypeSelection() const { return m_devTypes.selected; }
  // Selects a device type and fills the lists that follow it.
  void SelectDevType(int index);
  int16_t SelectedDevType() const;

  // The base or wiring options of the type (empty and disabled for most).
  const std::vector<ZQAddTypeEntry>& Options() const { return m_options; }
  bool IsOptionsEnabled() const { return !m_options.empty(); }
  int GetOption() const { return m_nOption; }
  void SelectOption(int index) { m_nOption = index; if (!IsCorrBaseEnabled()) correlateWithBase = false; }

  const ZQTypeList& ProcessTypes() const { return m_procTypes; }
  bool IsProcessEnabled() const { return SelectedDevType() != 267; }
  void SelectProcess(int index) { m_procTypes.selected = index; }

  // The free addresses the type may take, shown as "%i.1".
  const std::vector<uint16_t>& Addresses() const { return m_addresses; }
  std::vector<std::string> AddressTexts() const;
  int GetAddressSelection() const { return m_nAddress; }
  void SelectAddress(int index) { m_nAddress = index; }
  bool CanAdd() const { return !m_addresses.empty(); }

  // The number offered and the bounds of its arrows.
  int GetNumber() const { return m_nNumber; }
  void SetNumber(int n) { m_nNumber = n; }
  int NumberMin() const { return m_nNumberMin; }
  int NumberMax() const { return m_nNumberMax; }

  bool IsOutputDevice() const { return m_bOutput; }
  // Only for a base other than the plain one.
  bool IsCorrBaseEnabled() const;
  bool correlateWithBase = false;
  int16_t GetNextHighAddress() const { return m_nNextHigh; }

  // Adds `count` devices from the selected address; false when nothing was
  // kept (the job may not be changed, the Add was cancelled, or an error
  // was shown and the Add rolled back). The number kept through `added`.
  bool Add(int count, int* added = nullptr);

  // The circuits that come with a device of the type and option.
  static std::vector<SZQDevCompanion> CompanionsOf(int devType, int option);

private:
  struct SAddRun;
  void FillForType();
  void FillAddresses();
  void AddDevice(SAddRun& run, int16_t address);
  void AddInputDevice(SAddRun& run, int16_t address);
  void AddOutputDevice(SAddRun& run, int16_t address);
  void AddBase(SAddRun& run, int16_t address, int16_t inputCkt, int16_t companionCkt);
  void JoinFrameLeds(SAddRun& run, int16_t inputCkt);
  int16_t TakeHigh() { return m_nNextHigh++; }

  CZQVwDevLoop& m_owner;
  CZQNodeLoop* m_pNode;
  wxWindow* m_pProgressParent;
  uint8_t m_nLoopNo = 0;
  ZQTypeList m_devTypes;
  std::vector<ZQAddTypeEntry> m_options;
  int m_nOption = -1;
  ZQTypeList m_procTypes;
  std::vector<uint16_t> m_addresses;
  int m_nAddress = -1;
  int m_nNumber = 1;
  int m_nNumberMin = 1;
  int m_nNumberMax = kMaxNumber;
  bool m_bOutput = false;
  std::string m_strTag;
  int16_t m_nNextHigh = 242;
};
