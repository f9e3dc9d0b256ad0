// The main-window slots that custom-keyed commands without a ribbon slot call by name.
#pragma once

#include <utility>
#include <vector>

// Slot name and argument count of each command of the table.
std::vector<std::pair<const char*, int>> shortcutCommandSlots();
