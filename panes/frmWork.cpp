#include "panes/frmWork.h"

frmWork::frmWork(QWidget *parent) : pellor::DockedPane(parent)
{
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("Workdesk"));
    // The project tree, library and script editor fill this area once the
    // work desk is built.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("workContent"));
}

void frmWork::layoutContent(const QRect &area) { m_content->setGeometry(area); }
