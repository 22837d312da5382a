#pragma once
// The work desk pane, docked as "workpanel": the project folder, the library
// and the scripts.

#include "core/DockedPane.h"

class frmWork : public pellor::DockedPane
{
    Q_OBJECT
public:
    explicit frmWork(QWidget *parent = nullptr);

    // Project folder shown in the work desk ("" when none).
    QString projectPath() const { return m_projectPath; }
    void setProjectPath(const QString &path) { m_projectPath = path; }

protected:
    void layoutContent(const QRect &area) override;

private:
    QWidget *m_content = nullptr;
    QString m_projectPath;
};
