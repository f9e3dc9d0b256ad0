#include "JXPath.h"
