// The job-tree node of one loop: its keys, label, order and walk, and the
// rules by which the loop's circuits are addressed, deleted, copied and
// moved. Device families stay together: pairs of two addresses (the second
// at the family's offset), primaries with sub-circuits at high addresses
// (above 241) and, on hardwired loops, the circuit adders.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "jobmodel/ZQNodeBase.h"

class CZQDlgAbort;
class CSetInputCircuits;
class CSetOutputCircuits;

// The circuits one paste has copied with their I/O correlations: source
// CktNo -> new CktNo, per side. A correlation between two copied circuits is
// repeated once, between the copies, when the paste is complete
// (CZQNodeLoop::RepeatIOCorrs); one with a circuit outside the paste links
// the copy to that circuit.
struct SZQCircuitCopies {
  std::map<int16_t, int16_t> inputs;
  std::map<int16_t, int16_t> outputs;
};

class CZQNodeLoop : public CZQNodeBase {
public:
  // No primary address for a copied circuit.
  static constexpr uint16_t kNoPrimary = 0xFFFF;
  // Sub-circuits live above this address.
  static constexpr int kHighAddressBase = 241;

  CZQNodeLoop(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType, bool secondary);
  // Overwrites the keys (the job tree view after a renumbering): the node
  // keeps its registry id; its views forget it.
  void SetKeys(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType);

  uint8_t GetLoopNo() const { return m_nLoopNo; }
  uint8_t GetLoopType() const { return m_nLoopType; }
  // Kinds 0 and 5: circuits on circuit adders, addressed by their index.
  bool IsHardwired() const { return IsHardwiredType(m_nLoopType); }
  // Hardwired loop types hold circuit adders instead of addressed devices.
  static bool IsHardwiredType(uint8_t loopType) { return loopType == 0 || loopType == 5; }

