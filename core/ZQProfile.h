// The settings profile: one INI file per profile name under $XDG_CONFIG_HOME/
// Palvane/Configuration Tools/<profile name>.ini, shared by running programs.
#pragma once

#include <map>
#include <string>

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
  void WriteString(const std::string& section, const std::string& entry, const std::string& value);
  void WriteInt(const std::string& section, const std::string& entry, int value);
  void Remove(const std::string& section, const std::string& entry);
  // Rereads the file.
  void Reload();

private:
  void Save() const;

  std::string m_strName;
  std::map<std::string, std::map<std::string, std::string>> m_values;
};
