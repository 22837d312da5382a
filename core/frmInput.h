#pragma once
// The input prompt window lives with the prompt service that shows it; this
// header keeps it reachable where the program's other modules live.
#include "platform/prompt/frmInput.h"
