// The Filequest library as the program loads it: one class, "IConnect".

#include "FilequestPlugIn.h"
#include "PellorComponent.h"

class FilequestLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Filequest.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *) override
    {
        if (className.compare(QLatin1String("IConnect"), Qt::CaseInsensitive) == 0)
            return new filequest::FilequestPlugIn;
        return nullptr;
    }
};

#include "FilequestLibrary.moc"
