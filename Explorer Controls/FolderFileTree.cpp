#include "Explorer Controls/FolderFileTree.h"

#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/frmInput.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace pellor::explorer {

using Kind = FolderFileTree::NodeKind;
using platform::kTwipsPerPixel;

struct TreeNode
{
    QString key;
    QString text;
    QString image;
    QString expandedImage;
    Kind kind = Kind::Placeholder;
    TreeNode *parent = nullptr;
    int row = 0;
    bool reading = false;
    bool expanded = false;
    Qt::CheckState check = Qt::Unchecked;
    std::vector<std::unique_ptr<TreeNode>> children;

    bool folderLike() const { return kind == Kind::Drive || kind == Kind::Root || kind == Kind::Folder; }
};

// The children of one folder, made off the GUI thread.
struct TreeFill
{
    bool ok = false;
    std::vector<std::unique_ptr<TreeNode>> children;
    QHash<QString, QString> iconSamples; // icon key -> a file of that key
};

namespace {

std::unique_ptr<TreeNode> placeholder()
{
    return std::make_unique<TreeNode>();
}

std::unique_ptr<TreeNode> makeNode(const QString &key, const QString &text, const QString &image, Kind kind)
{
    auto node = std::make_unique<TreeNode>();
    node->key = key;
    node->text = text;
    node->image = image;
    node->kind = kind;
    return node;
}

// Everything of an expansion that needs no window: the listing and the nodes.
std::shared_ptr<TreeFill> readFolder(const QString &folder, const QString &patternText, bool showFiles,
                                     bool showExtensions)
{
    auto fill = std::make_shared<TreeFill>();
    const FilePattern pattern(patternText);
    const FolderListing listing = ListFolder(folder, pattern, showFiles, true, showFiles);
    fill->ok = listing.ok;
    if (!listing.ok)
        return fill;
    fill->children.reserve(listing.files.size() + listing.folders.size());
    for (const QString &name : listing.files) {
        QString label = name;
        if (!showExtensions && name.contains(u'.'))
            label = name.left(name.lastIndexOf(u'.'));
        // The picture is named by the file's own name: a folder with a dot
        // in its name must not change which picture its files show.
        const QString key = GetIconKey(name);
        if (!fill->iconSamples.contains(key))
            fill->iconSamples.insert(key, folder + name);
        fill->children.push_back(makeNode(folder + name, label, key, Kind::File));
    }
    for (int i = 0; i < listing.folders.size(); ++i) {
        const QString &name = listing.folders.at(i);
        auto node = makeNode(folder + name + u'/', name, QStringLiteral("closefolder"), Kind::Folder);
        node->expandedImage = QStringLiteral("openfolder");
        if (listing.hasContent.value(i))
            node->children.push_back(placeholder());
        fill->children.push_back(std::move(node));
    }
    return fill;
}

} // namespace

class TreeModel : public QAbstractItemModel
{
public:
    TreeModel(ImageList &images, QObject *parent) : QAbstractItemModel(parent), m_images(images) {}

    std::vector<std::unique_ptr<TreeNode>> roots;
    bool checkable = false;

