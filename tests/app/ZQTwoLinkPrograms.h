// Two programs on one profile file, for the tests of the Connection dialog.
// Program A, this program's own profile under a new name on a new file, has
// the direct link, the first modem and "555 0100"; program B, a second
// profile on the same file, has since chosen the modem call, the second
// modem and "555 0199". At the end the file goes and this program's profile
// takes its own name back.
#pragma once

#include <filesystem>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"

class CZQTwoLinkPrograms {
public:
  explicit CZQTwoLinkPrograms(const std::string& profileName) : m_ownName(programA.GetProfileName()) {
    programA.SetProfileName(profileName);
    std::filesystem::remove(programA.GetPath());
    programA.Reload();
    programA.WriteInt("Link", "Type", 0);
    programA.WriteInt("Link", "ModemSel", 0);
    programA.WriteString("Link", "PhoneNum", "555 0100");
    programB.SetProfileName(programA.GetProfileName());
    programB.WriteInt("Link", "Type", 1);
    programB.WriteInt("Link", "ModemSel", 1);
    programB.WriteString("Link", "PhoneNum", "555 0199");
  }
  ~CZQTwoLinkPrograms() {
    std::filesystem::remove(programA.GetPath());
    programA.SetProfileName(m_ownName);
    programA.Reload();
  }
  CZQTwoLinkPrograms(const CZQTwoLinkPrograms&) = delete;
  CZQTwoLinkPrograms& operator=(const CZQTwoLinkPrograms&) = delete;

  CZQProfile& programA = theApp.GetProfile();
  CZQProfile programB;

private:
  const std::string m_ownName;
};
