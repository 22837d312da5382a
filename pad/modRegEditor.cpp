#include "pad/modRegEditor.h"

#include "pad/frmEditor.h"
#include "platform/paths/AppPaths.h"

#include <QFileInfo>

using pellor::platform::AppPaths;

namespace pellor::pad {

QString LanguageFolder()
{
    const QString shared = AppPaths::languageFolder();
    if (QFileInfo(shared).isDir())
        return shared;
    return AppPaths::shippedData() + QStringLiteral("/language/");
}

QString CommandLineOf(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

frmEditor *Main(const QString &commandLine)
{
    auto *window = new frmEditor;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->LoadLanguages(LanguageFolder());
    window->showMaximized();
    if (!commandLine.isEmpty()) {
        QString name = commandLine;
        window->OpenFile(name);
    }
    return window;
}

} // namespace pellor::pad
