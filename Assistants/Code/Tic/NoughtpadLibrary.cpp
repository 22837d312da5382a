// The library's entry for the component factory: the control "Noughtpad.Pad".
#include "Pad.h"

#include <PellorComponent.h>

namespace noughtpad {

class NoughtpadLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Noughtpad.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        if (className.compare(QLatin1String("Pad"), Qt::CaseInsensitive) == 0)
            return new Pad(parent);
        return nullptr;
    }
};

} // namespace noughtpad

#include "NoughtpadLibrary.moc"
