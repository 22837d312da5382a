#include "TestComponents.h"

class PlugFailsLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Classes.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        return createTestComponent<TestPlugIn>(className, parent, QStringLiteral("Plug Fails"), false, true);
    }
};

#include "PlugFails.moc"
