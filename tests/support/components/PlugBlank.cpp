#include "TestComponents.h"

class PlugBlankLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Classes.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        return createTestComponent<TestPlugInWithBreak>(className, parent, QStringLiteral("  "), true, false);
    }
};

#include "PlugBlank.moc"
