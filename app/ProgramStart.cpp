#include "app/ProgramStart.h"

#include "automation/PluginMenu.h"
#include "core/PictureFile.h"
#include "documents/DocumentSlots.h"
#include "languages/frmLookup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "panes/frmWelcome.h"
#include "panes/AssistantLoader.h"
#include "panes/frmWork.h"
#include "platform/components/ComponentFactory.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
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

// The component libraries the frame's load makes objects of: the assistant
// controls of the assistant lists and the plug-ins.
QStringList componentsOfTheLoad()
{
    using pellor::platform::AppPaths;
    QStringList progIds;
    for (const auto &entry : pellor::panes::ReadAssistantLists())
        progIds << entry.progId;
    for (const QString &file : QDir(AppPaths::pluginsFolder()).entryList(QDir::Files, QDir::Name))
        if (const QString progId = pellor::automation::PluginProgId(file); !progId.isEmpty())
            progIds << progId;
    return progIds;
}

// The lookup toolbox's pictures, which its first list shows: small files.
QStringList picturesOfTheLoad()
{
    constexpr int kMostFiles = 64;
    constexpr qint64 kLargestFile = 512 * 1024;
    const QDir folder(pellor::platform::AppPaths::lookupFolder() + QStringLiteral("images"));
    QStringList paths;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (paths.size() == kMostFiles)
            break;
        if (file.size() <= kLargestFile)
            paths << file.absoluteFilePath();
    }
    return paths;
}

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
    // Their libraries load, and the pictures are read, while the splash draws.
    // The welcome page shows the style's standard pictures, which the image
    // reader reads only after it has woken every format plug-in.
    start.prepare = [](StartAction action) {
        pellor::platform::ComponentFactory::preload(componentsOfTheLoad());
        pellor::prefetchPictureFiles(picturesOfTheLoad());
        if (action == StartAction::Welcome)
            pellor::loadImageFormatsAhead();
    };
    return start;
}

} // namespace pellor::app
