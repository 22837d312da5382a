#pragma once
// The lookup toolbox pane, docked as "lookpanel".

#include "core/DockedPane.h"

class frmLookup : public pellor::DockedPane
{
    Q_OBJECT
public:
    explicit frmLookup(QWidget *parent = nullptr);

protected:
    void layoutContent(const QRect &area) override;

private:
    QWidget *m_content = nullptr;
};
