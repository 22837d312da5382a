#pragma once
// The main program as the start procedure (core/) is handed it: the frame
// window, the welcome page and the document opener.

#include "core/modMain.h"

namespace pellor::app {

StartProgram program();

} // namespace pellor::app
