#include "views/ZQCorrsPane.h"

namespace {

// Built on first use, so a registration during static initialization finds it ready; until one is
// made, CreateHidden returns nullptr.
IZQCorrsPane::HiddenFactory& Factory() {
  static IZQCorrsPane::HiddenFactory factory;
  return factory;
}

}  // namespace

void IZQCorrsPane::SetHiddenFactory(HiddenFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IZQCorrsPane> IZQCorrsPane::CreateHidden(CZQNodeBase* node) {
  return Factory() ? Factory()(node) : nullptr;
}
