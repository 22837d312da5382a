#include "languages/frmLookup.h"

frmLookup::frmLookup(QWidget *parent) : pellor::DockedPane(parent)
{
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(QStringLiteral("Lookup Toolbox"));
    // The tag tabs and entries fill this area once the toolbox is built.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("lookupContent"));
}

void frmLookup::layoutContent(const QRect &area) { m_content->setGeometry(area); }
