// The frame's help: the Help menu's pages, the help file and the product's
// web site, the credits and the about box, and ShowHelpDocument, which the
// welcome page uses too.

#include "core/frmAbout.h"
#include "core/frmCred.h"
#include "core/modMain.h"
#include "core/modShell.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/frmMain.h"
#include "platform/prompt/Prompt.h"

#include <QVariant>

namespace {

// What stands for the error a document that cannot be opened raises: the
// desktop shows nothing of its own here, so the frame says it.
QString openError(const QVariant &docpath, QString *target)
{
    if (!docpath.isValid() || docpath.isNull())
        return QStringLiteral("Invalid use of Null");
    if (!docpath.canConvert<QString>() || docpath.typeId() == QMetaType::QVariantList
        || docpath.typeId() == QMetaType::QStringList || docpath.typeId() == QMetaType::QVariantMap)
        return QStringLiteral("Type mismatch");
    *target = docpath.toString();
    return QString();
}

} // namespace

QVariant frmMain::ShowHelpDocument(const QVariant &Docpath)
{
    QString target;
    QString error = openError(Docpath, &target);
    if (error.isEmpty()) {
        switch (pellor::ShellOpen(target, this)) {
        case pellor::ShellFileNotFound:
            error = QStringLiteral("Cannot find '%1'. Make sure the name is typed correctly, and then try again.")
                        .arg(target);
            break;
        case pellor::ShellNoAssociation:
            error = QStringLiteral("There is no application set to open '%1'.").arg(target);
            break;
        default:
            break;
        }
    }
    if (!error.isEmpty())
        pellor::platform::MsgBox(error, pellor::platform::vbOKOnly);
    return QVariant();
}

bool frmMain::helpMenuAction(const QString &name)
{
    using pellor::mainwindow::helpPagePath;
    // A missing help file or no viewer for it is said, not left silent.
    if (name == QLatin1String("mnuHelpChm") || name == QLatin1String("genhelp") || name == QLatin1String("mnuQst") || name == QLatin1String("mnuSubFolder")
        || name == QLatin1String("mnuAff")) {
        ShowHelpDocument(helpPagePath(name));
        return true;
    }
    if (name == QLatin1String("mnuHWebsite")) {
        pellor::ShellOpen(pellor::ProductWebAddress, this);
        return true;
    }
    if (name == QLatin1String("mnuCredits")) {
        mnuCredits_Click();
        return true;
    }
    return false;
}

void frmMain::showabout()
{
    frmAbout box(this);
    box.exec();
}

void frmMain::mnuCredits_Click()
{
    frmCred credits(this);
    credits.exec();
}
