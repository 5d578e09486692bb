/*
 * Binds the transaction guard to a workspace; a guard built from a database opens its level on
 * that database's whole workspace.
 */
#include "platform/dao/DaoTransaction.h"

#include "core/ZQTrace.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

void DaoTraceRollbackFailure(const char* text) noexcept { ZQTrace("CDaoTransaction: rollback failed: %s\n", text); }

CDaoTransaction::CDaoTransaction(CDaoWorkspace& workspace) : CDaoTransactionOf<CDaoWorkspace>(workspace) {}

CDaoTransaction::CDaoTransaction(CDaoDatabase& db) : CDaoTransactionOf<CDaoWorkspace>(db.GetWorkspace()) {}
