#include "FilequestPlugIn.h"

#include "PellorComponent.h"
#include "frmPlugin.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>

namespace filequest {

namespace {
QPointer<frmPlugin> s_window;
}

FilequestPlugIn::FilequestPlugIn() { setObjectName(QStringLiteral("IConnect")); }

frmPlugin *FilequestPlugIn::window(bool create)
{
    if (s_window && s_window->unloaded())
        s_window = nullptr; // it goes once the events of its closing have run
    if (!s_window && create)
        s_window = new frmPlugin;
    return s_window;
}

QVariant FilequestPlugIn::PlugMain(QObject *Connector, QObject *ThisInstance)
{
    frmPlugin *form = window(true);
    form->Connector = Connector;
    form->ThisInstance = ThisInstance;
    form->txtFrom->setText(pellorCall(Connector, QStringLiteral("ExecGetProjectFolder")).toString());
    QPointer<frmPlugin> guard(form);
    form->exec();
    // "&Open" hides the window while a search may still run; the run ends
    // with the search, as the host object is only lent for the run.
    if (guard && guard->searching()) {
        QEventLoop wait;
        QObject::connect(guard.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
        QObject::connect(guard.data(), &frmPlugin::searchEnded, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return qint16(0);
}

void FilequestPlugIn::PlugVersion(QVariant &Min, QVariant &Max) const
{
    Min = qint16(1);
    Max = qint16(1);
}

} // namespace filequest
