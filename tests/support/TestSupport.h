#pragma once
// Shared helpers for the Qt Test executables.
#include "FakeHttpServer.h"
#include "ModalResponder.h"
#include "TestConfigDir.h"