  // Loops of one CPU follow their loop numbers; a loop comes after a display
  // adder, and against any other node the base order holds.
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  // The loop's row of the open version accepts the visitor.
  void Accept(CSetVisitor& visitor) override;
  // Loops are never copied whole from the tree (an internal error).
  std::unique_ptr<CZQNodeBase> Clone() const override;
  // Loops above 1 of a product whose second loop controller can go.
  bool CanDelete() const override;
  // Deletes the second loop controller's loops (3, then 2) after asking.
  void DeleteNode() override;
  uint32_t GetPasteFormats() const override;
  void PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey) override;

  // ---- addresses (ZQNodeLoopAddress.cpp) ----
  // The second address of a device of the type that takes two (+200 for the
  // 264/265, 267/268 and 2048/2062 families, +1 for 2057/2058); 0 for a
  // device of one address.
  static int PartnerOffset(int devType);
  // The first free address of the type's range on this loop; with `dual`
  // the partner address must be free too. CZQError 312 when there is none.
  int16_t FindFreeAddress(int16_t devType, bool dual);
  // True when the address is in the type's range and free (with `dual`, its
  // partner address too); else CZQError 332.
  bool CheckAddress(int16_t address, int16_t devType, bool dual);
  // The free addresses of a loop that a device of the type may take; the count.
  int FindFreeAddresses(uint8_t loopNo, std::vector<uint16_t>& out, int16_t devType, bool dual);
  // One above the highest address above 241 of the loop (242 when none).
  int16_t NextHighAddress();
  // Before an add writes to the loop: another program may have deleted the
  // loop, moved it to another CPU or given it another type since the tree
  // showed it. CZQError (a database error saying the loop's settings are
  // missing) when the open version no longer holds it as the node shows it.
  void CheckStands() const;

  // ---- deletes (ZQNodeLoopDelete.cpp) ----
  // Deletes the circuits of the keys with the companions of their families
  // (hardwired loops: their whole adders). Runs in the caller's transaction.
  void DeleteCircuits(const std::vector<uint32_t>& keys, CZQDlgAbort* progress);
  // The distinct adder entries of the keys' circuits; the count. CZQError 7
  // naming the loop when a loop of the keys has a gap in its adder numbers:
  // the addresses after the gap belong to no adder. A circuit on no adder
  // (its adder of a type the reference tables lack) is skipped; its key
  // goes to `skipped` when given, for the caller to refuse the command: a
  // paste or a delete does what the user asked for or nothing.
  int CollectAdders(const std::vector<uint32_t>& keys, std::vector<uint32_t>& adders,
                    std::vector<uint32_t>* skipped = nullptr);
  // The refusal of a command that met circuits on no adder (the `skipped`
  // of CollectAdders): a CZQError naming the first of them and saying that
  // nothing is `done` ("deleted", "copied"); nothing when none was met.
  static void RefuseSkipped(const std::vector<uint32_t>& skipped, const char* done);

  // Circuits copied before a delete or a move: the loop items on the
  // document's clipboard, and whether the adders that go (adder entries of a
  // hardwired loop) come before the adder of one of them, whose circuit then
  // moves down into their place. Taken before the change.
  struct SCopiedCircuits {
    std::vector<uint32_t> keys;
    bool shifted = false;
  };
  SCopiedCircuits CopiedCircuits(const std::vector<uint32_t>& goingAdders);
  // After the change: a copy whose circuits moved down, or of which one
  // stands at its loop and address no more, is refused from now on.
  void ForgetStaleCopies(const SCopiedCircuits& copied);

  // ---- copy and paste (ZQNodeLoopPaste.cpp) ----
  // Whether a copied loop-item key still names a circuit of the version: one
  // of its side stands at its loop and address (its circuit number, which a
  // delete renumbers, is not asked).
  static bool NamesCircuit(const SZQJobVersionKey& v, uint32_t key);
  // The paste of loop circuits (format 1): Paste, Paste Special or a move,
  // each copy in its own transaction.
  void PasteLoopItems(uint32_t format, const std::vector<uint32_t>& keys, int mode);
  // One copy of the keys (or the adder entries, on a hardwired loop) into
  // this loop; mode 2 moves. Runs in the caller's transaction. The I/O
  // correlations of the copies are repeated at its end, or, when the caller
  // hands its own `copies`, left to the caller's RepeatIOCorrs.
  void PasteCircuits(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& adders, bool copyIO,
                     bool copyDisplay, bool retainAddress, int mode, CZQDlgAbort* progress,
                     SZQCircuitCopies* copies = nullptr);
  // Copies (or with `move` moves) the circuit of the source's current row
  // to this loop at the address; returns the new circuit number. With
  // `copies` the circuit is one of a paste: it is entered there and its
  // [IOCorrs] rows wait for RepeatIOCorrs; without, it is copied alone and
  // they are repeated at once.
  int16_t CopyInputCircuit(CSetInputCircuits& source, int16_t address, bool move, bool copyIO, bool copyDisplay,
                           uint16_t primAddr, SZQCircuitCopies* copies = nullptr);
  int16_t CopyOutputCircuit(CSetOutputCircuits& source, int16_t address, bool move, bool copyIO, bool copyDisplay,
                            uint16_t primAddr, SZQCircuitCopies* copies = nullptr);
  // Copies every circuit of the source loop (but switch inputs) into this
  // loop, for the paste of a whole CPU (whose visitor hands `copies`, so that
  // correlations between circuits of two copied loops join the copies).
  bool CopyNodeLoop(const CZQNodeLoop& source, bool copyIO, bool copyDisplay, bool retainAddress,
                    SZQCircuitCopies* copies = nullptr);
  // Repeats every [IOCorrs] row of the open version that names a copied
  // circuit once: each copied end replaced by its copy.
  static void RepeatIOCorrs(const SZQCircuitCopies& copies);

private:
  // A circuit already copied in one PasteCircuits call: loop, address, output.
  using SHandled = std::tuple<uint32_t, uint32_t, bool>;
  struct SPasteRun;
  void PasteAdders(SPasteRun& run, const std::vector<uint32_t>& adders);
  void PasteAddressed(SPasteRun& run, uint32_t key);
  void PastePair(SPasteRun& run, int first, bool secondIsOutput, uint8_t srcLoop, int16_t firstAddr);
  void PasteWithSubCircuits(SPasteRun& run, bool output, uint8_t srcLoop, int16_t srcAddr);
  int16_t NewAddress(SPasteRun& run, int16_t srcAddr, int16_t devType, bool dual);
  void DeleteAddressed(const std::vector<uint32_t>& keys, CZQDlgAbort* progress);
  void DeleteAdders(const std::vector<uint32_t>& keys, CZQDlgAbort* progress);

  uint8_t m_nLoopNo;
  uint8_t m_nLoopType;
};
