// The comms log as the protocol layers see it: a record writer and the
// application's comms-logging switch.
#pragma once

#include <cstddef>
#include <cstdint>

// Record kinds written by the serial layer.
enum : uint16_t {
  COMMSLOG_START = 0,
  COMMSLOG_STOP = 1,
  COMMSLOG_RECEIVE = 2,
  COMMSLOG_SEND = 3,
  COMMSLOG_ERROR = 4,
};

class IZQCommsLog {
public:
  virtual ~IZQCommsLog() = default;
  // Whether the application's comms-logging switch is on (the link then uses
  // its longer time-outs).
  virtual bool IsLogging() const = 0;
  // Whether records are being written now.
  virtual bool IsOpen() const = 0;
  // Appends one record; nothing when the log is not open. Called by the link
  // worker for every frame.
  virtual void AddRecord(uint16_t kind, const void* data, size_t length) = 0;
  // Writes the stop record and closes the log.
  virtual void EndLog() = 0;
  // A new connection: while the switch is on, the log closed at the end of
  // the last one goes on after its records with a start record.
  virtual void ResumeLog() = 0;
};