    TreeNode *node(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
    }
    QModelIndex indexOf(TreeNode *node) const { return node ? createIndex(node->row, 0, node) : QModelIndex(); }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        const auto &list = parent.isValid() ? node(parent)->children : roots;
        if (column != 0 || row < 0 || row >= int(list.size()))
            return {};
        return createIndex(row, 0, list[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        TreeNode *n = node(child);
        return n && n->parent ? indexOf(n->parent) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        if (parent.column() > 0)
            return 0;
        return int(parent.isValid() ? node(parent)->children.size() : roots.size());
    }
    int columnCount(const QModelIndex &) const override { return 1; }
    bool hasChildren(const QModelIndex &parent) const override
    {
        return parent.isValid() ? !node(parent)->children.empty() : !roots.empty();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *n = node(index);
        if (!n)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return n->text;
        case Qt::DecorationRole:
            return m_images.icon(n->expanded && !n->expandedImage.isEmpty() ? n->expandedImage : n->image);
        case Qt::CheckStateRole:
            return checkable && n->kind != Kind::Placeholder ? QVariant(n->check) : QVariant();
        default:
            return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TreeNode *n = node(index);
        if (!n || role != Qt::CheckStateRole)
            return false;
        n->check = Qt::CheckState(value.toInt());
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractItemModel::flags(index);
        if (checkable)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    void setRoots(std::vector<std::unique_ptr<TreeNode>> nodes)
    {
        beginResetModel();
        roots = std::move(nodes);
        for (size_t i = 0; i < roots.size(); ++i) {
            roots[i]->row = int(i);
            adopt(roots[i].get());
        }
        endResetModel();
    }
    void clearAll()
    {
        beginResetModel();
        roots.clear();
        endResetModel();
    }
    void removeChild(TreeNode *parent, int row)
    {
        beginRemoveRows(indexOf(parent), row, row);
        parent->children.erase(parent->children.begin() + row);
        for (size_t i = size_t(row); i < parent->children.size(); ++i)
            parent->children[i]->row = int(i);
        endRemoveRows();
    }
    void appendChildren(TreeNode *parent, std::vector<std::unique_ptr<TreeNode>> &nodes)
    {
        if (nodes.empty())
            return;
        const int first = int(parent->children.size());
        beginInsertRows(indexOf(parent), first, first + int(nodes.size()) - 1);
        parent->children.reserve(parent->children.size() + nodes.size());
        for (auto &n : nodes) {
            n->row = int(parent->children.size());
            n->parent = parent;
            adopt(n.get());
            parent->children.push_back(std::move(n));
        }
        endInsertRows();
        nodes.clear();
    }
    void changed(TreeNode *n)
    {
        const QModelIndex at = indexOf(n);
        emit dataChanged(at, at, {Qt::DecorationRole});
    }

private:
    static void adopt(TreeNode *n)
    {
        for (size_t i = 0; i < n->children.size(); ++i) {
            n->children[i]->parent = n;
            n->children[i]->row = int(i);
        }
    }
    ImageList &m_images;
};

FolderFileTree::FolderFileTree(QWidget *parent) : QWidget(parent)
{
    m_model = new TreeModel(m_images, this);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("tvMain"));
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (TreeNode *n = m_model->node(index)) {
            n->expanded = true;
            m_model->changed(n);
            onExpanded(n);
        }
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (TreeNode *n = m_model->node(index)) {
            n->expanded = false;
            m_model->changed(n);
        }
    });
    connect(m_view, &QTreeView::clicked, this, [this] {
        const TreeNode *n = selectedNode();
        if (!n)
            return;
        if (n->folderLike())
            emit FolderClick(n->key);
        else if (n->kind == Kind::Computer)
            emit FolderClick(kRootPath);
        else
            emit FileClick(n->key);
    });
    connect(m_view, &QTreeView::doubleClicked, this, [this] { actOnDoubleClick(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &now) {
        if (now.isValid())
            emit PathChanged(Path());
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::CheckStateRole))
                    if (const TreeNode *n = m_model->node(from))
                        emit NodeCheck(n->key, n->check == Qt::Checked);
            });
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

FolderFileTree::~FolderFileTree() = default;

int FolderFileTree::GetIcon(const QString &Filename) { return StoreIcon(m_images, Filename, GetIconKey(Filename)); }

