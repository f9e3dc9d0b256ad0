#include "UnitUtil.h"

double UnitUtil::dpiScale() { return 1.0; }
