#pragma once
// Filequest's plug-in class, "IConnect": the Plug-ins menu shows its name
// and runs PlugMain with a new host object.

#include <QObject>
#include <QVariant>

namespace filequest {

class frmPlugin;

class FilequestPlugIn : public QObject
{
    Q_OBJECT
public:
    FilequestPlugIn();

    // Shows the search window modally; returns 0 once it is hidden or
    // closed and its search has ended.
    Q_INVOKABLE QVariant PlugMain(QObject *Connector, QObject *ThisInstance);
    Q_INVOKABLE QString PlugName() const { return QStringLiteral("&Search && Open Files.."); }
    Q_INVOKABLE void PlugVersion(QVariant &Min, QVariant &Max) const;
    Q_INVOKABLE void PlugAbout() const {}

    // The library's one window, made on first use and kept until closed.
    static frmPlugin *window(bool create);
};

} // namespace filequest
