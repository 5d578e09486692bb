// The values and rules of the two Paste Special dialogs: the loop one
// (copies, display and I/O correlations, retain address) and the display one
// (copies, copy correlations, new or reference copy), and the description
// line each shows for the pasted contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The description line: by the contents' format bit (loop dialog tests 1,
// 16, 2; display dialog 2, 16), "*** UNKNOWN DATA TYPE ***" for any other.
std::string ZQPasteSpecialDescription(uint32_t format, size_t itemCount, int target, bool devices,
                                      bool displayDialog);

// The number of copies both dialogs take: 1 to 99, as the arrows go.
constexpr int kZQMaxPasteCopies = 99;
// The refusal of the text of the number of copies (the data exchange's
// message); none when it is a number from 1 to 99. A number typed beyond
// the range is refused, never pasted as another number of copies.
std::optional<std::string> ZQPasteCopiesRefusal(const std::string& text);

class CZQPasteSpecialModel {
public:
  CZQPasteSpecialModel(bool enableDisplayCorrs, bool enableIOCorrs)
      : m_bEnableDisplay(enableDisplayCorrs), m_bEnableIO(enableIOCorrs) {}
  int copies = 1;
  bool copyDisplayCorrs = true;
  bool copyIOCorrs = true;
  bool retainAddress = false;
  bool IsDisplayCorrsEnabled() const { return m_bEnableDisplay; }
  bool IsIOCorrsEnabled() const { return m_bEnableIO; }
  // Retaining addresses makes sense for one copy only.
  bool IsRetainEnabled() const { return copies == 1; }

private:
  bool m_bEnableDisplay;
  bool m_bEnableIO;
};

class CZQPasteSpecialDispModel {
public:
  explicit CZQPasteSpecialDispModel(bool copyCorrelations) : copyCorrs(copyCorrelations) {}
  int copies = 1;
  bool copyCorrs;
  bool referenceCopy = false;
  // Chooses new (false) or reference (true) copy; correlations can be
  // chosen only for a new copy. Before a choice the box is enabled.
  void ChooseReference(bool reference) {
    referenceCopy = reference;
    m_bChosen = true;
  }
  bool IsCopyCorrsEnabled() const { return !m_bChosen || !referenceCopy; }

private:
  bool m_bChosen = false;
};
