/*
 * Takes the entry limit of the output-zone table from FCU_MAX_OPT_ZN through LimitEntries.
 */
#include "structs/ZQSCU640OptZnInfo.h"

#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640OptZnInfo, CZQSCUOptZnInfo, CZQStruct::SCHEMA)

int CZQSCU640OptZnInfo::GetMaxEntries() const { return LimitEntries(ZQLimit::FCU_MAX_OPT_ZN, 1); }
