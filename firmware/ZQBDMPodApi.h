// The entry points of the BDM pod driver library, in the order they are
// bound. Values of the target are big-endian: a long holds the byte at the
// lowest address in its top bits. X(name, result, parameters).
#pragma once

#include <cstdint>

// One list serves two uses: it declares the members of ZQBDMPodApi, and CZQBDMLink::LoadLibrary
// turns the same names into dlsym lookups. A line added here makes that entry mandatory, even if
// nothing calls it: single_step, for example, is not used by CZQBDMLink, yet a library without it
// is refused. Result and parameters must match the driver exactly, because dlsym gives an untyped
// address and no compiler or loader check would notice a difference.
#define ZQ_BDM_ENTRY_POINTS(X)                                   \
  X(version, const char*, (void))                                \
  X(init_port, int, (int port))                                  \
  X(force_background_mode, int, (void))                          \
  X(test_for_freeze, int, (void))                                \
  X(go_to_background, int, (void))                               \
  X(resume, int, (void))                                         \
  X(single_step, int, (void))                                    \
  X(read_data_long, uint32_t, (uint32_t address))                \
  X(read_data_word, uint16_t, (uint32_t address))                \
  X(read_data_byte, uint8_t, (uint32_t address))                 \
  X(write_data_long, void, (uint32_t address, uint32_t value))   \
  X(write_data_word, void, (uint32_t address, uint16_t value))   \
  X(write_data_byte, void, (uint32_t address, uint8_t value))    \
  X(put_pc_value, void, (uint32_t pc))                           \
  X(get_pc_value, uint32_t, (void))                              \
  X(data_from_cpu_value, uint32_t, (void))                       \
  X(load_bin_file, int, (const char* path, uint32_t address))    \
  X(load_srec_file, int, (const char* path))                     \
  X(buss_error_value, int, (void))                               \
  X(set_io_delay_cnt_value, void, (int count))                   \
  X(check_io_delay_cnt_value, int, (void))                       \
  X(check_critical_error, int, (void))                           \
  X(put_sp_value, void, (uint16_t sp))                           \
  X(get_sp_value, uint16_t, (void))                              \
  X(put_sk_value, void, (uint8_t sk))                            \
  X(get_sk_value, uint8_t, (void))                               \
  X(put_cpu_things, void, (const uint32_t* registers))           \
  X(get_cpu_things, void, (uint32_t* registers))                 \
  X(read_prog_word, uint16_t, (uint32_t address))                \
  X(read_prog_long, uint32_t, (uint32_t address))                \
  X(read_next_prog_word, uint16_t, (void))                       \
  X(write_prog_word, void, (uint32_t address, uint16_t value))   \
  X(init_lightning_port, int, (int port))                        \
  X(set_bdm_lightning_speed, void, (int speed))                  \
  X(query_number_of_parallel_ports, int, (void))                 \
  X(query_number_of_lightning_ports, int, (void))

// put_cpu_things and get_cpu_things pass this many register values.
constexpr int kZQBDMRegisterCount = 18;

// The bound entry points.
struct ZQBDMPodApi {
// For init_port this gives int(*init_port)(int port) = nullptr. The null default matters: a call
// before the library is loaded would go through a null pointer.
#define ZQ_BDM_MEMBER(name, result, params) result(*name) params = nullptr;
  // LoadLibrary fills a local table and copies it whole after the last lookup, so the link's own
  // table is either entirely null or entirely bound.
  ZQ_BDM_ENTRY_POINTS(ZQ_BDM_MEMBER)
#undef ZQ_BDM_MEMBER
};
