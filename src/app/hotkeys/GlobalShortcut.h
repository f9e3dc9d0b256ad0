#pragma once
// The hot key class lives beside the shortcut table that owns it.
#include "../../widgets/GlobalShortcut.h"
