// The window's commands that the canvas's keys run.
#include "WindowFrame.h"

