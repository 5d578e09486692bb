// The system types a panel family has: the ZQ-7000 0 and 1, the ZQ-640 0 to
// 2, the ZQ-6400 family (product types 2 to 6) 3 to 7. The capacity tables
// (ZQProductLimits) and the structures serve these and no others.
#pragma once

// True when `productType` (0 to 6) has the system type `systemType`.
bool ZQIsProductSystemType(int productType, int systemType);
// True when the capacity tables answer for `productType` and `systemType`:
// a product 0 to 6 whose table does not ask the system type (the ZQ-6400
// family's answers only tell system type 3 apart), or one that asks it and
// has it. A lookup for anything else is a programming error.
bool ZQLimitsAnswerFor(int productType, int systemType);
