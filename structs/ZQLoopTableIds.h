// Loop tables of one CPU under one structure id. A loop table's id is a base
// id plus the loop's index among the adjacent loops of its type on its CPU,
// so loops of two types on one CPU may share an id: the panel keeps one
// table under it, and reading the panel gives that table to every loop of
// the id. The rule, defined here alone: a table that names no circuit
// carries nothing and gives way to the one that does; two tables that both
// name circuits and differ clash.
#pragma once

#include <utility>

#include "structs/ZQStruct.h"

// The first two tables of `list` (in list order) that clash; none when no
// two do.
std::pair<const CZQLoopStruct*, const CZQLoopStruct*> ZQFindLoopTableClash(const CZQStructList& list);
// Whether `s` is a loop table that names no circuit while another table of
// its CPU and id in `list` does: a send leaves it out, so that the panel
// keeps the table that carries the circuits.
bool ZQIsShadowedLoopTable(const CZQStructList& list, const CZQStruct& s);
