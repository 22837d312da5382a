// The library's entry for the component factory: hosts create its three
// controls by the identifiers "QvExplorer.FolderFileTree",
// "QvExplorer.FolderFileList" and "QvExplorer.SystemImageList".

#include "Explorer Controls/FolderFileList.h"
#include "Explorer Controls/FolderFileTree.h"
#include "Explorer Controls/SystemImageList.h"

#include <PellorComponent.h>

namespace pellor::explorer {

class ExplorerLibrary : public QObject, public PellorComponentLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "QvExplorer.json")
    Q_INTERFACES(PellorComponentLibrary)
public:
    QObject *createComponent(const QString &className, QWidget *parent) override
    {
        if (className.compare(QLatin1String("FolderFileTree"), Qt::CaseInsensitive) == 0)
            return new FolderFileTree(parent);
        if (className.compare(QLatin1String("FolderFileList"), Qt::CaseInsensitive) == 0)
            return new FolderFileList(parent);
        if (className.compare(QLatin1String("SystemImageList"), Qt::CaseInsensitive) == 0)
            return new SystemImageList(parent);
        return nullptr;
    }
};

} // namespace pellor::explorer

#include "ExplorerLibrary.moc"
