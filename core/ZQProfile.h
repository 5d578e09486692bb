// The settings profile: one INI file per profile name under $XDG_CONFIG_HOME/
// Palvane/Configuration Tools/<profile name>.ini, shared by running programs.
#pragma once

#include <map>
#include <mutex>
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

  // A value is read from the file as it is now: what another program wrote
  // since the last read is read (the file is read again when it changed).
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

  // What tells one state of the file from another: its inode, size and
  // times (a write of ours or another program's renames a new file over
  // it); none when there is no file.
  struct SFileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modified = 0, changed = 0;  // nanoseconds
    bool operator==(const SFileStamp&) const = default;
  };

private:
  void Change(const std::string& section, const std::string& entry, const std::string* value);
  // Reads the file again when it is not the one last read. Under m_lock.
  void Refresh() const;
  void ReloadLocked() const;
  const std::string* Find(const std::string& section, const std::string& entry) const;

  std::string m_strName;
  // The reads, the rereads and the writes of the running program's threads.
  mutable std::recursive_mutex m_lock;
  mutable Values m_values;
  // The file whose values m_values holds; none before the first read.
  mutable std::optional<SFileStamp> m_stamp;
  // The values of this run that the file does not hold (a folder that cannot
  // be written, a file that was not read whole): set, or removed (none).
  std::map<std::string, std::map<std::string, std::optional<std::string>, ZQProfileNameLess>, ZQProfileNameLess>
      m_unsaved;
};