void FolderFileTree::InitAll(const QString &RootPath, const QString &RootName, bool ShowFiles, const QString &Pattern,
                             bool IfExt)
{
    if (!(Pattern.isEmpty() && !m_pattern.isEmpty()))
        m_pattern = Pattern;
    if (m_pattern.isEmpty())
        m_pattern = QStringLiteral("*.*");
    if (RootPath.trimmed().isEmpty())
        return;
    m_showFiles = ShowFiles;
    m_rootPath = RootPath;
    m_rootName = RootName;
    m_showExtensions = IfExt;

    ++m_generation; // listings still under way belong to the old tree
    m_reading = 0;
    setMousePointer(0);
    std::vector<std::unique_ptr<TreeNode>> roots;
    if (RootPath != kRootPath) {
        const QString key = WithTrailingSlash(RootPath);
        const QString text = RootName.isEmpty() || RootName == QLatin1String("Base")
                               ? QStringLiteral("Root (") + key + u')'
                               : RootName;
        auto root = makeNode(key, text, QStringLiteral("mydoc"), Kind::Root);
        root->children.push_back(placeholder());
        roots.push_back(std::move(root));
    } else {
        auto computer = makeNode(QStringLiteral("ROOT_MYCOMPUTER"), QStringLiteral("My Computer"),
                                 QStringLiteral("computer"), Kind::Computer);
        for (const Volume &volume : ListVolumes()) {
            auto drive = makeNode(volume.key, volume.label, volume.image, Kind::Drive);
            drive->children.push_back(placeholder());
            computer->children.push_back(std::move(drive));
        }
        roots.push_back(std::move(computer));
    }
    m_model->setRoots(std::move(roots));
    const QModelIndex first = m_model->index(0, 0, {});
    m_view->expand(first);
    m_view->setCurrentIndex(first);
}

QString FolderFileTree::Path() const
{
    const TreeNode *n = selectedNode();
    if (!n)
        return QString();
    if (n->folderLike())
        return n->key;
    if (n->kind == Kind::Computer)
        return kRootPath;
    return n->parent ? (n->parent->kind == Kind::Computer ? kRootPath : n->parent->key) : QString();
}

void FolderFileTree::onExpanded(TreeNode *node)
{
    if (node->children.empty() || !node->children.front()->text.isEmpty() || node->reading)
        return;
    if (node->children.front()->kind != Kind::Placeholder)
        return;
    setMousePointer(11);
    node->reading = true;
    ++m_reading;
    const quint64 generation = m_generation;
    const QString key = node->key;
    auto *watcher = new QFutureWatcher<std::shared_ptr<TreeFill>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        fillFinished(generation, key, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(readFolder, key, m_pattern, m_showFiles, m_showExtensions));
}

void FolderFileTree::fillFinished(quint64 generation, const QString &key, const std::shared_ptr<TreeFill> &fill)
{
    if (generation != m_generation)
        return; // the tree was rebuilt meanwhile
    --m_reading;
    TreeNode *node = find(key);
    if (!node) {
        checkIdle();
        return;
    }
    node->reading = false;
    if (m_reading == 0)
        setMousePointer(0);
    if (!fill->ok) {
        // The placeholder stays, so that a later expansion tries again.
        m_view->collapse(m_model->indexOf(node));
        platform::MsgBox(QStringLiteral("Unable to read from the device. The device or directory is unavailable."),
                         platform::vbInformation, QStringLiteral("Cannot Open"));
        continueRestore();
        return;
    }
    for (auto it = fill->iconSamples.cbegin(); it != fill->iconSamples.cend(); ++it)
        StoreIcon(m_images, it.value(), it.key());
    if (!node->children.empty() && node->children.front()->kind == Kind::Placeholder)
        m_model->removeChild(node, 0);
    m_model->appendChildren(node, fill->children);
    continueRestore();
}

void FolderFileTree::actOnDoubleClick()
{
    const TreeNode *n = selectedNode();
    if (!n)
        return;
    if (n->folderLike())
        emit FolderDblClick(n->key);
    else if (n->kind == Kind::Computer)
        emit FolderDblClick(kRootPath);
    else if (n->kind == Kind::File)
        emit FileDblClick(n->key);
}

void FolderFileTree::Refresh(const QString &Pattern)
{
    // Expanded nodes in index order: a parent always comes before its children.
    QStringList expanded;
    std::function<void(const std::vector<std::unique_ptr<TreeNode>> &)> walk =
        [&](const std::vector<std::unique_ptr<TreeNode>> &nodes) {
            for (const auto &n : nodes) {
                if (n->kind != Kind::Placeholder && m_view->isExpanded(m_model->indexOf(n.get())))
                    expanded << n->key;
                walk(n->children);
            }
        };
    walk(m_model->roots);
    const QString selected = selectedKey();
    if (m_rootPath.isEmpty())
        return; // never built
    InitAll(m_rootPath, m_rootName, m_showFiles, Pattern, m_showExtensions);
    m_restoring = true;
    m_restoreExpanded = expanded;
    m_restoreSelected = selected;
    m_restoreFocus = m_view->hasFocus();
    continueRestore();
}

