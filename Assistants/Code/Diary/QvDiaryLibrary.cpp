// The library's entry for the component factory: the control "QvDiary.Diary".
#include "Diary.h"

#include <PellorComponent.h>

namespace qvdiary {

class QvDiaryLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "QvDiary.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        if (className.compare(QLatin1String("Diary"), Qt::CaseInsensitive) == 0)
            return new Diary(parent);
        return nullptr;
    }
};

} // namespace qvdiary

#include "QvDiaryLibrary.moc"
