#include "panes/AssistantLoader.h"

#include "core/modFile.h"
#include "panes/frmOutput.h"
#include "platform/components/ComponentFactory.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/modUtils.h"
#include "platform/text/NameFilter.h"

#include <QDir>
#include <QPixmap>
#include <QTabBar>

using pellor::platform::AppPaths;
using pellor::platform::ComponentFactory;

namespace pellor::panes {

QList<AssistantEntry> ParseAssistantList(const QString &text)
{
    QList<AssistantEntry> entries;
    // Lines end in CR LF, LF or CR alone.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &raw : lines.split(QLatin1Char('\n'))) {
        const QString line = TrimBlanks(frmOutput::StripCrap(raw));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue; // a section line, or no identifier
        AssistantEntry entry;
        entry.name = TrimBlanks(line.left(eq));
        const QString value = TrimBlanks(line.mid(eq + 1));
        if (value.contains(QLatin1Char(','))) {
            const QStringList parts = value.split(QLatin1Char(','));
            entry.progId = TrimBlanks(parts.value(0));
            entry.icon = TrimBlanks(parts.value(1));
        } else {
            entry.progId = value;
        }
        if (entry.name.isEmpty() || entry.progId.isEmpty())
            continue;
        entries.append(entry);
    }
    return entries;
}

QList<AssistantEntry> ReadAssistantLists()
{
    const QDir folder(AppPaths::assistantsFolder());
    QList<AssistantEntry> entries;
    for (const QString &file : pellor::EntriesMatching(folder, {QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
        entries += ParseAssistantList(pellor::ReadTextFile(folder.filePath(file)));
    return entries;
}

} // namespace pellor::panes

QString frmOutput::StripCrap(const QString &mStr)
{
    const qsizetype nul = mStr.indexOf(QChar(0));
    return nul < 0 ? mStr : mStr.left(nul);
}

void frmOutput::LoadAssistantPlugs()
{
    const QDir folder(AppPaths::assistantsFolder());
    // Entries are numbered across all files; an entry whose control cannot be
    // made still uses up its number.
    int number = -1;
    for (const auto &entry : pellor::panes::ReadAssistantLists()) {
        ++number;
        m_assistants.resize(size_t(number) + 1);
        m_assistantHosts.resize(size_t(number) + 1);

        QIcon picture = imgMain.value(4);
        if (!entry.icon.isEmpty()) {
            const QPixmap own(folder.filePath(entry.icon));
            if (!own.isNull()) { // a missing or unreadable picture keeps the default
                imgMain.append(QIcon(own));
                picture = imgMain.last();
            }
        }
        const QSignalBlocker block(tbMain);
        const int tab = tbMain->addTab(picture, entry.name);

        QString controlName = entry.name;
        controlName.remove(QLatin1Char(' '));
        QWidget *control = nullptr;
        // A name already in use on the pane cannot take a second control,
        // nor one a list or its toolbar takes when it is made.
        if (!findChild<QObject *>(controlName, Qt::FindDirectChildrenOnly) && !isNamedPart(controlName)) {
            QObject *made = ComponentFactory::create(entry.progId, this);
            control = qobject_cast<QWidget *>(made);
            if (!control)
                delete made; // not a control
        }
        if (!control) {
            tbMain->removeTab(tab);
        } else {
            control->setObjectName(controlName);
            m_assistants[size_t(number)] = control;
            tbMain->setTabData(tab, QStringLiteral("k%1").arg(number));
            if (m_offerHost)
                m_assistantHosts[size_t(number)] = m_offerHost(control);
            control->hide();
        }
        mLastAssistant = number;
    }
}
