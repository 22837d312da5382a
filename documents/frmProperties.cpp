#include "documents/frmProperties.h"
#include "platform/Twips.h"

#include "core/modShell.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace pellor::documents {

int WordCount(const QString &text)
{
    return text.isEmpty() ? 0 : int(text.count(u' ')) + 1;
}

QString FileSizeText(qsizetype characters)
{
    QString size = QString::number(double(characters) / 1024.0, 'f', 2);
    if (size.startsWith(QLatin1String("0.")))
        size.remove(0, 1); // the pattern's integer digits are optional
    return size + QStringLiteral(" KB");
}

QList<QPair<QString, QString>> DocumentPropertyRows(const DocumentPropertiesInput &in)
{
    const bool doc = in.hasDocument;
    QString ftp;
    if (doc)
        ftp = in.ftp ? in.ftpAccount + QStringLiteral(" - ") + in.ftpFileName : QStringLiteral("Not An FTP File");
    return {
        {QStringLiteral("Document"), in.caption},
        {QStringLiteral("Total Lines"), doc ? QString::number(in.lineCount) : QString()},
        {QStringLiteral("Characters"), doc ? QString::number(in.text.size()) : QString()},
        {QStringLiteral("Word Count"), doc ? QString::number(WordCount(in.text)) : QString()},
        {QStringLiteral("File Size"), doc ? FileSizeText(in.text.size()) : QString()},
        {QStringLiteral("Language"), doc ? in.language : QString()},
        {QStringLiteral("Changed"), doc ? (in.changed ? QStringLiteral("True") : QStringLiteral("False")) : QString()},
        {QStringLiteral("FTP"), ftp},
    };
}

} // namespace pellor::documents

namespace {
using pellor::platform::kTwipsPerPixel;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
} // namespace

frmProperties::frmProperties(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Document Properties"));
    setFixedSize(px(5145), px(3240));

    lstMain = new QTreeWidget(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setGeometry(px(60), px(60), px(5040), px(2520));
    lstMain->setRootIsDecorated(false);
    lstMain->setColumnCount(2);
    lstMain->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    lstMain->header()->setStretchLastSection(true);
    lstMain->setColumnWidth(0, px(5040) / 3);

    cmdOK = new QPushButton(QStringLiteral("&Done"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(3870), px(2685), px(1215), px(435));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    Form_Load();
}

void frmProperties::Form_Load()
{
    pellor::RemoveCloseMenu(this);
}

void frmProperties::addRow(const QString &name, const QString &value)
{
    new QTreeWidgetItem(lstMain, {name, value});
}

QPoint frmProperties::centredOn(const QRect &owner, const QSize &box)
{
    return {owner.left() + (owner.width() - box.width()) / 2, owner.top() + (owner.height() - box.height()) / 2};
}

void frmProperties::reject()
{
    // Only "&Done" (or Enter) closes the box.
}

void frmProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over the owner, whatever screen it is on; not over the screen's middle.
    if (const QWidget *owner = parentWidget())
        move(centredOn(owner->window()->frameGeometry(), frameGeometry().size()));
}
