#pragma once
// Registration of the program's file types and "Edit With" verbs.

// Writes the file types and verbs for the current "Most Files" list; failures
// are skipped.
void RegisterFileTypes();
