#include "views/ZQLookupStamp.h"

#include "platform/dao/DaoDatabase.h"

uint64_t SZQLookupStamp::Now(CDaoDatabase* database) {
  if (!database) return 0;
  // A commit of another connection shows once this one reads the file again:
  // a read of the data version does, and is cheap.
  database->GetValue("PRAGMA data_version");
  database->CheckDataVersion();
  return database->GetDataStamp() + 1;
}