void FolderFileTree::continueRestore()
{
    if (m_restoring) {
        // Open every noted node that exists by now; the rest may appear when
        // their parents have been read.
        for (int i = 0; i < m_restoreExpanded.size();) {
            if (TreeNode *n = find(m_restoreExpanded.at(i))) {
                m_restoreExpanded.removeAt(i);
                if (!m_view->isExpanded(m_model->indexOf(n)))
                    m_view->expand(m_model->indexOf(n));
            } else {
                ++i;
            }
        }
        if (m_reading == 0) {
            // Nothing more is being read: keys still missing are gone from disc.
            m_restoring = false;
            m_restoreExpanded.clear();
            if (TreeNode *n = find(m_restoreSelected)) {
                const QModelIndex at = m_model->indexOf(n);
                m_view->setCurrentIndex(at);
                m_view->scrollTo(at);
                // A rebuild the program asks for (a file saved, the library
                // grown) leaves the keyboard where the user is typing.
                if (m_restoreFocus)
                    m_view->setFocus();
            }
            m_restoreSelected.clear();
        }
    }
    checkIdle();
}

void FolderFileTree::checkIdle()
{
    if (!busy())
        emit idle();
}

bool FolderFileTree::busy() const { return m_reading > 0 || m_restoring; }

void FolderFileTree::CreateFolder()
{
    if (m_model->roots.empty())
        return;
    TreeNode *n = selectedNode();
    while (n && n->kind == Kind::File)
        n = n->parent;
    if (!n || !n->folderLike())
        return;
    const QString name = frmInput::GetInput(QStringLiteral("Type the name of the folder to create"),
                                            QStringLiteral("Create Folder"), QStringLiteral("New Folder"),
                                            QStringLiteral("Current Path: ") + Path());
    if (name.isEmpty())
        return;
    // A name is one folder inside the selected one, never a path elsewhere.
    QString error;
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        error = QStringLiteral("A folder name cannot contain \"/\" or be \".\" or \"..\".");
    } else if (::mkdir(QFile::encodeName(n->key + name).constData(), 0777) != 0) {
        error = qt_error_string(errno);
    }
    if (!error.isEmpty()) {
        platform::MsgBox(QStringLiteral("Unable to create the folder. ") + error, platform::vbInformation);
        return;
    }
    Refresh();
}

void FolderFileTree::clear()
{
    ++m_generation;
    m_reading = 0;
    m_restoring = false;
    m_model->clearAll();
    setMousePointer(0);
}

// ---- node queries ----

TreeNode *FolderFileTree::find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    // Walk down from the roots along the nodes whose key leads to `key`.
    const std::vector<std::unique_ptr<TreeNode>> *level = &m_model->roots;
    TreeNode *best = nullptr;
    for (;;) {
        TreeNode *next = nullptr;
        for (const auto &n : *level) {
            if (n->kind == Kind::Placeholder)
                continue;
            if (n->key == key)
                return n.get();
            const bool leads = n->kind == Kind::Computer || (n->folderLike() && key.startsWith(n->key));
            if (leads && (!next || n->key.size() > next->key.size()))
                next = n.get();
        }
        if (!next || next == best)
            return nullptr;
        best = next;
        level = &next->children;
    }
}

TreeNode *FolderFileTree::selectedNode() const { return m_model->node(m_view->currentIndex()); }

int FolderFileTree::nodeCount() const
{
    int count = 0;
    std::function<void(const std::vector<std::unique_ptr<TreeNode>> &)> walk =
        [&](const std::vector<std::unique_ptr<TreeNode>> &nodes) {
            for (const auto &n : nodes) {
                ++count;
                walk(n->children);
            }
        };
    walk(m_model->roots);
    return count;
}

QString FolderFileTree::rootKey() const { return m_model->roots.empty() ? QString() : m_model->roots.front()->key; }

