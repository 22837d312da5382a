#include "panes/FileExplorer.h"

#include "Explorer Controls/FolderFileList.h"
#include "Explorer Controls/FolderFileTree.h"
#include "core/ProgramFilters.h"
#include "documents/DocumentSlots.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>

using pellor::platform::kTwipsPerPixel;

namespace pellor::panes {

ExplorerPaneLayout layoutExplorerPane(int height, int scaleWidth, int comboLeft, int comboHeight, int y)
{
    ExplorerPaneLayout o;
    o.left = 0;
    if (y < 1000)
        y = 1000;
    if (y > height - 1000)
        y = height - 1000;
    o.division = y;
    o.comboTop = 0;
    o.comboWidth = scaleWidth - comboLeft;
    o.labelTop = o.comboTop + 50;
    o.folderTop = o.comboTop + comboHeight + 100;
    o.splitterTop = y - 50;
    o.splitterHeight = 150;
    o.folderHeight = y - o.folderTop;
    o.fileTop = y + o.splitterHeight / 2;
    o.fileHeight = height - o.fileTop;
    o.width = scaleWidth - 2 * o.left;
    return o;
}

int splitterBarTop(int pos, int height)
{
    if (pos < 500)
        return 500;
    if (pos > height - 500)
        return height - 500;
    return pos;
}

void FillPaneFilter(QComboBox *combo)
{
    if (!combo)
        return;
    FillFilterCombo(combo, QStringLiteral("All Files|*.*;*|") + OpenFilter);
    for (int i = 0; i < combo->count() && i < FilterPatterns.size(); ++i)
        combo->setItemData(i, FilterPatterns.at(i));
}

QString PaneFilterPattern(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return QString();
    return combo->itemData(combo->currentIndex()).toString();
}

} // namespace pellor::panes

using namespace pellor::panes;

namespace {

constexpr int kComboLeftTwips = 600;
constexpr int kLabelLeftTwips = 90;

int toPixels(int twips) { return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel; }

} // namespace

FileExplorer::FileExplorer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileExplorer"));

    lblView = new QLabel(QStringLiteral("View :"), this);
    lblView->setObjectName(QStringLiteral("lblView"));
    cmbMain = new QComboBox(this);
    cmbMain->setObjectName(QStringLiteral("cmbMain"));
    cmbMain->setEditable(false);

    aFolder = new pellor::explorer::FolderFileTree(this);
    aFolder->setObjectName(QStringLiteral("aFolder"));
    aFolder->setLabelEdit(1);

    imgSplitter = new QWidget(this);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitVCursor);
    imgSplitter->installEventFilter(this);

    aFile = new pellor::explorer::FolderFileList(this);
    aFile->setObjectName(QStringLiteral("aFile"));

    // Drawn last, so that it shows above the tree and the list while dragged.
    picSplitter = new QWidget(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setAutoFillBackground(true);
    QPalette bar = picSplitter->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Highlight));
    picSplitter->setPalette(bar);
    picSplitter->hide();
    imgSplitter->raise();

    connect(aFolder, &pellor::explorer::FolderFileTree::PathChanged, this,
            [this](const QString &NewPath) { aFile->FillPath(NewPath, QString(), false); });
    connect(aFile, &pellor::explorer::FolderFileList::FileDblClick, this,
            [](const QString &Path) { OpenDocumentFile(Path); });
    connect(aFile, &pellor::explorer::FolderFileList::RightClick, this,
            [this](const QString &Path, double x, double y, int Shift) {
                if (fileContextMenu && fileContextMenu(aFile->LV(), Path, x, y, Shift))
                    aFile->Refresh();
            });
    connect(cmbMain, &QComboBox::activated, this, [this] { cmbMain_Click(); });

    // The tree opens on the computer; the list starts on its own stored
    // (empty) path with every file shown.
    aFolder->InitAll(pellor::explorer::kRootPath, QString(), false);
    FillPaneFilter(cmbMain);
    cmbMain->setCurrentIndex(0);
    cmbMain_Click();
}

void FileExplorer::cmbMain_Click()
{
    const QString pattern = PaneFilterPattern(cmbMain);
    if (cmbMain->currentIndex() < 0)
        return; // nothing chosen: the list stays as it is
    aFile->FillPath(aFile->GetPath(), pattern, false);
}

void FileExplorer::place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), qMax(0, toPixels(width)), qMax(0, toPixels(height)));
}

void FileExplorer::SizeControls(int &y)
{
    const int heightTwips = height() * kTwipsPerPixel;
    const int widthTwips = width() * kTwipsPerPixel;
    // The combo starts after the label, however wide the font makes it.
    const int comboLeft = qMax(kComboLeftTwips, kLabelLeftTwips + (lblView->sizeHint().width() + 4) * kTwipsPerPixel);
    const int comboHeight = cmbMain->sizeHint().height() * kTwipsPerPixel;
    const ExplorerPaneLayout o = layoutExplorerPane(heightTwips, widthTwips, comboLeft, comboHeight, y);
    y = o.division;
    place(cmbMain, comboLeft, o.comboTop, o.comboWidth, comboHeight);
    // The label stands level with the combo's text.
    place(lblView, kLabelLeftTwips, o.comboTop, comboLeft - kLabelLeftTwips, comboHeight);
    place(aFolder, o.left, o.folderTop, o.width, o.folderHeight);
    place(imgSplitter, o.left, o.splitterTop, o.width, o.splitterHeight);
    place(aFile, o.left, o.fileTop, o.width, o.fileHeight);
    m_splitterTop = o.splitterTop;
}

void FileExplorer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int y = division();
    SizeControls(y);
}

bool FileExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != imgSplitter)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_moving = true;
        // A press and release without a move leaves the division where it is.
        m_barTop = division();
        const QRect strip = imgSplitter->geometry();
        picSplitter->setGeometry(strip.left(), strip.top(), qMax(0, strip.width() - toPixels(20)),
                                 qMax(0, strip.height() - toPixels(20)));
        picSplitter->show();
        picSplitter->raise();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_moving)
            return true;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int pos = m_splitterTop + int(mouse->position().y() * kTwipsPerPixel);
        m_barTop = splitterBarTop(pos, height() * kTwipsPerPixel);
        picSplitter->move(picSplitter->x(), toPixels(m_barTop));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_moving)
            return true;
        m_moving = false;
        picSplitter->hide();
        int y = m_barTop;
        SizeControls(y);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
