/*
 * Runs the search window: it checks the criteria and folder, hands them to FileSearch, and shows
 * what comes back as rows that can be checked and opened. cmdGo_Click starts the walk on its own
 * thread; batches return on the GUI thread through takeFound into ResultModel, and searchFinished
 * ends the cycle. The caption of cmdGo is the shared state that tells whether a search runs.
 * Opening and choosing a folder go through Connector, which must be set before the window is
 * shown. Open only hides the window, so its rows survive to the next run, while closing joins the
 * thread and gives the window up.
 */
#include "frmPlugin.h"

#include "FileSearch.h"
#include "PellorComponent.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include <vector>

namespace filequest {

namespace {

const QString kTitle = QStringLiteral("Filequest");
// searching() compares the button's text with this string, so the caption must not be changed
// anywhere without regard to that test.
const QString kFind = QStringLiteral("&Find Files");
const QString kStop = QStringLiteral("&Stop..");

// Places are kept in twips, the window's own unit: 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    // Whole-number division drops any remainder: (120, 105, 6990, 270) becomes (8, 7, 466, 18) in
    // pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

// The result rows: a check box, the file name and its folder.
class ResultModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only the full path is stored; both columns are cut from it by nameLength. For
    // "/home/u/a.txt" with length 5, column 0 is the last 5 characters, "a.txt", and column 1 is
    // the rest, "/home/u/".
    struct Row
    {
        QString path; // the row's key
        qsizetype nameLength;
        bool checked = false;
    };

    // Rows have no children. A tree view asks for the rows below each row, so a valid parent must
    // answer 0 or the list would nest without end.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || size_t(index.row()) >= m_rows.size())
            return {};
        const Row &row = m_rows[size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return index.column() == 0 ? row.path.right(row.nameLength) : row.path.chopped(row.nameLength);
        if (role == Qt::CheckStateRole && index.column() == 0)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
            return false;
        // Any value other than Qt::Checked, a partial check included, clears the box. Going
        // through setChecked gives clicks on the box the same range test and notice as the other
        // callers.
        setChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("File") : QStringLiteral("Path");
        return {};
    }

    void append(const QString &prefix, const QStringList &names)
    {
        if (names.isEmpty())
            return;
        const int first = int(m_rows.size());
        // The last row is inclusive: with 3 rows present and 2 names added, the range is 3 to 4.
        // An empty list would give a last row before the first, hence the early return above.
        beginInsertRows({}, first, first + int(names.size()) - 1);
        for (const QString &name : names)
            m_rows.push_back({prefix + name, frmPlugin::NameFromPath(name, QStringLiteral("/")).size(), false});
        endInsertRows();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    void setChecked(int row, bool checked)
    {
        // Rows also come from callers of frmPlugin::setChecked, so one out of range is ignored
        // rather than trusted as an index.
        if (row < 0 || size_t(row) >= m_rows.size())
            return;
        m_rows[size_t(row)].checked = checked;
        emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    }

    void checkAll()
    {
        for (Row &row : m_rows)
            row.checked = true;
        // One notice covers the whole column instead of one per row. An empty model has no last
        // row to name, so nothing is sent then.
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::CheckStateRole});
    }

