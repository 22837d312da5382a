#include "automation/IConnect.h"

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"

namespace {

// Arguments arrive as any script value: what cannot be read as text counts
// as the empty text, so no call fails on its argument's type.
QString asText(const QVariant &value)
{
    return value.canConvert<QString>() ? value.toString() : QString();
}

} // namespace

IConnect::IConnect(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("IConnect"));
}

QVariant IConnect::ExecMenuCommand(const QVariant &Command)
{
    frmMain *frame = frmMain::instance();
    if (!frame)
        return QVariant();
    const QString result = frame->ExecM(asText(Command));
    return result.isEmpty() ? QVariant() : QVariant(result);
}

QVariant IConnect::ExecInsertCode(const QVariant &Code)
{
    frmDoc *doc = ActiveDocument();
    if (!doc)
        return QVariant(); // no document to insert into
    InsertIntoDocument(doc->rt, asText(Code));
    return QVariant();
}

QVariant IConnect::ExecDebugPrint(const QVariant &Strtoprint)
{
    frmMain *frame = frmMain::instance();
    if (!frame)
        return QVariant();
    const QString text = asText(Strtoprint);
    // A break before every print would leave an empty line between each two
    // lines a script writes.
    frame->PutStatus(text, !m_printed, true);
    if (text.count(u' ') != text.size()) // a message of blanks writes nothing
        m_printed = true;
    return QVariant();
}
