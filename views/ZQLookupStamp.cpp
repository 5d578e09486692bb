#include "views/ZQLookupStamp.h"

#include "platform/dao/DaoDatabase.h"

uint64_t SZQLookupStamp::Now(CDaoDatabase* database) {
  if (!database) return 0;
  database->CheckDataVersion();
  return database->GetDataStamp() + 1;
}
