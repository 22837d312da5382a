#pragma once
// Registration of the program's file types and "Edit With" verbs.
//
// The HKEY_CLASSES_ROOT hive of the program's own registry store receives the
// full set of types and verbs; the desktop gets the three actions as hidden
// desktop entries and a MIME package for the own types (DesktopIntegration.h).

#include <QString>

// Writes the file types and verbs for the current "Most Files" list; failures
// are skipped.
void RegisterFileTypes();

// A new file type with one default verb; an extension that already has a type
// keeps it, and that type receives the writes. False when a write failed.
bool RegisterFileType(const QString &extension, const QString &typeName, const QString &icon,
                      const QString &caption, const QString &command);
// One more verb on an extension's type, never its default; an extension
// without a type gets a new one named after it. False when a write failed.
bool AddShellVerb(const QString &extension, const QString &caption, const QString &command);
// AddShellVerb for every extension of a ";"-separated list, the command
// starting program with the file.
void AddShellVerbForList(const QString &extensions, const QString &caption, const QString &program);

QString GetDefaultIcon(const QString &extension);
bool SetDefaultIcon(const QString &extension, const QString &icon);

// The extensions of a "Most Files|*.a;*.b" filter text, ";"-separated.
QString ShellExtensionList(const QString &patterns);
