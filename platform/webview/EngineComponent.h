#pragma once
// The one loader of the web engine component, for the views made from it.
// Not part of the layer's interface.

#include <QtGlobal>

namespace pellor::platform {

// The component's function of that name, loading the component the first
// time; null where it cannot be loaded. Before the first load the toolkit is
// set up to share OpenGL contexts with the engine: done at every start, that
// would load the OpenGL driver even when no page is ever shown.
QFunctionPointer engineFunction(const char *symbol);

} // namespace pellor::platform
