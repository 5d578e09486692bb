// The archivable configuration-structure classes: the names under which
// structure archives store them, and for each the run-time class that
// creates it by name once the class is part of the program.
#pragma once

#include <span>
#include <string_view>

#include "platform/archive/ZQObject.h"

class CZQStructRegistry : public IZQClassResolver {
public:
  struct Entry {
    const char* name;
    const CZQRuntimeClass* cls;  // none: the class is not part of this build
  };
  static constexpr size_t CLASS_COUNT = 134;

  // Every archivable structure class, in the order of the table.
  static std::span<const Entry> GetEntries();
  // The entry of `name`, none when the name is no structure class.
  static const Entry* FindEntry(std::string_view name);

  // The class of `name` when it can be created, else none.
  const CZQRuntimeClass* FindClass(std::string_view name) const override;
};
