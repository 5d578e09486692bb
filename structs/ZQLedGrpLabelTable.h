// What the group LED lookups need of a table of LED group labels: appending
// the label of each group LED they add while building, and reading a label
// back by its index while extracting. The LED group label tables of the
// display unit provide it.
#pragma once

#include <string>

class IZQLedGrpLabelTable {
public:
  // Appends one label (the next index); `item` names what the label belongs
  // to ("Hazard Zone 2", "LED Group 7") for the user's messages.
  virtual void AddLabel(const std::string& text, const std::string& item) = 0;
  // The label text of an index.
  virtual std::string GetLabel(int index) const = 0;

protected:
  ~IZQLedGrpLabelTable() = default;
};
