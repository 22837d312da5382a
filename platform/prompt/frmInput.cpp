/*
 * Builds a small fixed-size window for one line of text and offers GetInput() as the way to ask
 * with it. GetInput() opens nothing itself: it asks the prompt service, whose Qt version creates a
 * frmInput, calls Prepare(), runs it and reads txtMain. The size is settled in the constructor,
 * before Prepare() brings the real texts, so these have to fit the room reserved there.
 */
#include "platform/prompt/frmInput.h"
#include "platform/Twips.h"

#include "platform/prompt/Prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {
using pellor::platform::kTwipsPerPixel;
}

frmInput::frmInput(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblPrompt = new QLabel(QStringLiteral("Prompt"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    // Reserves two lines, because the size is worked out while the label still holds its short
    // placeholder.
    lblPrompt->setMinimumHeight(2 * lblPrompt->fontMetrics().lineSpacing());
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtMain = new QLineEdit(this);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->installEventFilter(this);
    lblPrompt->setBuddy(txtMain);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter in the text box therefore accepts the dialog.
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 2, 1);
    layout->addWidget(lblPrompt, 0, 1);
    layout->addWidget(txtMain, 1, 1);
    layout->addWidget(OKButton, 0, 2);
    layout->addWidget(CancelButton, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    const QSize designSize(5685 / kTwipsPerPixel, 1200 / kTwipsPerPixel);
    // The design size is the floor; a larger system font must still fit.
    setFixedSize(designSize.expandedTo(sizeHint()));
    setTabOrder(txtMain, OKButton);
    setTabOrder(OKButton, CancelButton);
    txtMain->setFocus();
}

// Call it before exec(); until then the window shows the constructor's placeholder texts. Each
// call replaces all four values, so nothing is left from an earlier prompt.
void frmInput::Prepare(const QString &Prompt, const QString &Title, const QString &DefaultVal,
                       const QString &Status)
{
    txtMain->setToolTip(Status);
    lblPrompt->setText(Prompt);
    setWindowTitle(Title);
    txtMain->setText(DefaultVal);
    txtMain->selectAll();
    txtMain->setFocus();
}

bool frmInput::eventFilter(QObject *watched, QEvent *event)
{
    // Whenever the box gains the focus its whole text is selected, so typing
    // replaces the preset text. Deferred: a mouse click would otherwise place
    // the cursor after the selection is made.
    if (watched == txtMain && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtMain, [box = txtMain] { box->selectAll(); });
    // The event is passed on, not swallowed, so the text box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

QString frmInput::GetInput(const QString &Prompt, const QString &Title, const QString &DefaultVal,
                           const QString &Status)
{
    const std::optional<QString> text =
        pellor::platform::PromptService::instance().inputText(Prompt, Title, DefaultVal, Status);
    // A cancel and an accepted empty text look the same here; a caller that must tell them apart
    // asks the service's inputText() directly.
    return text.value_or(QStringLiteral(""));
}
