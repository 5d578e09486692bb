// The row key of a display item (an LED or a switch of a display frame) on
// the correlation pages, as their rows are copied to the clipboard: frame,
// CPU and first LED, and the page's item kind in the low byte (bit 7 set:
// the item is correlated with output circuits).
#pragma once

#include <cstdint>

enum EZQDispKind : uint8_t {
  ZQ_KIND_DISP_LED = 2,
  ZQ_KIND_DISP_SWITCH = 3,
  ZQ_KIND_DISP_LED_OPT = 130,
  ZQ_KIND_DISP_SWITCH_OPT = 131,
};

constexpr bool ZQIsDispKind(uint8_t kind) {
  return kind == ZQ_KIND_DISP_LED || kind == ZQ_KIND_DISP_SWITCH || kind == ZQ_KIND_DISP_LED_OPT ||
         kind == ZQ_KIND_DISP_SWITCH_OPT;
}

constexpr uint32_t ZQDispRowKey(uint32_t frame, uint32_t cpu, uint32_t led, uint8_t kind) {
  return (frame & 0xFF) << 24 | (cpu & 0xFF) << 16 | (led & 0xFF) << 8 | kind;
}

// The parts of a display-item row key.
struct SZQDispRow {
  uint8_t frame = 0;
  uint8_t cpu = 0;
  uint8_t led = 0;
  uint8_t kind = 0;
  static SZQDispRow FromKey(uint32_t key) {
    return {static_cast<uint8_t>(key >> 24), static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
            static_cast<uint8_t>(key)};
  }
};
