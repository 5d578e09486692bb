// What the oracles of the steps in the gap (tests/random/ZQRandomStepsGap.cpp)
// read: the job database as it stood at a moment, kept in a file beside it
// and put back; the rows that differ between two such states (without what
// differs between two runs of one command by design: the day a version was
// made, the GUIDs made anew); whether the panes show the job as it stands;
// and the rows of a list chosen by what they showed.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CZQListModel;
class CZQRandomUser;

// The job database's file as it stands now, copied through the engine (a
// reader of its own, as another program's backup reads it).
void ZQSaveDatabase(const std::string& dbPath, const std::string& to);
// Puts a copy back in place of the file's rows: a write of another
// connection, which every connection on the file sees as another program's
// commit. False when the file's lock could not be had.
bool ZQPutBackDatabase(const std::string& from, const std::string& dbPath);

// The rows that differ between the two files, one line each ("[Table] key:
// Column a -> b", "+ ..." or "- ..."), without the columns that two runs of
// a command write differently by design.
std::vector<std::string> ZQRowChanges(const std::string& fromPath, const std::string& toPath);

// The rows of the list whose texts are `texts`, each the `ordinals`-th of the
// rows of equal texts (0: the first); none when one is not there.
std::optional<std::vector<int>> ZQRowsByTexts(const CZQListModel& list, const std::vector<std::vector<std::string>>& texts,
                                              const std::vector<int>& ordinals);
// The texts of the rows, and each one's place among the rows of equal texts.
void ZQRowTexts(const CZQListModel& list, const std::vector<int>& rows, std::vector<std::vector<std::string>>& texts,
                std::vector<int>& ordinals);

// Where the panes of the session do not show the job as it stands: the tree
// against one built anew from the job database, the list or form above
// against one of its kind filled anew. One line each, none when they do.
std::vector<std::string> ZQPanesNotAsItStands(CZQRandomUser& u);
