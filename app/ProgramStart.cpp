#include "app/ProgramStart.h"

#include "documents/DocumentSlots.h"
#include "languages/frmLookup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "panes/frmWelcome.h"
#include "panes/frmWork.h"

#include <QMdiArea>

extern bool SkipTabClick;

namespace pellor::app {

namespace {

class Frame final : public StartFrame
{
public:
    void startDdeServer() override { m_frame.StartDdeServer(); }
    void load() override { m_frame.Form_Load(); }
    void settle() override
    {
        DocumentSlots::SlotHighWater = 0;
        DocumentSlots::FreeAll();
        m_frame.workDesk->Form_Resize();
        m_frame.lookupToolbox->Form_Resize();
        m_frame.assistantPane->Form_Resize();
    }
    QWidget *window() override { return &m_frame; }
    void focusActiveChild() override { m_frame.focusActiveChild(); }

private:
    frmMain m_frame;
};

} // namespace

StartProgram program()
{
    StartProgram start;
    start.makeFrame = []() -> std::unique_ptr<StartFrame> {
        ClosingAllWindows = false;
        SkipTabClick = false;
        return std::make_unique<Frame>();
    };
    start.showWelcome = [] { frmWelcome::ShowNewProj(false); };
    start.openFile = [](const QString &file) { OpenDocumentFile(file); };
    return start;
}

} // namespace pellor::app
