// The add dialogs of the job tree without their windows: Add Annunciator
// (173), Add Loop Controller (1539), Add Display Adder (174) and Add Messages
// (1551). Each holds its fields and lists, the tests of Add in their order,
// and writes the new rows itself (one transaction per annunciator or loop
// controller, one per display adder or message); the wx dialogs only show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDlgPresenters.h"
#include "database/recordsets/ZQShownGate.h"

class CZQNodeBase;
class CZQNodeDispAdder;
class wxWindow;

// Control ids of the four dialogs.
namespace ZQAddDlgId {
enum : int {
  AnnunciatorDialog = 173,
  DispFrameDialog = 174,
  LoopCtrlDialog = 1539,
  MessageDialog = 1551,
  MessageType = 1155,
  AddMessage = 1159,
  AnnunType = 1196,
  AdderType = 1197,
  Tag = 1229,
  Number = 1299,
  NumberSpin = 1300,
  LoopCtrlType = 1304,
  Add = 1327,
  Line1 = 1369,
  Line2 = 1370,
};
}

// One entry of a type list: its text and item data.
struct ZQAddTypeEntry {
  std::string text;
  int data;
};

// The number and tag of the annunciator and loop-controller dialogs.
class CZQAddCpusFields {
public:
  static constexpr size_t kTagLimit = 20;
  std::string number = "1";
  std::string tag;

  const std::vector<ZQAddTypeEntry>& Types() const { return m_types; }
  int GetTypeSelection() const { return m_nType; }
  // The CPU type of the selected entry; -1 when none.
  int SelectedCPUType() const;

  // The first failing field (number, then tag), as the data exchange tests
  // them. A tag the dialog holds disabled is not entered, so not tested.
  std::optional<ZQFieldFailure> Check(int maxNumber, bool tagEnabled = true) const;

protected:
  std::vector<ZQAddTypeEntry> m_types;
  int m_nType = -1;
};

class CZQAddAnnunciatorPresenter : public CZQAddCpusFields {
public:
  static constexpr int kMaxNumber = 31;
  // The annunciator types of the open job's product; the entry of `cpuType`
  // is selected (else the first).
  CZQAddAnnunciatorPresenter(CZQNodeBase* owner, uint8_t cpuType, wxWindow* progressParent = nullptr);

  void SelectType(int index) { m_nType = index; }
  // The tag is entered for CPU types 1 and 17 only.
  bool IsTagEnabled() const;
  // Add: false (and the focus id) when a field fails. Else adds the
  // annunciators one transaction each; an error is reported and stops the
  // rest. Returns how many were added through `added`.
  bool OnAdd(int* focusId = nullptr, int* added = nullptr);
  // Adds one annunciator of the CPU type to the open version in the current
  // transaction; CZQError 339 or 340 at the limit.
  static void AddOne(uint8_t cpuType, const std::string& tag);

private:
  CZQNodeBase* m_pOwner;
  wxWindow* m_pProgressParent;
};

class CZQAddLoopCtrlPresenter : public CZQAddCpusFields {
public:
  static constexpr int kMaxNumber = 30;
  explicit CZQAddLoopCtrlPresenter(CZQNodeBase* owner, wxWindow* progressParent = nullptr);

  void SelectType(int index) { m_nType = index; }
  // Add is disabled without a loop-controller type.
  bool IsAddEnabled() const { return !m_types.empty(); }
  bool OnAdd(int* focusId = nullptr, int* added = nullptr);
  // The loop type of a loop controller's two loops; -1 for another CPU type.
  static int LoopTypeOf(int cpuType);

private:
  CZQNodeBase* m_pOwner;
  wxWindow* m_pProgressParent;
};

class CZQAddDispFramePresenter {
public:
  // `display` holds the CPU number; `cpuType` is its CPU's type.
  CZQAddDispFramePresenter(CZQNodeBase* display, uint8_t cpuType);

  const std::vector<ZQAddTypeEntry>& Types() const { return m_types; }
  int GetTypeSelection() const { return m_nType; }
  void SelectType(int index) { m_nType = index; }
  uint8_t GetNextFrame() const { return m_nNextFrame; }
  // Adds the frames of the selected adder type in one transaction; false when
  // nothing was added (not editable, no type, or an error, which is reported).
  // The list and the next frame number are read again afterwards.
  // The frames are those the adder type fixes (CSetSYSAdderTypes::GetAdderFrames);
  // an adder type without frames is not offered.
  bool OnAdd();

private:
  void Fill();
  // The number after the CPU's highest frame, read now (0 without frames).
  uint8_t ReadNextFrame() const;
  // CZQError 306 when the CPU takes no frame with this number.
  void CheckFrameLimit(uint8_t frameNo) const;

  CZQNodeBase* m_pDisplay;
  uint8_t m_nCPUNo;
  uint8_t m_nCPUType;
  std::vector<ZQAddTypeEntry> m_types;
  int m_nType = -1;
  uint8_t m_nNextFrame = 0;
  SZQShownMark m_shown;  // the job database when the next frame number was read
};

class CZQAddMessagePresenter {
public:
  static constexpr size_t kLineLimit = 20;
  CZQAddMessagePresenter(uint8_t cpuNo, int msgType);

  // "Input" (0) and "Output" (1).
  const std::vector<ZQAddTypeEntry>& Types() const { return m_types; }
  int GetTypeSelection() const { return m_nType; }
  void SelectType(int index) { m_nType = index; }
  std::string line1, line2;

  bool IsAddEnabled() const { return !line1.empty() || !line2.empty(); }
  // The stored text: both lines padded to 20 characters, trailing blanks removed.
  std::string MessageText() const;
  std::optional<ZQFieldFailure> Check() const;
  // Adds the message; its MsgNo, or nullopt when nothing was added.
  std::optional<int32_t> OnAdd(int* focusId = nullptr);

private:
  uint8_t m_nCPUNo;
  std::vector<ZQAddTypeEntry> m_types;
  int m_nType = 0;
};
