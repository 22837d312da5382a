#include "Explorer Controls/FolderFileList.h"

#include "platform/Twips.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <vector>

namespace pellor::explorer {

using platform::kTwipsPerPixel;

namespace {

struct Row
{
    QString key;
    QString text;
    QString image;
    bool folder = false; // folders and volumes; kept here, never guessed from the picture
};

} // namespace

struct ListFill
{
    bool ok = false;
    std::vector<Row> rows;
    QHash<QString, QString> iconSamples; // icon key -> a file of that key
};

class ListModel : public QAbstractListModel
{
public:
    ListModel(ImageList &images, QObject *parent) : QAbstractListModel(parent), m_images(images) {}

    std::vector<Row> rows;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows.size()))
            return {};
        const Row &row = rows[size_t(index.row())];
        if (role == Qt::DisplayRole)
            return row.text;
        if (role == Qt::DecorationRole)
            return m_images.icon(row.image);
        if (role == Qt::SizeHintRole && rowSize.isValid())
            return rowSize;
        return {};
    }
    // The one size of every row (see fitRowSize); invalid while it is measured.
    QSize rowSize;
    void clearRows()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    void append(std::vector<Row> &more)
    {
        if (more.empty())
            return;
        if (rows.empty()) {
            beginResetModel();
            rows = std::move(more);
            endResetModel();
        } else {
            beginInsertRows({}, int(rows.size()), int(rows.size() + more.size()) - 1);
            rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
            endInsertRows();
        }
        more.clear();
    }

private:
    ImageList &m_images;
};

namespace {

std::shared_ptr<ListFill> readFolder(const QString &folder, const QString &patternText, bool withFolders)
{
    auto fill = std::make_shared<ListFill>();
    const FolderListing listing = ListFolder(folder, FilePattern(patternText), true);
    fill->ok = listing.ok;
    if (!listing.ok)
        return fill;
    fill->rows.reserve(listing.files.size() + (withFolders ? listing.folders.size() : 0));
    for (const QString &name : listing.files) {
        // Named by the file's own name, as the row shows it.
        const QString key = GetIconKey(name);
        if (!fill->iconSamples.contains(key))
            fill->iconSamples.insert(key, folder + name);
        fill->rows.push_back({folder + name, name, key, false});
    }
    if (withFolders)
        for (const QString &name : listing.folders)
            fill->rows.push_back({folder + name, name, QStringLiteral("closefolder"), true});
    return fill;
}

} // namespace

