// A BDM pod driver library without a pod: the entry points of the driver
// over a memory model of the target, for the BDM upload tests.
//
// Target: 1 MB. Flash at 0x00000-0x7FFFF in eight blocks of 64 KB, erased to
// 0xFF; programming only clears bits, and plain writes do not reach it. Working
// memory from 0x80000. The chip-select registers hold their reset values
// (0xFFA48 = 7, 0xFFA4A = 0x7B70, 0xFFA4C to 0xFFA74 = 0); forcing the
// target into background mode resets it, and with it these registers, as
// the pod does through the reset line. `resume` runs the
// monitor routine whose entry the program counter names (the entries are
// read from the monitor's parameter block in memory), then the target is
// frozen again.
//
// Faults, read from the environment at each init_port:
//   FAKEBDM_CSORBT=<hex>       the value 0xFFA4A holds
//   FAKEBDM_NO_BACKGROUND=1    force_background_mode answers 0
//   FAKEBDM_CRITICAL=<n>       check_critical_error answers n
//   FAKEBDM_NO_FREEZE=1        the target never stops after resume
//   FAKEBDM_MONITOR_MISMATCH=1 the word at 0x80010 reads back wrong
//   FAKEBDM_VERIFY_MISMATCH=1  word programming leaves the first byte as it was
// Built a second time with ZQ_FAKEBDM_WITHOUT_RESUME, the library lacks
// "resume".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "firmware/ZQBDMPodApi.h"

namespace {

constexpr uint32_t kSize = 0x100000;
constexpr uint32_t kFlashEnd = 0x80000;
constexpr uint32_t kBlockSize = 0x10000;

struct Target {
  std::vector<uint8_t> mem = std::vector<uint8_t>(kSize);
  uint32_t pc = 0;
  uint16_t sp = 0;
  uint8_t sk = 0;
  uint32_t regs[kZQBDMRegisterCount] = {};
  bool frozen = true;
  int writes = 0;
  int resumes = 0;
  std::vector<uint32_t> programmed;  // target address and length of each programming run
  // Faults.
  bool noBackground = false, noFreeze = false, monitorMismatch = false, verifyMismatch = false;
  int critical = 0;
  int port = -1;
  uint16_t csorbt = 0x7B70;
};

// Freed when the library is unloaded.
std::unique_ptr<Target> g_target;

uint32_t Env(const char* name, int base, uint32_t def) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, base)) : def;
}

// The system registers as the target leaves reset.
void ResetRegisters(Target& t) {
  std::memset(t.mem.data() + 0xFFA00, 0, 0x200);
  t.mem[0xFFA49] = 7;
  t.mem[0xFFA4A] = static_cast<uint8_t>(t.csorbt >> 8);
  t.mem[0xFFA4B] = static_cast<uint8_t>(t.csorbt);
}

void Reset() {
  g_target = std::make_unique<Target>();
  std::memset(g_target->mem.data(), 0xFF, kFlashEnd);
  ResetRegisters(*g_target);
}

Target& T() {
  if (!g_target) Reset();
  return *g_target;
}

uint8_t Peek(uint32_t a) { return T().mem[a % kSize]; }

void Poke(uint32_t a, uint8_t v) {
  a %= kSize;
  ++T().writes;
  if (a < kFlashEnd) return;  // the flash takes data only through its command sequence
  T().mem[a] = v;
}

uint32_t ReadLong(uint32_t a) {
  return static_cast<uint32_t>(Peek(a)) << 24 | static_cast<uint32_t>(Peek(a + 1)) << 16 |
         static_cast<uint32_t>(Peek(a + 2)) << 8 | Peek(a + 3);
}

[[maybe_unused]] void RunRoutine() {
  Target& t = T();
  if (t.pc == ReadLong(0x80024)) {
    std::memset(t.mem.data(), 0xFF, kFlashEnd);
  } else if (t.pc == ReadLong(0x80048)) {
    const uint32_t block = t.regs[10];
    if (block < kFlashEnd / kBlockSize) std::memset(t.mem.data() + block * kBlockSize, 0xFF, kBlockSize);
  } else if (t.pc == ReadLong(0x8002C)) {
    const uint32_t target = t.regs[2] << 16 | (t.regs[6] & 0xFFFF);
    const uint32_t buffer = (t.regs[3] & 0xFF) << 16 | (t.regs[5] & 0xFFFF);
    const uint32_t length = t.regs[7];
    t.programmed.push_back(target);
    t.programmed.push_back(length);
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t a = (target + i) % kSize;
      if (a >= kFlashEnd) continue;
      if (i == 0 && t.verifyMismatch) continue;
      t.mem[a] &= t.mem[(buffer + i) % kSize];
    }
  } else {
    t.critical = 0x55;  // the target ran off into code that is not a routine
    t.frozen = false;
    return;
  }
  t.frozen = !t.noFreeze;
}

}  // namespace

