#include "corrpages/ZQCorrPageTable.h"

#include <map>

#include "corrpages/ZQPgNoCorrs.h"

namespace {

std::map<std::string, ZQCorrPageMaker>& Makers() {
  static std::map<std::string, ZQCorrPageMaker> makers;
  return makers;
}

}  // namespace

void ZQRegisterCorrPage(const std::string& className, ZQCorrPageMaker maker) {
  if (maker)
    Makers()[className] = std::move(maker);
  else
    Makers().erase(className);
}

std::unique_ptr<CZQPgBase> ZQMakeCorrPage(CZQPgParent* host, const SZQPageSpec& spec) {
  const auto it = Makers().find(spec.className);
  if (it != Makers().end()) {
    if (std::unique_ptr<CZQPgBase> page = it->second(host, spec)) return page;
  }
  return std::make_unique<CZQPgNoCorrs>(host);
}
