// The settings profile: one INI file per profile name under $XDG_CONFIG_HOME/
// Palvane/Configuration Tools/<profile name>.ini, shared by running programs.
#pragma once

#include <map>
#include <optional>
#include <string>

// Section and value names compare letter case aside, as a user editing the
// file by hand expects ("[folders]" and "[Folders]" are one section).
struct ZQProfileNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class CZQProfile {
public:
  CZQProfile() = default;

  // Selects the profile by name and loads its file (missing file: empty).
  void SetProfileName(const std::string& name);
  const std::string& GetProfileName() const { return m_strName; }
  // The file behind the profile.
  std::string GetPath() const;
  // The folder of all profiles.
  static std::string GetProfileFolder();

  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& def = std::string()) const;
  int GetInt(const std::string& section, const std::string& entry, int def = 0) const;
  bool Has(const std::string& section, const std::string& entry) const;
  // Each write changes its one value in the file as it is now, under a lock.
  // A value is one line of the file: a text holding a line break is not
  // written (the stored value stays) and false is returned; the writers
  // refuse such a text before, in words of their own (ZQProfileKeepsText).
  bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
  void WriteInt(const std::string& section, const std::string& entry, int value);
  void Remove(const std::string& section, const std::string& entry);
  // Rereads the file: what other programs wrote since is read; a value of
  // this run that could not be written to the file still holds.
  void Reload();

  using Section = std::map<std::string, std::string, ZQProfileNameLess>;
  using Values = std::map<std::string, Section, ZQProfileNameLess>;

private:
  void Change(const std::string& section, const std::string& entry, const std::string* value);

  std::string m_strName;
  Values m_values;
  // The values of this run that the file does not hold (a folder that cannot
  // be written, a file that was not read whole): set, or removed (none).
  std::map<std::string, std::map<std::string, std::optional<std::string>, ZQProfileNameLess>, ZQProfileNameLess>
      m_unsaved;
};