QStringList FolderFileTree::childKeys(const QString &key) const
{
    QStringList keys;
    if (const TreeNode *n = find(key))
        for (const auto &child : n->children)
            keys << child->key;
    return keys;
}

QString FolderFileTree::nodeText(const QString &key) const
{
    const TreeNode *n = find(key);
    return n ? n->text : QString();
}

QString FolderFileTree::nodeImage(const QString &key) const
{
    const TreeNode *n = find(key);
    return n ? n->image : QString();
}

FolderFileTree::NodeKind FolderFileTree::nodeKind(const QString &key) const
{
    const TreeNode *n = find(key);
    return n ? n->kind : Kind::Placeholder;
}

bool FolderFileTree::hasNode(const QString &key) const { return find(key) != nullptr; }

QString FolderFileTree::selectedKey() const
{
    const TreeNode *n = selectedNode();
    return n ? n->key : QString();
}

bool FolderFileTree::selectKey(const QString &key)
{
    TreeNode *n = find(key);
    if (!n)
        return false;
    m_view->setCurrentIndex(m_model->indexOf(n));
    return true;
}

bool FolderFileTree::isExpanded(const QString &key) const
{
    const TreeNode *n = find(key);
    return n && m_view->isExpanded(m_model->indexOf(const_cast<TreeNode *>(n)));
}

void FolderFileTree::setExpanded(const QString &key, bool expanded)
{
    if (TreeNode *n = find(key))
        m_view->setExpanded(m_model->indexOf(n), expanded);
}

QString FolderFileTree::keyAt(double xTwips, double yTwips) const
{
    const TreeNode *n = m_model->node(
        m_view->indexAt(QPoint(int(xTwips / kTwipsPerPixel), int(yTwips / kTwipsPerPixel))));
    return n ? n->key : QString();
}

// ---- properties ----

void FolderFileTree::setMousePointer(int pointer)
{
    if (pointer == 11)
        m_view->setCursor(Qt::WaitCursor);
    else
        m_view->unsetCursor();
    const bool changed = pointer != m_mousePointer;
    m_mousePointer = pointer;
    if (changed)
        emit PropertyChanged(QStringLiteral("MousePointer"));
}

void FolderFileTree::setLabelEdit(int mode)
{
    // Manual (1): no renaming in place; automatic (0) is left to the host's
    // own handling of the label events, which this tree does not rename by.
    m_labelEdit = mode;
    emit PropertyChanged(QStringLiteral("LabelEdit"));
}

void FolderFileTree::setCheckboxes(bool on)
{
    m_checkboxes = on;
    m_model->checkable = on;
    m_view->viewport()->update();
    emit PropertyChanged(QStringLiteral("Checkboxes"));
}

void FolderFileTree::setHotTracking(bool on)
{
    m_hotTracking = on;
    m_view->setMouseTracking(on);
    emit PropertyChanged(QStringLiteral("HotTracking"));
}

QString FolderFileTree::ToolTipText() const { return m_view->toolTip(); }

void FolderFileTree::setToolTipText(const QString &text)
{
    m_view->setToolTip(text);
    emit PropertyChanged(QStringLiteral("ToolTipText"));
}

// ---- mouse and keys ----

namespace {

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool FolderFileTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int code = key->key();
        emit KeyDown(code, ShiftState(key->modifiers()));
        if (code == 0)
            return true;
        if (code == Qt::Key_Return || code == Qt::Key_Enter) {
            actOnDoubleClick();
            return true;
        }
        return false;
    }
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF at = mouse->position() * kTwipsPerPixel;
        emit MouseDown(buttonCode(mouse->button()), ShiftState(mouse->modifiers()), at.x(), at.y());
        // The right button selects nothing by itself: the host decides.
        return mouse->button() == Qt::RightButton;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF at = mouse->position() * kTwipsPerPixel;
        emit MouseUp(buttonCode(mouse->button()), ShiftState(mouse->modifiers()), at.x(), at.y());
        return mouse->button() == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF at = mouse->position() * kTwipsPerPixel;
        emit MouseMove(int(mouse->buttons()) & 7, ShiftState(mouse->modifiers()), at.x(), at.y());
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace pellor::explorer
