// The name tables of the comms-log dump: frame types, message types, error
// flags, application record types and configuration structure ids. A key
// that is not listed gets the table's text for unknown keys.
#pragma once

#include <cstdint>
#include <string>

namespace ZQProtoLogNames {

std::string FrameType(uint8_t h0);
std::string MsgType(uint8_t type);
// The names of the set flags, joined by " | ".
std::string ErrorFlags(uint16_t flags);
std::string RecordType(uint8_t type);
std::string CfgId(uint16_t id);

}  // namespace ZQProtoLogNames
