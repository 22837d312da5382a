// The plug-in "Tagsmith.IConnect": the entry "&Tagsmith" of the Plug-ins
// menu, which shows the Tagsmith window for as long as the user keeps it open.
#include "frmHTML.h"

#include <PellorComponent.h>

#include <QPointer>

namespace tagsmith {

class IConnect : public QObject
{
    Q_OBJECT
public:
    IConnect() { setObjectName(QStringLiteral("IConnect")); }

    Q_INVOKABLE QVariant PlugMain(QObject *Connector, QObject *ThisInstance)
    {
        m_thisInstance = ThisInstance;
        // Returns once the user has closed the window; every run starts
        // from the design texts.
        frmHTML window(Connector);
        window.exec();
        return QVariant();
    }
    Q_INVOKABLE bool PlugBreak() const { return true; }
    Q_INVOKABLE QString PlugName() const { return QStringLiteral("&Tagsmith"); }
    Q_INVOKABLE QVariant PlugVersion(QVariant &Min, QVariant &Max)
    {
        Min = qint16(1);
        Max = qint16(1);
        return QVariant();
    }
    Q_INVOKABLE QVariant PlugAbout() { return QVariant(); }

private:
    QPointer<QObject> m_thisInstance; // kept, never used
};

class TagsmithLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Tagsmith.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *) override
    {
        if (className.compare(QLatin1String("IConnect"), Qt::CaseInsensitive) == 0)
            return new IConnect;
        return nullptr;
    }
};

} // namespace tagsmith

#include "TagsmithLibrary.moc"
