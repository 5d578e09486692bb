// The serial ports of this machine, for the port choice of the preferences:
// every tty of /sys/class/tty that is backed by a device (a UART that is
// present, a USB or ACM adapter), with its device path and a friendly name
// from /dev/serial/by-id where the adapter has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZQComPortInfo {
  std::string device;        // "/dev/ttyUSB0"
  std::string friendlyName;  // "FTDI FT232R USB UART (/dev/ttyUSB0)"
  std::string driver;        // "ftdi_sio", "serial8250", ...
};

// Where the enumeration looks; tests point these at a folder tree of their own.
struct ZQComPortRoots {
  std::string sysClassTty = "/sys/class/tty";
  std::string serialById = "/dev/serial/by-id";
  std::string dev = "/dev";
};

// The ports found, ordered by device path (ttyS before ttyUSB, numbers in
// numeric order). A 16550-style port whose UART type is 0 (nothing there) is
// left out; so is a tty without a device (consoles, ptys).
std::vector<ZQComPortInfo> ZQEnumComPorts(const ZQComPortRoots& roots = ZQComPortRoots());
