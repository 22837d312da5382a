#include "core/modShellTypes.h"

// The desktop integration (file types, "Edit With" entries) is written by the
// file-type work; start-up and exit already call it at the right moments.
void RegisterFileTypes() {}
