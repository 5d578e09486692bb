/*
 * Maps model rows to members and picks the model for a product, system type and brand. When
 * several rows match, GetModel checks each candidate's feature limits against the panel's hardware
 * and returns the first that fits.
 */
#include "database/recordsets/SetSYSModels.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSModelFeatures.h"

CSetSYSModels::CSetSYSModels(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSModels::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Model]", m_Model);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[Brand]", m_Brand);
  DFX_Byte(pFX, "[SystemType]", m_SystemType);
  DFX_Text(pFX, "[Tag]", m_Tag);
}

namespace {
// Doubles as the failure result, so no real model may be numbered 255.
constexpr uint8_t NO_MODEL = 255;
enum class EFit { Fits, DoesNotFit, Unknown };

// Whether one feature row of a model fits the panel's hardware.
EFit FeatureFits(const CSetSYSModelFeatures& feature, const IZQPanelHardware& hardware) {
  switch (feature.m_Feature) {
    case CSetSYSModelFeatures::FEATURE_DIALER: {
      theApp.Trace("Dialer %d - %d\n", feature.m_Min, feature.m_Max);
      const bool has = hardware.HasDialer();
      // Limits 1 to 1 reject a panel without a dialer, 0 to 0 reject one with it, and 0 to 1
      // accept both.
      return (!has && feature.m_Min > 0) || (has && feature.m_Max == 0) ? EFit::DoesNotFit : EFit::Fits;
    }
    case CSetSYSModelFeatures::FEATURE_DISPLAY_FRAMES: {
      theApp.Trace("DLW540 %d - %d\n", feature.m_Min, feature.m_Max);
      const bool has = hardware.HasDisplayFrames();
      return (!has && feature.m_Min >= 1) || (has && feature.m_Max == 0) ? EFit::DoesNotFit : EFit::Fits;
    }
    default:
      return EFit::Unknown;
  }
}
}  // namespace

uint8_t CSetSYSModels::GetModel(uint8_t productType, uint8_t systemType, uint8_t brand,
                                const IZQPanelHardware* hardware) {
  theApp.Trace("CSetSYSModels::GetModel\n");
  // System type 1 shares the models of system type 2.
  const int lookupSystemType = systemType == 1 ? 2 : systemType;
  // For product 4, system type 1 and brand 3 this asks for ProductType 4, SystemType 2 and Brand
  // 3.
  m_strFilter = ZQFormat("ProductType = %d AND SystemType = %d AND Brand = %d ", productType, lookupSystemType, brand);
  m_filterParams.clear();
  m_strSort.clear();
  if (!OpenFiltered()) return NO_MODEL;
  // A DAO record count covers only the rows visited so far, so the set goes to the end before
  // counting and back to the first row.
  MoveLast();
  const long count = GetRecordCount();
  MoveFirst();
  // A single match is returned without looking at the hardware.
  if (count == 1) return m_Model;
  if (!hardware) return NO_MODEL;

  for (; !IsEOF(); MoveNext()) {
    theApp.Trace("CSetSYSModels::GetModel: Is it a %s?\n", m_Tag.c_str());
    CSetSYSModelFeatures features(GetZQDatabase());
    features.m_strFilter = ZQFormat("Model = %d", m_Model);
    bool fits = true;
    // A model without feature rows has no limits to break and counts as fitting.
    if (features.OpenFiltered()) {
      for (; !features.IsEOF() && fits; features.MoveNext()) {
        const EFit fit = FeatureFits(features, *hardware);
        // An unknown feature number ends the whole search, not just this candidate.
        if (fit == EFit::Unknown) {
          ZQVERIFY_FAILED();
          return NO_MODEL;
        }
        fits = fit == EFit::Fits;
      }
    }
    if (fits) return m_Model;
  }
  return NO_MODEL;
}
