#pragma once
// Where Pellor's files live. The program folder holds the binaries, plug-ins
// and components; the data folders live in a per-user data root that is seeded
// once from the shipped data/ beside the binaries; settings live in a per-user
// config root. Every program path is formed here and nowhere else.
//
// Folder names are case-sensitive on Linux and keep one spelling each.
// lookupFolder(), languageFolder(), libraryFolder() and appDataFolder() end in
// "/" because callers append file names to them directly; every other folder
// has no trailing "/". Nothing here tests whether a path exists, except
// seedDataRoot().

#include <QString>

namespace pellor::platform {

class AppPaths
{
public:
    static QString programFolder();   // folder of the running executable, no trailing "/"
    static QString shippedData();     // programFolder() + "/data"
    static QString dataRoot();        // $XDG_DATA_HOME/Pellor (default ~/.local/share/Pellor)
    static QString configRoot();      // $XDG_CONFIG_HOME/Pellor (default ~/.config/Pellor)

    // The companion programs keep their own roots: a program that is not
    // Pellor names itself once at start ("Veltobin" -> $XDG_DATA_HOME/Veltobin
    // and $XDG_CONFIG_HOME/Veltobin). An empty name returns to "Pellor".
    static void setRootName(const QString &name);

    // Copies shippedData() into dataRoot() the first time (a marker file in the
    // root records that it was done) and makes sure every data folder exists.
    // An existing file in the root is never overwritten. Returns false when a
    // file or folder could not be made; start-up goes on regardless.
    static bool seedDataRoot();
    // Name of the marker file inside dataRoot().
    static QString seedMarkerFile();

    static QString lookupFolder();    // .../lookup/
    static QString languageFolder();  // .../language/
    static QString libraryFolder();   // .../library/
    static QString appDataFolder();   // .../appdata/
    static QString scriptsFolder();
    static QString templatesFolder();
    static QString templateFilesFolder();
    static QString tempFolder();
    static QString autosaveFolder();  // temp/autosave
    static QString ftpFolder();
    static QString consoleFolder();
    static QString assistantsFolder();
    static QString docsFolder();

    // The temp folder and everything below it (autosave copies, downloaded
    // FTP files) belong to the user alone: folders 0700, files 0600.
    static bool isPrivatePath(const QString &path);
    // Makes `folder` and its missing parents; those inside the temp folder
    // are made (or set back to) 0700. False when the folder is not there after.
    static bool makeFolder(const QString &folder);
    // Takes group and other access off everything below the temp folder, as
    // earlier versions left it; seedDataRoot() calls it at every start.
    static void mendPrivateModes();

    static QString pluginsFolder();    // programFolder() + "/plugins"
    static QString componentsFolder(); // programFolder() + "/components"

    static QString noteCategoriesFile(); // appdata/categ.dat
    static QString taskCategoriesFile(); // appdata/catnote.dat

    // Tests and tools that do not run from the installed layout name the folder
    // that stands for the executable's (an empty text returns to the real one).
    static void setProgramFolder(const QString &folder);
};

} // namespace pellor::platform