    // This refers to the live rows: append may move them and clear drops them, so don't keep the
    // reference across either.
    const std::vector<Row> &rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

frmPlugin::frmPlugin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPlugin"));
    setWindowTitle(QStringLiteral("Search For Files.."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(twips(0, 0, 7305, 5475).size());

    // Places are relative to the owner, so labels 0 and 1 are measured from the corner of Frame1
    // and the others from the window's.
    auto label = [this](QWidget *owner, int index, const char *text, QRect place) {
        lblSearch[index] = new QLabel(QString::fromLatin1(text), owner);
        lblSearch[index]->setGeometry(place);
    };
    label(this, 3, "Enter the required criteria and folder, and press 'Find Files' to begin search.",
          twips(120, 105, 6990, 270));

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::StyledPanel);
    frame1->setGeometry(twips(120, 420, 7020, 1335));
    label(frame1, 0, "Search Criteria :", twips(135, 315, 1455, 240));
    txtCriteria = new QLineEdit(QStringLiteral("*.*"), frame1);
    txtCriteria->setObjectName(QStringLiteral("txtCriteria"));
    txtCriteria->setGeometry(twips(1680, 270, 3735, 330));
    label(frame1, 1, "From Folder :", twips(150, 750, 1170, 240));
    txtFrom = new QLineEdit(frame1);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setGeometry(twips(1680, 720, 3390, 330));
    cmdFolder = new QPushButton(QStringLiteral(".."), frame1);
    cmdFolder->setObjectName(QStringLiteral("cmdFolder"));
    cmdFolder->setGeometry(twips(5130, 705, 270, 345));
    // QDialog's handling of Enter looks for a default QPushButton, which a QToolButton cannot be;
    // keyPressEvent therefore presses this one itself.
    cmdGo = new QToolButton(frame1);
    cmdGo->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    cmdGo->setIconSize(QSize(24, 24));
    cmdGo->setText(kFind);
    cmdGo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    cmdGo->setGeometry(twips(5790, 210, 1050, 945));
    cmdGo->setStyleSheet(QStringLiteral("QToolButton { background-color: white; border: 1px solid palette(mid); }"));

    label(this, 2, "Files..", twips(135, 1845, 2325, 240));
    m_model = new ResultModel(this);
    lstMain = new QTreeView(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setModel(m_model);
    lstMain->setRootIsDecorated(false);
    lstMain->setUniformRowHeights(true); // a long list stays quick to grow
    lstMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops text editing only. The check boxes need no editor: the delegate writes them
    // straight through setData.
    lstMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMain->setToolTip(QStringLiteral("Check the files to open, and then click the 'Open' button"));
    lstMain->setGeometry(twips(90, 2175, 7050, 1950));
    lstMain->header()->setStretchLastSection(false);
    // Widths can be set only once the model has given the header its columns. They come to 235 and
    // 470 pixels in a list 470 wide, so the list scrolls sideways, and the last column is kept
    // from stretching.
    lstMain->setColumnWidth(0, 3528 / 15);
    lstMain->setColumnWidth(1, 7056 / 15);
    // Mouse presses in an item view arrive at its viewport, so a filter on lstMain itself would
    // not see them.
    lstMain->viewport()->installEventFilter(this);

    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setGeometry(twips(4680, 4365, 1125, 390));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(5940, 4365, 1125, 390));
    for (QPushButton *button : {cmdFolder, cmdOpen, cmdClose})
        button->setAutoDefault(false); // Enter always presses "&Find Files"

    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::HLine);
    frame2->setFrameShadow(QFrame::Sunken);
    frame2->setGeometry(twips(75, 4845, 7110, 60));
    lblInfo = new QLabel(
        QStringLiteral("After the files are listed, check the files you need to open, and press the 'Open' button"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setGeometry(twips(120, 4980, 6945, 420));

    // Both signals are emitted on the GUI thread by queued calls, so the connected slots may touch
    // the model and widgets without a lock.
    m_search = new FileSearch(this);
    connect(m_search, &FileSearch::found, this, &frmPlugin::takeFound);
    connect(m_search, &FileSearch::finished, this, &frmPlugin::searchFinished);
    connect(cmdGo, &QToolButton::clicked, this, &frmPlugin::cmdGo_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmPlugin::cmdOpen_Click);
    connect(cmdFolder, &QPushButton::clicked, this, &frmPlugin::cmdFolder_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lstMain, &QTreeView::doubleClicked, this, [this] {
        const QModelIndex current = lstMain->currentIndex();
        if (current.isValid())
            setChecked(current.row(), !m_model->rows()[size_t(current.row())].checked);
    });

    // Subtracting the window's own centre gives its top left corner: an available area of 1920 by
    // 1040 at the origin has centre (959, 519), the 487 by 365 window has (243, 182), so it moves
    // to (716, 337).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmPlugin::~frmPlugin() = default;

QString frmPlugin::NameFromPath(const QString &Path, const QString &dLimiter)
{
    // Splitting at an empty delimiter would cut between characters and leave an empty last piece,
    // so the text is returned whole. Otherwise "a/b/c" at "/" gives "c", "a/b/" gives an empty
    // string, and a text without the delimiter comes back unchanged.
    if (dLimiter.isEmpty())
        return Path;
    return Path.split(dLimiter).last();
}

// True from the start of a search until searchFinished has run, which is later than the end of the
// thread because finished() is queued.
bool frmPlugin::searching() const { return cmdGo->text() != kFind; }

QStringList frmPlugin::rowPaths() const
{
    QStringList paths;
    for (const ResultModel::Row &row : m_model->rows())
        paths.append(row.path);
    return paths;
}

QStringList frmPlugin::checkedPaths() const
{
    QStringList paths;
    for (const ResultModel::Row &row : m_model->rows())
        if (row.checked)
            paths.append(row.path);
    return paths;
}

void frmPlugin::setChecked(int row, bool checked) { m_model->setChecked(row, checked); }

void frmPlugin::cmdGo_Click()
{
    if (searching()) {
        m_search->stop(); // the Stop button
        return;
    }
    // The old results go before the input is checked, so a refused search leaves an empty list.
    // The count is reset with them, as takeFound only adds to it.
    m_model->clear();
    FilesFound = 0;

    const std::optional<FilePattern> pattern = FilePattern::parse(txtCriteria->text());
    if (!pattern) {
        QMessageBox::information(this, kTitle, QStringLiteral("Invalid search criteria. Enter a valid criteria"));
        txtCriteria->clear();
        return;
    }
    const QString badFolder = QStringLiteral("Kindly specify a valid directory in the 'Search From' box");
    if (txtFrom->text().trimmed().isEmpty()) {
        QMessageBox::information(this, kTitle, badFolder);
        txtFrom->setFocus();
        return;
    }
    if (!txtFrom->text().endsWith(u'/'))
        txtFrom->setText(txtFrom->text() + u'/');
    // Only a whole path names a folder: the program's current folder is no
    // place the user chose.
    const QString from = txtFrom->text();
    const QFileInfo folder(from);
    // The text is tested as typed, so a leading space makes it a relative path and it is refused.
    // Listing a folder needs read permission, and reaching the entries in it needs execute
    // permission.
    if (!QDir::isAbsolutePath(from) || !folder.isDir() || !folder.isReadable() || !folder.isExecutable()) {
        QMessageBox::information(this, kTitle, badFolder);
        txtFrom->selectAll();
        txtFrom->setFocus();
        return;
    }

    cmdGo->setText(kStop);
    // FileSearch wants no trailing "/" except on the root: cleanPath turns "/home/u/" into
    // "/home/u" and leaves "/" alone.
    m_search->start(QDir::cleanPath(from), *pattern);
}

void frmPlugin::takeFound()
{
    // One found() may stand for several batches, so all that wait are taken. With 3 files from
    // "/a/b/" and then 2 from "/a/", the label ends as "5 Files Found. Searching /a/..".
    for (const FileSearch::Batch &batch : m_search->takeFound()) {
        m_model->append(batch.prefix, batch.names);
        FilesFound += batch.names.size();
        lblInfo->setText(QString::number(FilesFound) + QStringLiteral(" Files Found. Searching ") + batch.prefix
                         + QStringLiteral(".."));
    }
}

void frmPlugin::searchFinished(int unreadable)
{
    // Whatever still waits is added first, so that the final count matches the rows. A stopped
    // search ends here too, with the same message.
    takeFound();
    cmdGo->setText(kFind);
    QString info = QString::number(FilesFound) + QStringLiteral(" Files Found. Search Finished");
    if (unreadable == 1)
        info += QStringLiteral(" (1 folder could not be read)");
    else if (unreadable > 1)
        info += QStringLiteral(" (%1 folders could not be read)").arg(unreadable);
    lblInfo->setText(info);
    emit searchEnded();
}

void frmPlugin::cmdOpen_Click()
{
    // The paths are copied out, so the loop below does not depend on the model, which a search
    // still running may go on filling.
    const QStringList checked = checkedPaths();
    if (checked.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("No Files Selected"),
                              QStringLiteral("No files selected to open. Kindly check the files you need to open, "
                                             "and press this button again"));
        return;
    }
    hide(); // ends the modal display; the run returns once these are open
    for (const QString &path : checked)
        pellorCall(Connector, QStringLiteral("execfileopen"), {path});
}

void frmPlugin::cmdFolder_Click()
{
    const QString chosen = pellorCall(Connector, QStringLiteral("ExecShowFolder")).toString();
    // An empty answer keeps the folder already typed. A missing trailing "/" doesn't matter here,
    // since cmdGo_Click adds it.
    if (!chosen.isEmpty())
        txtFrom->setText(chosen);
}

void frmPlugin::keyPressEvent(QKeyEvent *event)
{
    // Dropped before QDialog sees it, as QDialog would reject the dialog on this key.
    if (event->key() == Qt::Key_Escape)
        return; // the window has no cancel button
    // During a search the same key stops it, because cmdGo_Click goes by the button's state.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        cmdGo->click(); // the window's default button, wherever the focus is
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPlugin::closeEvent(QCloseEvent *event)
{
    // Closing ends the search, and the window with it: the next run starts afresh.
    m_search->stop();
    // The thread delivers into m_search, so it must end before the window goes. The stop comes
    // first; otherwise this would block until the whole tree had been walked.
    m_search->wait();
    event->accept();
    // Deletion happens later, so this flag tells FilequestPlugIn::window to let go of this window
    // and make a new one meanwhile. The delete attribute is set only here, which is why hiding by
    // Open keeps the window.
    m_unloaded = true;
    setAttribute(Qt::WA_DeleteOnClose);
    QDialog::closeEvent(event);
}

bool frmPlugin::eventFilter(QObject *watched, QEvent *event)
{
    // Shift with the right button checks every row. The modifiers must be Shift alone, so
    // Ctrl+Shift does nothing extra, and the press is still passed on below.
    if (watched == lstMain->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::ShiftModifier)
            m_model->checkAll();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace filequest