extern "C" {

#define ZQ_FAKEBDM_DECLARE(name, result, params) __attribute__((visibility("default"))) result name params;
ZQ_BDM_ENTRY_POINTS(ZQ_FAKEBDM_DECLARE)
#undef ZQ_FAKEBDM_DECLARE

// For the tests.
__attribute__((visibility("default"))) void fakebdm_reset() { Reset(); }
__attribute__((visibility("default"))) int fakebdm_write_count() { return T().writes; }
__attribute__((visibility("default"))) int fakebdm_resume_count() { return T().resumes; }
__attribute__((visibility("default"))) int fakebdm_port() { return T().port; }
__attribute__((visibility("default"))) uint8_t fakebdm_peek(uint32_t address) { return Peek(address); }
__attribute__((visibility("default"))) void fakebdm_fill(uint32_t address, uint32_t length, uint8_t value) {
  for (uint32_t i = 0; i < length; ++i) T().mem[(address + i) % kSize] = value;
}
// The programming runs so far: pairs of target address and length.
__attribute__((visibility("default"))) int fakebdm_programmed(uint32_t* pairs, int max) {
  const std::vector<uint32_t>& p = T().programmed;
  int n = 0;
  for (; n < max && static_cast<size_t>(n) < p.size(); ++n) pairs[n] = p[n];
  return n;
}

const char* version(void) { return "fakebdm 1.0"; }
int init_port(int port) {
  Target& t = T();
  t.port = port;
  t.noBackground = Env("FAKEBDM_NO_BACKGROUND", 10, 0) != 0;
  t.noFreeze = Env("FAKEBDM_NO_FREEZE", 10, 0) != 0;
  t.monitorMismatch = Env("FAKEBDM_MONITOR_MISMATCH", 10, 0) != 0;
  t.verifyMismatch = Env("FAKEBDM_VERIFY_MISMATCH", 10, 0) != 0;
  t.critical = static_cast<int>(Env("FAKEBDM_CRITICAL", 10, 0));
  t.csorbt = static_cast<uint16_t>(Env("FAKEBDM_CSORBT", 16, 0x7B70));
  ResetRegisters(t);
  return 0;
}
int force_background_mode(void) {
  if (T().noBackground) return 0;
  T().frozen = true;
  ResetRegisters(T());
  return 1;
}
int test_for_freeze(void) { return T().frozen ? 1 : 0; }
int go_to_background(void) { return force_background_mode(); }
#ifndef ZQ_FAKEBDM_WITHOUT_RESUME
int resume(void) {
  ++T().resumes;
  T().frozen = false;
  RunRoutine();
  return 0;
}
#endif
int single_step(void) { return 0; }
uint32_t read_data_long(uint32_t a) { return ReadLong(a); }
uint16_t read_data_word(uint32_t a) {
  uint16_t v = static_cast<uint16_t>(Peek(a) << 8 | Peek(a + 1));
  if (a == 0x80010 && T().monitorMismatch) v ^= 1;
  return v;
}
uint8_t read_data_byte(uint32_t a) { return Peek(a); }
void write_data_long(uint32_t a, uint32_t v) {
  for (int i = 0; i < 4; ++i) Poke(a + i, static_cast<uint8_t>(v >> (24 - 8 * i)));
}
void write_data_word(uint32_t a, uint16_t v) {
  Poke(a, static_cast<uint8_t>(v >> 8));
  Poke(a + 1, static_cast<uint8_t>(v));
}
void write_data_byte(uint32_t a, uint8_t v) { Poke(a, v); }
void put_pc_value(uint32_t pc) { T().pc = pc; }
uint32_t get_pc_value(void) { return T().pc; }
uint32_t data_from_cpu_value(void) { return 0; }
int load_bin_file(const char*, uint32_t) { return -1; }
int load_srec_file(const char*) { return -1; }
int buss_error_value(void) { return 0; }
void set_io_delay_cnt_value(int) {}
int check_io_delay_cnt_value(void) { return 0; }
int check_critical_error(void) { return T().critical; }
void put_sp_value(uint16_t sp) { T().sp = sp; }
uint16_t get_sp_value(void) { return T().sp; }
void put_sk_value(uint8_t sk) { T().sk = sk; }
uint8_t get_sk_value(void) { return T().sk; }
void put_cpu_things(const uint32_t* r) { std::memcpy(T().regs, r, sizeof T().regs); }
void get_cpu_things(uint32_t* r) { std::memcpy(r, T().regs, sizeof T().regs); }
uint16_t read_prog_word(uint32_t a) { return read_data_word(a); }
uint32_t read_prog_long(uint32_t a) { return ReadLong(a); }
uint16_t read_next_prog_word(void) { return 0; }
void write_prog_word(uint32_t a, uint16_t v) { write_data_word(a, v); }
int init_lightning_port(int) { return -1; }
void set_bdm_lightning_speed(int) {}
int query_number_of_parallel_ports(void) { return 1; }
int query_number_of_lightning_ports(void) { return 0; }

}  // extern "C"
