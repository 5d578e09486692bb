// A serial port (or pseudo-terminal) in raw 8N1 mode, owned for its lifetime.
#pragma once

#include <memory>
#include <string>

#include "platform/serial/ZQByteChannel.h"

struct termios;  // the saved line settings; <termios.h> stays in the .cpp

class CZQSerialPort : public IZQByteChannel {
public:
  CZQSerialPort();
  ~CZQSerialPort() override;
  CZQSerialPort(const CZQSerialPort&) = delete;
  CZQSerialPort& operator=(const CZQSerialPort&) = delete;

  // Opens the device exclusively and saves its settings; the settings are
  // restored by Close. Throws CZQErrWinAPI ZQERR_SERIAL_PORT_OPEN (location = path) when the device
  // cannot be opened or is no terminal (a plain file: "This is not a serial
  // port."), 51 "GetCommState" when its settings cannot be read.
  void Open(const std::string& path);
  // Uses a descriptor opened by someone else (a modem call): its settings are
  // left alone and Close does not close it (it gets its file flags back).
  void Adopt(int fd);
  // Restores the saved settings and closes the device; releases an adopted
  // descriptor without touching it. Nothing when closed.
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  bool IsAdopted() const { return m_bAdopted; }
  int GetFd() const { return m_fd; }
  const std::string& GetPath() const { return m_strPath; }

  // What SetBaudRate does with DTR and RTS: drop both, or leave them as the
  // line had them (a USB serial adapter may need DTR to pass data).
  enum class EModemLines { Drop, Keep };

  // Raw mode, 8 data bits, no parity, one stop bit, receiver on, modem
  // control lines ignored, no flow control (XON/XOFF when asked), at `baud`
  // (2400 ... 115200). Throws CZQErrWinAPI ZQERR_SYSTEM "SetCommState".
  void SetBaudRate(int baud, bool xonXoff = false, EModemLines lines = EModemLines::Drop);
  // The speed the device reports now; 0 when unknown.
  int GetBaudRate() const;
  // Raises or drops DTR and RTS; devices without modem lines (a pty) are
  // accepted silently. Returns false when the device refused.
  bool SetModemLines(bool dtr, bool rts);

  size_t Read(uint8_t* buf, size_t n, int timeoutMs) override;
  size_t Write(const uint8_t* buf, size_t n, int timeoutMs) override;
  void Purge() override;

  // The termios speed constant (speed_t) of `baud`, or B0 when there is none.
  static unsigned SpeedOf(int baud);
  static int BaudOf(unsigned speed);

private:
  int m_fd = -1;
  bool m_bAdopted = false;
  int m_nAdoptedFlags = -1;
  std::unique_ptr<termios> m_pSaved;  // the settings Open found; none for an adopted descriptor
  std::string m_strPath;
};
