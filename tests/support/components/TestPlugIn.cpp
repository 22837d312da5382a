// One test plug-in library; CMake builds it several times, each with its own
// TEST_PLUG_CLASS, TEST_PLUG_CAPTION, TEST_PLUG_BREAK and TEST_PLUG_FAILS.
#include "TestComponents.h"

class TestLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Classes.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        return createTestComponent<TEST_PLUG_CLASS>(className, parent, QStringLiteral(TEST_PLUG_CAPTION),
                                                    TEST_PLUG_BREAK, TEST_PLUG_FAILS);
    }
};

#include "TestPlugIn.moc"
