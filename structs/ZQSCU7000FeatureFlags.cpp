/*
 * Registers the product-type-0 flag word for serialization and adds no other behaviour.
 */
#include "structs/ZQSCU7000FeatureFlags.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU7000FeatureFlags, CZQSCUFeatureFlags, CZQStruct::SCHEMA)
