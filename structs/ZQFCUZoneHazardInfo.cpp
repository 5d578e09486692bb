/*
 * Turns the hazard zone rows of a job version into a packed byte table and back again. BuildData
 * clears the whole image, writes one 55-byte entry per zone in zone-number order and counts the
 * free entry along with them. ExtractData walks the entries up to the first free one, adds a zone
 * row for each and hangs its circuits on the zone number it gets back. Both directions, and the C
 * text from Dump, use the offsets in the header, so a change to the layout touches all three.
 */
#include "structs/ZQFCUZoneHazardInfo.h"

#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetHazCkts.h"
#include "database/recordsets/SetHazardZones.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUZoneHazardInfo, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr int kIdsInTagName = 3086;  // "in Tag Name:"
}  // namespace

// Writes the state that means "nothing here": zeros for label, delays and flag, but all ones for
// the type word, the two type bytes and the circuits, where 0 could be a real value. The caller
// keeps `index` within 0 to 6; entry 2, for example, starts at byte 110.
void CZQFCUZoneHazardInfo::ClearEntry(int index) {
  uint8_t* e = m_Image + ENTRY_SIZE * index;
  std::memset(e, 0, ENTRY_SIZE);
  PutWord(e + TYPE, 0xFFFF);
  e[CROSS_ZONE_TYPE] = 0xFF;
  e[ABORT_TYPE] = 0xFF;
  PutWord(e + CORR5_CKT, 0xFFFF);
  PutWord(e + CORR6_CKT, 0xFFFF);
}

void CZQFCUZoneHazardInfo::BuildData() {
  m_nEntries = 0;
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d", GetName().c_str(), m_nCPUNo);
  // The entry after the last zone is not written again below, so this clearing is what leaves the
  // 0xFFFF type word that ends the list.
  for (int i = 0; i < MAX_ENTRIES; ++i) ClearEntry(i);
  // A refusal in the loop below leaves the table marked invalid, and ExtractData then refuses it.
  m_bValid = 0;
  CSetHazardZones zones;
  int count = 0;
  if (zones.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo")) {
    for (; !zones.IsEOF(); zones.MoveNext(), ++count) {
      // Six zones and the free entry fill the table; a seventh zone is refused.
      if (count >= MAX_ENTRIES - 1) throw CZQError(210, this, "");
      uint8_t* e = m_Image + ENTRY_SIZE * count;
      // A label longer than its field is refused, never cut.
      if (ZQConvertT2A(e, LABEL_SIZE, zones.m_Tag) != 0) throw CZQError(223, ZQLoadString(kIdsInTagName), zones.m_Tag);
      PutWord(e + TYPE, zones.m_Type);
      e[CROSS_ZONE_TYPE] = zones.m_CrossZoneType;
      e[ABORT_TYPE] = zones.m_AbortType;
      e[DELAY] = static_cast<uint8_t>(zones.m_Delay);
      PutWord(e + SOAK_DELAY, static_cast<uint16_t>(zones.m_SoakDelay));
      PutWord(e + MAN_RELEASE_DELAY, static_cast<uint16_t>(zones.m_ManReleaseDelay));
      // Correlation types 5 and 6 each have one circuit field. Only the row the recordset opens on
      // is used; without a row the field keeps the 0xFFFF from ClearEntry, which extraction reads
      // as no circuit.
      for (uint8_t corrType : {uint8_t{5}, uint8_t{6}}) {
        CSetHazIptCkts ipts;
        if (ipts.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo", "ZoneNo = ? AND CorrType = ?",
                             {CDaoVariant(static_cast<int>(zones.m_ZoneNo)), CDaoVariant(static_cast<int>(corrType))}))
          PutWord(e + (corrType == 5 ? CORR5_CKT : CORR6_CKT), static_cast<uint16_t>(ipts.m_CktNo));
      }
      e[MAN_OVER_ABORT] = zones.m_ManOverAbort ? 1 : 0;
    }
  }
  // The free entry is counted too: two zones give 3, and no zones at all give 1.
  EndBuild(count + 1);
}

void CZQFCUZoneHazardInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(213, this, "");
  CSetHazardZones zones;
  zones.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo");
  CSetHazIptCkts ipts;
  ipts.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo");
  // The count is capped at 7 so that the loop cannot read past the image.
  const int count = m_nEntries < MAX_ENTRIES ? m_nEntries : MAX_ENTRIES;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = m_Image + ENTRY_SIZE * i;
    const uint16_t type = GetWord(e + TYPE);
    if (type == 0xFFFF) break;
    std::string label;
    if (ZQConvertA2T(label, e, LABEL_SIZE) != 0)
      throw CZQError(223, ZQLoadString(kIdsInTagName), ZQFieldText(reinterpret_cast<const char*>(e), LABEL_SIZE));
    // The zone number comes from AddZone, not from the entry, which holds none. The circuits below
    // need it, so the zone has to be added first.
    const int16_t zone = zones.AddZone(label, static_cast<uint8_t>(type), e[CROSS_ZONE_TYPE], e[ABORT_TYPE], e[DELAY],
                                       static_cast<int16_t>(GetWord(e + SOAK_DELAY)),
                                       static_cast<int16_t>(GetWord(e + MAN_RELEASE_DELAY)), e[MAN_OVER_ABORT] != 0);
    const uint16_t ckt5 = GetWord(e + CORR5_CKT);
    const uint16_t ckt6 = GetWord(e + CORR6_CKT);
    if (ckt5 != 0xFFFF) ipts.AddCkt(zone, static_cast<int16_t>(ckt5), 5);
    if (ckt6 != 0xFFFF) ipts.AddCkt(zone, static_cast<int16_t>(ckt6), 6);
  }
}

void CZQFCUZoneHazardInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT FCU_HAZARD_ZONE_INFO_6400 gFCUZoneHazardInfos" << "[MAX_FCU_HAZARD_ZONE_INFO] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    const uint8_t* e = m_Image + ENTRY_SIZE * i;
    std::string label;
    // A label that cannot be converted is shown as empty, so the rest of the entry still gets
    // printed; ExtractData refuses such a label instead.
    if (ZQConvertA2T(label, e, LABEL_SIZE) != 0) label.clear();
    uint16_t type, soak, manRelease, ckt5, ckt6;  // as they stand in the image
    std::memcpy(&type, e + TYPE, 2);
    std::memcpy(&soak, e + SOAK_DELAY, 2);
    std::memcpy(&manRelease, e + MAN_RELEASE_DELAY, 2);
    std::memcpy(&ckt5, e + CORR5_CKT, 2);
    std::memcpy(&ckt6, e + CORR6_CKT, 2);
    const std::string quoted = "\"" + ZQEscapeCString(label) + "\"";
    dc << ZQFormat("{ %44s, 0x%04x, 0x%02x, 0x%02x, %2i, %4i, %2i, 0x%04x, 0x%04x, %1i }", quoted.c_str(), type,
                   e[CROSS_ZONE_TYPE], e[ABORT_TYPE], e[DELAY], soak, manRelease, ckt5, ckt6, e[MAN_OVER_ABORT]);
    dc << (i + 1 < MAX_ENTRIES ? ",\n" : " \n");
  }
  dc << "};";
}
