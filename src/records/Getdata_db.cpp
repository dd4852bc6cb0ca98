// The records are header-only; this keeps the header compiling on its own, warnings included.
#include "records/Getdata_db.h"
