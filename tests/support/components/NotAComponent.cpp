// A shared library that is no component library: the plug-in menu passes it over.
extern "C" int notAComponent() { return 1; }
