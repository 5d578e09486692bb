// The rows of a query of a correlation page on the job database. Only
// integers (keys, numbers, type codes) are ever formatted into the text.
#pragma once

#include <string>
#include <vector>

#include "platform/dao/DaoVariant.h"

std::vector<std::vector<CDaoVariant>> ZQPageRows(const std::string& sql);