FolderFileList::FolderFileList(QWidget *parent) : QWidget(parent)
{
    m_model = new ListModel(m_images, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("lstMain"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(2000);
    m_view->setFlow(QListView::TopToBottom);
    m_view->setWrapping(true);
    m_view->setResizeMode(QListView::Adjust);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuV"));
    QAction *list = m_menu->addAction(QStringLiteral("&View List"));
    list->setObjectName(QStringLiteral("mnuList"));
    connect(list, &QAction::triggered, this, [this] { m_view->setFlow(QListView::TopToBottom); });
    QAction *small = m_menu->addAction(QStringLiteral("View &Small Icons"));
    small->setObjectName(QStringLiteral("mnuSmall"));
    connect(small, &QAction::triggered, this, [this] { m_view->setFlow(QListView::LeftToRight); });
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuVB1"));
    QAction *refresh = m_menu->addAction(QStringLiteral("&Refresh"));
    refresh->setObjectName(QStringLiteral("mnuRefresh"));
    connect(refresh, &QAction::triggered, this, [this] {
        QString pattern;
        FillPath(m_path, pattern, false);
    });

    connect(m_view, &QListView::clicked, this, [this] { click(); });
    connect(m_view, &QListView::doubleClicked, this, [this] { doubleClick(); });
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

FolderFileList::~FolderFileList() = default;

// The rows share one size, so that a long folder is laid out quickly; the
// view takes that size from one sample row, and a short name there cut every
// longer one ("com..."). The widest name's row gives the size instead. Only
// the longest names are measured: measuring every name of a large folder
// would hold the window up for longer than listing it.
void FolderFileList::fitRowSize()
{
    constexpr size_t measured = 64;
    const std::vector<Row> &rows = m_model->rows;
    m_model->rowSize = QSize();
    if (rows.empty())
        return;
    std::vector<int> longest(rows.size());
    std::iota(longest.begin(), longest.end(), 0);
    auto longer = [&rows](int a, int b) { return rows[size_t(a)].text.size() > rows[size_t(b)].text.size(); };
    if (longest.size() > measured) {
        std::nth_element(longest.begin(), longest.begin() + measured, longest.end(), longer);
        longest.resize(measured);
    }
    const QFontMetrics metrics(m_view->font());
    int widest = longest.front(), widestWidth = -1;
    for (int row : longest) {
        const int width = metrics.horizontalAdvance(rows[size_t(row)].text);
        if (width > widestWidth) {
            widest = row;
            widestWidth = width;
        }
    }
    m_model->rowSize = m_view->sizeHintForIndex(m_model->index(widest, 0));
}

int FolderFileList::GetIcon(const QString &Filename) { return StoreIcon(m_images, Filename, GetIconKey(Filename)); }

void FolderFileList::FillPath(const QString &Path, const QString &Pattern, bool IfFolder)
{
    QString path = Path;
    QString pattern = Pattern;
    FillPath(path, pattern, IfFolder);
}

void FolderFileList::FillPath(QString &Path, QString &Pattern, bool IfFolder)
{
    ++m_generation; // a listing still under way is for the old path
    m_reading = false;
    m_model->clearRows();
    if (!m_pattern.isEmpty() && Pattern.isEmpty())
        Pattern = m_pattern;
    else
        m_pattern = Pattern;
    if (m_pattern.isEmpty())
        m_pattern = Pattern = QStringLiteral("*.*");
    m_path = Path;
    m_ifFolder = IfFolder;
    emit PathChanged(QString(Path));

    if (Path.trimmed() == kRootPath) {
        std::vector<Row> rows;
        for (const Volume &volume : ListVolumes())
            rows.push_back({volume.key, volume.label, volume.image, true});
        m_model->append(rows);
        fitRowSize();
        emit idle();
        return;
    }
    Path = WithTrailingSlash(Path);
    m_reading = true;
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<std::shared_ptr<ListFill>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_reading = false;
        const std::shared_ptr<ListFill> fill = watcher->result();
        for (auto it = fill->iconSamples.cbegin(); it != fill->iconSamples.cend(); ++it)
            StoreIcon(m_images, it.value(), it.key());
        m_model->append(fill->rows); // a folder that cannot be read leaves the list empty
        fitRowSize();
        emit idle();
    });
    watcher->setFuture(QtConcurrent::run(readFolder, Path, m_pattern, m_ifFolder));
}

void FolderFileList::Refresh()
{
    QString pattern = m_pattern;
    FillPath(m_path, pattern, m_ifFolder);
}

int FolderFileList::rowCount() const { return int(m_model->rows.size()); }
QString FolderFileList::rowKey(int row) const { return m_model->rows.at(size_t(row)).key; }
QString FolderFileList::rowText(int row) const { return m_model->rows.at(size_t(row)).text; }
QString FolderFileList::rowImage(int row) const { return m_model->rows.at(size_t(row)).image; }
bool FolderFileList::rowIsFolder(int row) const { return m_model->rows.at(size_t(row)).folder; }

QString FolderFileList::keyAt(double xTwips, double yTwips) const
{
    const QModelIndex at = m_view->indexAt(QPoint(int(xTwips / kTwipsPerPixel), int(yTwips / kTwipsPerPixel)));
    return at.isValid() ? rowKey(at.row()) : QString();
}

bool FolderFileList::selectKey(const QString &key)
{
    for (size_t i = 0; i < m_model->rows.size(); ++i)
        if (m_model->rows[i].key == key) {
            m_view->setCurrentIndex(m_model->index(int(i)));
            return true;
        }
    return false;
}

void FolderFileList::click()
{
    const QModelIndex at = m_view->currentIndex();
    if (!at.isValid())
        return;
    const Row &row = m_model->rows.at(size_t(at.row()));
    if (row.folder)
        emit FolderClick(row.key);
    else
        emit FileClick(row.key);
}

void FolderFileList::doubleClick()
{
    const QModelIndex at = m_view->currentIndex();
    if (!at.isValid())
        return;
    const Row row = m_model->rows.at(size_t(at.row()));
    if (row.folder) {
        FillPath(row.key, m_pattern, false);
        emit FolderDblClick(row.key);
    } else {
        emit FileDblClick(row.key);
    }
}

bool FolderFileList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            doubleClick();
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex at = m_view->indexAt(mouse->position().toPoint());
            if (!at.isValid()) {
                m_menu->popup(mouse->globalPosition().toPoint());
            } else {
                const QPointF twips = mouse->position() * kTwipsPerPixel;
                emit RightClick(rowKey(at.row()), twips.x(), twips.y(), ShiftState(mouse->modifiers()));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pellor::explorer
