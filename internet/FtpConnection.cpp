#include "internet/FtpConnection.h"

#include "core/modMain.h"
#include "internet/FtpAccount.h"
#include "internet/FtpPassword.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/VisibleText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <curl/curl.h>

namespace pellor::internet {

using platform::FtpSession;

InternetServices &internetServices()
{
    static InternetServices services;
    return services;
}

FtpConnectResult OpenFtpConnection(const QString &account, FtpSession &session)
{
    FtpConnectResult result;
    if (!FtpAccountExists(account)) {
        result.outcome = FtpConnectOutcome::NoAccountFile;
        return result;
    }
    const FtpAccountRecord record = ReadFtpAccount(account);
    platform::FtpSite site;
    site.host = record.Url;
    site.port = record.Port;
    site.user = record.UserName;
    site.password = UnprotectPassword(record.Password);
    site.agent = account;
    // A port of 0 reads "0", which is text all the same.
    if (site.host.isEmpty() || site.user.isEmpty() || site.password.isEmpty()) {
        result.outcome = FtpConnectOutcome::AccountIncomplete;
        return result;
    }
    result.detail = session.open(site);
    if (result.detail.ok())
        result.outcome = FtpConnectOutcome::Connected;
    else if (result.detail.code == CURLE_FAILED_INIT || result.detail.code == CURLE_URL_MALFORMAT)
        result.outcome = FtpConnectOutcome::OpeningFailed;
    else
        result.outcome = FtpConnectOutcome::ConnectingFailed;
    return result;
}

void CloseFtpConnection() { FtpSession::shared().close(); }

bool FtpConnected() { return FtpSession::shared().isOpen(); }

QString FtpConnectedAccount() { return FtpConnected() ? FtpSession::shared().site().agent : QString(); }

std::optional<qint64> FtpFindFile(const QString &name)
{
    if (!FtpConnected())
        return std::nullopt;
    std::vector<platform::FtpEntry> entries;
    if (!FtpSession::shared().list(entries).ok())
        return std::nullopt;
    for (const platform::FtpEntry &entry : entries)
        if (platform::FtpPatternMatches(name, entry.name))
            return entry.size;
    return std::nullopt;
}

QString FtpGetCurrentDir() { return FtpSession::shared().currentDir(); }

QString InternetErrorDetail(const platform::FtpOutcome &failure, const QString &context)
{
    // A refusal by the server is best told in its own words, its lines kept
    // and any control character in them written out.
    if (failure.reply >= 400 && !failure.replyText.isEmpty()) {
        QStringList lines = failure.replyText.split(u'\n');
        for (QString &line : lines)
            line = VisibleText(line);
        return lines.join(u'\n');
    }
    return context + QStringLiteral(" error code: ") + QString::number(failure.code) + QStringLiteral(" Message: ")
        + failure.errorText;
}

void ReportInternetError(const platform::FtpOutcome &failure, const QString &context)
{
    if (const auto &put = internetServices().putStatus) {
        const QDateTime now = QDateTime::currentDateTime();
        put(QString(54, u'-'), true, true);
        put(QStringLiteral("FTP Error Message At ") + QLocale().toString(now.date(), QLocale::ShortFormat) + u' '
                + QLocale().toString(now.time(), QLocale::LongFormat),
            true, true);
        put(InternetErrorDetail(failure, context), true, true);
    }
    platform::MsgBox(QStringLiteral("An error has occurred while trying to upload the file. Kindly see the output "
                                    "window for details"),
                     platform::vbInformation, pellor::ProgramTitle);
}

QString QuoteName(const QString &text) { return u'"' + text + u'"'; }

QString NextQuotedItem(const QString &text, QString &rest)
{
    const qsizetype first = text.indexOf(u'"');
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(u'"', first + 1);
    if (second < 0)
        return {};
    // text may be rest itself: take the item before rest changes.
    const QString item = text.mid(first + 1, second - first - 1);
    rest = text.mid(second + 1);
    return item;
}

} // namespace pellor::internet
