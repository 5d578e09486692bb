// The output-zone rule that input-to-output and status-to-output
// correlations share: an output circuit that belongs to an output zone (or a
// further point of a multi-point device whose primary device does) takes no
// other correlation.
#pragma once

#include <cstdint>
#include <string>

class CZQDatabase;

// Device types of output circuits that the correlation rules know.
enum : int {
  ZQ_DEVTYPE_DUAL_OUTPUT = 2307,   // two points: the circuit and the next one
  ZQ_DEVTYPE_OCTAL_OUTPUT = 2316,  // eight points: the circuit and the next seven
  ZQ_DEVTYPE_SUB_FIRST = 2318,     // 2318 to 2320: sub devices that may share
  ZQ_DEVTYPE_SUB_LAST = 2320,
  ZQ_DEVTYPE_FURTHER_POINT = 2322,  // a further point of a multi-point device
};

// The refusals, as the user sees them.
extern const char* const kZQMsgIOCorrInZone;      // "This correlation cannot be added ..."
extern const char* const kZQMsgStatusCorrInZone;  // "The correlation cannot be added ..."

// The sub devices of the output device at (loopNo, devAddr) of a version: the
// CktNo of every output circuit of the same loop whose primary address is
// devAddr, as decimal numbers separated by commas ("" when none).
std::string ZQGetSubDeviceCkts(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int loopNo, int devAddr);

// True when the output circuit `optCkt` of version (jobID, versionNo) may not
// be correlated because it (message `firstMessage`) or, for a further point,
// its primary device (kZQMsgIOCorrInZone) belongs to an output zone; the
// message has then been shown.
bool ZQIsOutputInZone(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int16_t optCkt,
                      const char* firstMessage);
