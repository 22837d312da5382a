#include "mainwindow/CommandTable.h"

#include <exception>

namespace pellor::mainwindow {

namespace {

constexpr DesignAction none{};

// Order matters: the first entry whose name equals the key wins.
// "tile_horrizontal" and "casade" are the names the Window menu's captions make.
constexpr CommandEntry kTable[] = {
    {"new_project", "ShowNewProj", none, true},
    {"new_document", "New_Document", none, true},
    {"open_document", "Open_Document", none, true},
    {"close_document", "Close_Document", none, true},
    {"open_project_folder", "Open_Project_Folder", none, true},
    {"close_project_folder", "Close_Project_Folder", none, true},
    {"open_from_ftp", "Open_From_FTP", none, true},
    {"save_to_ftp", "Save_To_FTP", none, true},
    {"save_document", "Save_Document", none, true},
    {"save_document_as", "Save_Document_As", none, true},
    {"save_all", "Save_All", none, true},
    {"print", "PrintFile", none, true},
    {"printer_setup", "Printer_Setup", none, true},
    {"refresh", "Refresh", none, true},
    {"refresh_lookup_folder", "Refresh_lookup_Folder", none, true},
    {"refresh_library_folder", "Refresh_Library_Folder", none, true},
    {"active_document_properties", "Active_Document_Properties", none, true},
    {"undo", "undofile", none, true},
    {"redo", "redofile", none, true},
    {"cut", "cutfile", {5003, 2}, true},
    {"copy", "copyfile", {5002, 2}, true},
    {"paste", "pastefile", {5032, 2}, true},
    {"delete", "deletefile", {5004, 2}, true},
    {"select_all", "Select_All", {5035, 2}, true},
    {"select_line", "Select_Line", none, true},
    {"export_selection_to_library", "Export_Selection_To_Library", none, true},
    {"export_file_to_library", "Export_File_To_Library", none, true},
    {"clear_output_window", "Clear_Output_Window", none, true},
    {"date/time", "datetimefile", none, true},
    {"lookup_toolbox", "Lookup_Toolbar", none, true},
    {"show_workdesk", "Show_Workdesk", none, true},
    {"assistant_pane", "Assistor_Pane", none, true},
    {"toolbar", "", none, true},
    {"status_bar", "Status_Bar", none, true},
    {"window_tabs", "window_tabs", none, true},
    {"browser", "Browser", none, true},
    {"white_spaces", "White_Spaces", none, true},
    {"find", "findfile", {5008, 1}, true},
    {"find_next", "Find_Next", none, true},
    {"find_previous", "Find_Previous", none, true},
    {"replace", "replacefile", none, true},
    {"goto_line", "Goto_Line", none, true},
    {"compile/build/preview", "Compile_And_Run", none, true},
    {"compile_using_batch_file", "Execute_Batch", none, true},
    {"enable_autosave", "Enable_Autosave", none, true},
    {"run_with_associated_program", "Run_With_Program", none, false},
    {"file_associations", "", none, true},
    {"show_file_in_browser", "Show_File_in_Browser", none, false},
    {"home", "Home", none, true},
    {"go_back", "Go_Back", none, true},
    {"go_forward", "Go_Forward", none, true},
    {"stop", "StopBrowser", none, true},
    {"binary_editor", "Binary_Editor", none, false},
    {"editor_options", "Options", none, true},
    {"tile_horrizontal", "Tile_Horrizontal", none, true},
    {"tile_vertical", "Tile_Vertical", none, true},
    {"arrange_icons", "Arrange_Icons", none, true},
    {"casade", "Casade", none, true},
    {"close_all_windows", "Close_All_Windows", none, true},
    {"help_center", "General_Help", none, true},
    {"general_help", "General_Help", none, true},
    {"goto_product_website", "Goto_Product_Website", none, true},
    {"read_product_license", "Read_Product_License", none, true},
    {"about_pellor", "showabout", none, true},
    {"console_color_options", "Console_Color", none, true},
    {"exit", kExitBody, none, true},
};

static_assert(std::size(kTable) == 66);

QString runGuarded(const std::function<QString()> &fn)
{
    // A body is meant to hand its failure back as text; one that throws anyway
    // must not take the dispatcher down with it.
    try {
        return fn();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

} // namespace

std::span<const CommandEntry> commandTable() { return kTable; }

QString normaliseCommandText(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (QChar c : text) {
        if (c == u'.' || c == u'&')
            continue;
        key.append(c == u' ' ? QChar(u'_') : c);
    }
    return key.toLower();
}

const CommandEntry *findCommand(QStringView key)
{
    for (const CommandEntry &e : kTable) {
        if (key == QLatin1StringView(e.name))
            return &e;
    }
    return nullptr;
}

void CommandDispatcher::setBody(const QString &bodyName, Body body)
{
    if (body)
        m_bodies[bodyName] = std::move(body);
    else
        m_bodies.erase(bodyName);
}

QString CommandDispatcher::ExecM(const QString &MenuText)
{
    m_guard = false;
    QString result = ExecCmd(MenuText);
    m_guard = true;
    return result;
}

QString CommandDispatcher::ExecCmd(const QString &MenuText)
{
    QString result;

    // Steps 2 and 3 never report: a view mode that cannot be read counts as the code view.
    int viewMode = 0;
    if (m_host.viewMode)
        runGuarded([&] { viewMode = m_host.viewMode(); return QString(); });
    if (viewMode == 1 && m_host.updateText)
        runGuarded([&] { m_host.updateText(); return QString(); });

    if (m_guard) {
        // A direct call right after ExecM: it only re-arms the dispatcher.
        m_guard = false;
        return QString();
    }

    bool focusBack = true;
    if (const CommandEntry *entry = findCommand(normaliseCommandText(MenuText))) {
        focusBack = entry->focusBack;
        if (viewMode != 0 && entry->hasDesignAction()) {
            if (m_host.designExecCommand) {
                const DesignAction d = entry->design;
                result = runGuarded([&] { return m_host.designExecCommand(d.command, d.option); });
            }
        } else if (*entry->body) {
            // Copy the body out: it may register or drop bodies while it runs.
            auto it = m_bodies.find(QString::fromLatin1(entry->body));
            if (it != m_bodies.end()) {
                const Body body = it->second;
                result = runGuarded(body);
            }
        }
    }

    if (focusBack && m_host.focusActiveChild)
        runGuarded([&] { m_host.focusActiveChild(); return QString(); });
    return result;
}

} // namespace pellor::mainwindow
