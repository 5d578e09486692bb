// The Panel Information dialog without its window: the texts of the
// connected panel's identity, configuration record and clock, the password
// button, and its two actions.
#pragma once

#include <string>

#include "app/panel/ZQPanelInfoRules.h"

class CZQLink;

class CZQPanelInfoPresenter {
public:
  struct Texts {
    std::string title;        // 1241
    std::string jobName;      // 1017
    std::string version;      // 1145
    std::string model;        // 1150
    std::string configuredBy; // 1147
    std::string date;         // 1148 (product types 3 to 6)
    std::string config;       // 1275 (product types 3 to 6)
    std::string autoConfigured;  // 1276 (product types 3 to 6)
    std::string lastChanged;  // 1146
    std::string panelTime;    // 1149
  };

  explicit CZQPanelInfoPresenter(CZQLink& link);
  // Reads the texts from the link's structures and the job database.
  void Load();
  const Texts& GetTexts() const { return m_texts; }
  ZQPasswordButton GetPasswordButton() const;
  // "&Change Password": the access level back to 0, then the password check
  // and the new password; an error is shown.
  void OnChangePassword();
  // The panel time text read again (after the clock dialog).
  void RefreshPanelTime();
  // "V%i.%i.%i" of a version word (major, minor, build).
  static std::string VersionText(int32_t version);

private:
  CZQLink& m_link;
  Texts m_texts;
};
