/*
 * Turns a database frame and LED number into the pair that error texts show. ZQLedShownAt does the
 * lookup, and the two error builders and ZQLedName rely on it, so all of them name an LED the same
 * way.
 */
#include "structs/ZQLedFrameLocation.h"

#include "database/recordsets/SetSYSAdderTypes.h"

SZQLedShownAt ZQLedShownAt(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo) {
  CSetSYSAdderTypes adders;
  // The -1 marks a position not found; 0 is a valid index and frame.
  int adder = -1, idx = -1, firstFrame = -1;
  // Both numbers must be found before either is used, so an adder's frame is never paired with a
  // database LED number.
  if (adders.GetLedPositionInVersion(jobID, versionNo, cpuNo, frameNo, ledNo, adder, idx, nullptr, nullptr,
                                     &firstFrame) &&
      idx >= 0 && firstFrame >= 0)
    return {ZQLedFrameLocation(firstFrame, cpuNo), idx};
  return {ZQLedFrameLocation(frameNo, cpuNo), ledNo};
}

CZQError ZQBypassLedWithoutGroup(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo) {
  const SZQLedShownAt at = ZQLedShownAt(jobID, versionNo, cpuNo, frameNo, ledNo);
  return CZQError(231, at.frame, at.led);
}

std::string ZQLedName(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo) {
  const SZQLedShownAt at = ZQLedShownAt(jobID, versionNo, cpuNo, frameNo, ledNo);
  return ZQFormat("LED %d of frame %s", at.led, at.frame.c_str());
}

CZQError ZQLedTablesCannotCarry(const CZQErrorSource* table, int16_t jobID, int16_t versionNo, uint8_t cpuNo,
                                const SZQDisplayLed& led, const std::string& why) {
  // The format adds the final full stop, so `why` comes without one.
  return CZQError(ZQERR_CLASS_DATA, table,
                  ZQFormat("%s (LED Group %d, LED type %d) %s.",
                           ZQLedName(jobID, versionNo, cpuNo, led.frameNo, led.ledNo).c_str(), led.ledGrp,
                           static_cast<int>(led.ledType), why.c_str()));
}
