/*
 * Runs ZQEnumComPorts on a made-up device tree in a temporary directory, so the result does not
 * depend on the machine's own ports. AddTty lays out the entries, Roots passes their paths on, and
 * the expected list is compared in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/serial/ZQComPorts.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

// A small /sys/class/tty and /dev/serial/by-id of our own.
class ComPortsTest : public ::testing::Test {
protected:
  void AddTty(const std::string& name, const char* driver, const char* uartType) {
    const fs::path tty = fs::path(m_dir.File("sys")) / name;
    fs::create_directories(tty);
    // Without a driver the entry gets no "device" link, which is how the virtual terminals below
    // differ from ports.
    if (driver) {
      const fs::path device = fs::path(m_dir.File("devices")) / name;
      fs::create_directories(device);
      fs::create_directories(fs::path(m_dir.File("drivers")) / driver);
      fs::create_symlink(fs::path(m_dir.File("drivers")) / driver, device / "driver");
      fs::create_symlink(device, tty / "device");
    }
    if (uartType) std::ofstream(tty / "type") << uartType << "\n";
  }
  ZQComPortRoots Roots() {
    // Only "byid" is made here; "sys" exists once AddTty has run.
    fs::create_directories(m_dir.File("byid"));
    return {m_dir.File("sys"), m_dir.File("byid"), "/dev"};
  }
  CZQTempDir m_dir;
};

TEST_F(ComPortsTest, ListsDevicesWithTheirNamesInNumericOrder) {
  AddTty("ttyS0", "serial8250", "4");
  AddTty("ttyS1", "serial8250", "0");  // no UART there
  AddTty("ttyUSB10", "ftdi_sio", nullptr);
  AddTty("ttyUSB2", "ftdi_sio", nullptr);
  AddTty("ttyACM0", "cdc_acm", nullptr);
  AddTty("tty1", nullptr, nullptr);     // a virtual terminal
  AddTty("ptmx", nullptr, nullptr);
  const ZQComPortRoots roots = Roots();
  // Needs the directory Roots made. The link dangles, so only its last part, ttyUSB2, can tie it
  // to a port.
  fs::create_symlink("../../ttyUSB2", fs::path(roots.serialById) / "usb-FTDI_FT232R_USB_UART_A9X-if00-port0");

  const std::vector<ZQComPortInfo> ports = ZQEnumComPorts(roots);
  // Seven entries leave four: ttyS1, tty1 and ptmx drop out. ttyUSB2 precedes ttyUSB10, which
  // plain text order would reverse.
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].device, "/dev/ttyACM0");
  EXPECT_EQ(ports[0].friendlyName, "USB Modem Port (/dev/ttyACM0)");
  EXPECT_EQ(ports[1].device, "/dev/ttyS0");
  EXPECT_EQ(ports[1].friendlyName, "Serial Port (/dev/ttyS0)");
  EXPECT_EQ(ports[1].driver, "serial8250");
  EXPECT_EQ(ports[2].device, "/dev/ttyUSB2");
  // The link's name without "usb-" and "-if00-port0", underscores turned to blanks.
  EXPECT_EQ(ports[2].friendlyName, "FTDI FT232R USB UART A9X (/dev/ttyUSB2)");
  EXPECT_EQ(ports[3].device, "/dev/ttyUSB10");
}

TEST_F(ComPortsTest, NoPortsAtAll) {
  EXPECT_TRUE(ZQEnumComPorts(Roots()).empty());
  EXPECT_TRUE(ZQEnumComPorts({m_dir.File("missing"), m_dir.File("missing"), "/dev"}).empty());
}

}  // namespace
