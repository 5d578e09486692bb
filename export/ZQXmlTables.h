// The reference tables of the XML exports: the object classes with their
// states, the object configurations with their alarm queues, the object types
// of both dialects and the configuration of a process type. Compiled in; the
// monitoring product that reads the files knows the same numbers.
#pragma once

#include <cstdint>
#include <span>

// An object class; only listed classes are written.
struct SZQXmlClass {
  uint8_t classId;
  bool listed;
  const char* name;
};

struct SZQXmlState {
  int32_t value;
  const char* name;
  const char* desc;
};

// The states of one class.
struct SZQXmlClassStates {
  uint8_t classId;
  std::span<const SZQXmlState> states;
};

// An object configuration and the alarm queue the second dialect gives it.
struct SZQXmlConfiguration {
  int id;
  const char* name;
  int queueId;
};

// A row of a dialect's type table: the type of objects of a class and device
// type (kZQXmlNoDevType for objects that are no circuit).
struct SZQXmlObjectType {
  uint8_t classId;
  uint16_t devType;
  int typeId;
  const char* name;
};

inline constexpr uint16_t kZQXmlNoDevType = 0xFFFF;
// The "process type" of objects that are no circuit.
inline constexpr uint8_t kZQXmlNoProcessType = 255;

// Object classes.
enum : uint8_t {
  kZQClassInput = 32,
  kZQClassOutput = 33,
  kZQClassManCtrl = 36,
  kZQClassSysStatus = 37,
  kZQClassBasePanel = 38,
  kZQClassCPUStatus = 45,
  kZQClassLoopStatus = 46,
  kZQClassFireSwitch = 64,
};

// The class table, in the order the header lists walk it.
std::span<const SZQXmlClass> ZQXmlClasses();
// The states of a class, in order; empty for a class without states.
std::span<const SZQXmlState> ZQXmlFindClassStates(uint8_t classId);
// The seven object configurations, in order.
std::span<const SZQXmlConfiguration> ZQXmlConfigurations();
// The configuration id of a circuit's process type (255: no circuit).
int ZQXmlConfigOfProcessType(uint8_t processType);

// The type tables of the first and second dialect (the 36 shared rows, then
// the dialect's own).
std::span<const SZQXmlObjectType> ZQXmlTypesPhI();
std::span<const SZQXmlObjectType> ZQXmlTypesPhII();
// The type id of the first row of `types` with the class and device type;
// -1 when no row holds them.
int ZQXmlFindTypeID(std::span<const SZQXmlObjectType> types, uint8_t classId, uint16_t devType);
