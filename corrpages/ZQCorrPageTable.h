// The page classes of the correlations pane by name. CreatePage picks the
// pages of a selection from its tables by class name, page type and caption;
// each page class has a row with the maker of its pages in the table here. A class that no
// maker stands for yet gets the placeholder page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CZQPgBase;
class CZQPgParent;

// One cell of the page tables.
struct SZQPageDef {
  const char* className = "";
  uint8_t type = 0;        // the page's circuit type, 0: none
  unsigned caption = 0;    // string id of the tab
  int side = -1;           // pages of both sides: 0 input, 1 output; -1 none
  int hazardCorrType = 0;  // hazard zone pages: the correlation type
  uint8_t kind = 0;        // hazard zone pages and the circuits' hazard page: their item kind; else the class's own
};

using ZQCorrPageMaker = std::function<std::unique_ptr<CZQPgBase>(CZQPgParent* host, const SZQPageDef& def)>;

// Registers (or, with an empty maker, removes) a maker of a page class that
// takes the place of the program's own (kPages in the .cpp); tests use it.
void ZQRegisterCorrPage(const std::string& className, ZQCorrPageMaker maker);
// The page of a cell for a host: the registered class's page, else the placeholder.
std::unique_ptr<CZQPgBase> ZQMakeCorrPage(CZQPgParent* host, const SZQPageDef& def);
