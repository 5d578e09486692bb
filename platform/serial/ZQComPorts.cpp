/*
 * Lists serial ports by walking the tty folder of sysfs and pairing its entries with adapter names
 * taken from the by-id links. ZQEnumComPorts builds the name map first, then filters and labels
 * the ttys, and sorts them last with NaturalLess. A root folder that does not exist counts as
 * empty: without by-id links the labels come from the tty name, and without the tty folder the
 * list is empty.
 */
#include "platform/serial/ZQComPorts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened or is empty.
std::string ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "usb-FTDI_FT232R_USB_UART_A9ABCD-if00-port0" gives "FTDI FT232R USB UART A9ABCD".
std::string NameFromById(std::string id) {
  if (id.rfind("usb-", 0) == 0) id = id.substr(4);
  // Cuts at the last "-if", which takes a "-port0" behind it along; an earlier "-if" stays part of
  // the name.
  if (const size_t ifpos = id.rfind("-if"); ifpos != std::string::npos) id = id.substr(0, ifpos);
  std::replace(id.begin(), id.end(), '_', ' ');
  return id;
}

// Orders names by their text with digit runs compared as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Nine digits always fit an unsigned long, so stoul cannot throw; longer runs are compared
      // by their first nine. "ttyUSB2" comes before "ttyUSB10" because 2 < 10, where plain text
      // order would reverse them.
      const unsigned long na = std::stoul(a.substr(i, std::min<size_t>(ei - i, 9)));
      const unsigned long nb = std::stoul(b.substr(j, std::min<size_t>(ej - j, 9)));
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // When one name is used up, the one with less text left comes first.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<ZQComPortInfo> ZQEnumComPorts(const ZQComPortRoots& roots) {
  std::vector<ZQComPortInfo> ports;
  std::error_code ec;

  // Names of adapters by the tty they point to.
  std::map<std::string, std::string> byId;
  for (const auto& entry : fs::directory_iterator(roots.serialById, ec)) {
    const fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) continue;
    // The key is the last part of the link target, "ttyUSB0" for "../../ttyUSB0". If two links
    // lead to the same tty, the first one met keeps its name.
    byId.emplace(target.filename().string(), NameFromById(entry.path().filename().string()));
  }

  for (const auto& entry : fs::directory_iterator(roots.sysClassTty, ec)) {
    const std::string name = entry.path().filename().string();
    const fs::path device = entry.path() / "device";
    if (!fs::exists(device, ec)) continue;  // virtual terminals, ptys, consoles
    ZQComPortInfo port;
    port.device = roots.dev + "/" + name;
    const fs::path driver = fs::read_symlink(device / "driver", ec);
    // A missing driver link only leaves this field empty; the port is still listed.
    if (!ec) port.driver = driver.filename().string();
    ec.clear();
    if (name.rfind("ttyS", 0) == 0) {
      // A 16550-style port is listed when a UART answers at its address.
      const std::string type = ReadLine(entry.path() / "type");
      if (type.empty() || type == "0") continue;
    }
    std::string label;
    // The adapter's own name wins over the label chosen by prefix.
    if (auto it = byId.find(name); it != byId.end()) label = it->second;
    else if (name.rfind("ttyS", 0) == 0) label = "Serial Port";
    else if (name.rfind("ttyUSB", 0) == 0) label = "USB Serial Port";
    else if (name.rfind("ttyACM", 0) == 0) label = "USB Modem Port";
    else label = "Serial Port";
    port.friendlyName = label + " (" + port.device + ")";
    ports.push_back(std::move(port));
  }
  std::sort(ports.begin(), ports.end(),
            [](const ZQComPortInfo& a, const ZQComPortInfo& b) { return NaturalLess(a.device, b.device); });
  return ports;
}
