/*
 * Shows the changed documents in a list and saves the ones left selected when the user says Yes.
 * AskSave() refills the window on each use, runs it modally and returns m_answer, which the button
 * handlers and the closing paths set before the dialog ends. Rows and documents are matched by a
 * text key made from the document's slot, not by pointer. The free function AskSave() keeps one
 * window and reuses it.
 */
#include "documents/frmAskSave.h"
#include "platform/Twips.h"

#include "documents/DocumentRules.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "documents/DocumentHost.h"
#include "core/FittedColumns.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace docs = pellor::documents;

namespace {
using pellor::platform::kTwipsPerPixel;
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}
} // namespace

frmAskSave::frmAskSave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskSave"));
    setWindowTitle(QStringLiteral("Save Files"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(6075 / kTwipsPerPixel, 4740 / kTwipsPerPixel);
    setModal(true);

    lblAsk = new QLabel(QStringLiteral("Save changes to the following files?"), this);
    lblAsk->setGeometry(twips(90, 150, 2925, 270));
    // The designed width cuts the question off at the default font: the
    // label takes the width its text needs, as far as the window allows.
    lblAsk->resize(std::clamp(lblAsk->sizeHint().width(), lblAsk->width(), width() - lblAsk->x()),
                   std::max(lblAsk->height(), lblAsk->sizeHint().height()));
    lstView = new QTreeWidget(this);
    lstView->setObjectName(QStringLiteral("lstView"));
    lstView->setGeometry(twips(45, 495, 5955, 3690));
    lstView->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Path")});
    // The file column takes the width its names need; the path the rest.
    lstView->setColumnWidth(0, 2000 / kTwipsPerPixel);
    pellor::KeepColumnsFitted(lstView);
    lstView->setRootIsDecorated(false);
    // In this mode a plain click toggles one row and leaves the others alone, so a file can be
    // left out without holding Ctrl.
    lstView->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdSwitch = new QPushButton(QStringLiteral("&Yes"), this);
    cmdSwitch->setGeometry(twips(1980, 4260, 1260, 405));
    cmdSwitch->setDefault(true);
    cmdSwitch->setAutoDefault(true);
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setGeometry(twips(3330, 4260, 1260, 405));
    // With auto-default off here and on Cancel, Enter presses Yes even while one of these two has
    // the focus; Space presses the focused button.
    cmdNo->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(twips(4680, 4260, 1260, 390));
    cmdCancel->setAutoDefault(false);

    connect(cmdSwitch, &QPushButton::clicked, this, &frmAskSave::cmdSwitch_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmAskSave::cmdNo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAskSave::cmdCancel_Click);
}

int frmAskSave::AskSave()
{
    // Starts at cancel, so a window that ends without a button never hands back the answer of an
    // earlier use.
    m_answer = 2;
    lstView->clear();
    for (frmDoc *doc : AllDocuments()) {
        if (doc->isHidden() || !doc->Changed)
            continue; // a hidden or unchanged window is not listed
        const bool untitled = IsNewDocument(doc);
        const docs::AskSaveRow row = docs::MakeAskSaveRow(doc->slot(), doc->Caption(), untitled);
        auto *item = new QTreeWidgetItem(lstView, {row.file, row.path});
        // The key is read back in cmdSwitch_Click and compared there with "key" plus the
        // document's tag, so both sides must keep the same form.
        item->setData(0, Qt::UserRole, row.key);
        item->setIcon(0, docs::DocumentIcon(doc));
        // Works because the item was made with the list as its parent; selection belongs to the
        // view, and an item outside one cannot be selected.
        item->setSelected(true);
    }
    if (lstView->topLevelItemCount() == 0)
        return 6;
    // The window is reused, so the focus could still be on the button pressed last time.
    cmdSwitch->setFocus();
    exec();
    return m_answer;
}

void frmAskSave::cmdSwitch_Click()
{
    // Takes the list off the screen before saving starts. Hiding ends the modal loop, but exec()
    // returns only after this handler does, so AskSave() still gets the answer set below.
    hide();
    QStringList selected;
    for (QTreeWidgetItem *item : lstView->selectedItems())
        selected.append(item->data(0, Qt::UserRole).toString());
    int stillChanged = 0;
    for (frmDoc *doc : AllDocuments()) {
        // Documents are looked up afresh and matched by key. One that is no longer changed, or
        // whose row was deselected, is passed over.
        if (!doc->Changed || !selected.contains(QStringLiteral("key") + doc->Tag()))
            continue;
        // Only a save that went through clears the mark.
        if (!SaveDocumentFile(doc->slot()) || doc->Changed)
            ++stillChanged;
    }
    // Only selected documents enter these two numbers. With three selected and one save cancelled
    // they are 3 and 1; a changed document the user deselected is not reported.
    m_answer = docs::AskSaveAnswerAfterSaving(int(selected.size()), stillChanged);
    done(m_answer);
}

void frmAskSave::cmdNo_Click()
{
    m_answer = 7;
    done(m_answer);
}

void frmAskSave::cmdCancel_Click()
{
    m_answer = 2;
    done(m_answer);
}

void frmAskSave::reject()
{
    // Esc and the close box cancel, whatever the last use answered.
    m_answer = 2;
    QDialog::done(m_answer);
}

void frmAskSave::closeEvent(QCloseEvent *event)
{
    m_answer = 2;
    QDialog::closeEvent(event);
}

int AskSave()
{
    // The QPointer turns null if the host window, as parent, deletes the dialog, and the next call
    // then makes a new one. Without a host the dialog has no parent.
    static QPointer<frmAskSave> window;
    if (!window) {
        pellor::documents::DocumentHost *frame = pellor::documents::documentHost();
        window = new frmAskSave(frame ? frame->hostWindow() : nullptr);
    }
    return window->AskSave();
}
