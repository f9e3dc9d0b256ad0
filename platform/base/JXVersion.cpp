#include "JXVersion.h"
