/*
 * The base sync service publishes nothing: its push, delete and schedule calls return at once, and
 * its three coroutines finish with results that stand for no work done. The free functions decide
 * which logo file a competition may use and build the link to its live results.
 * logoInsideLogoFolder applies the general folder check to the application's own logo folder.
 */
#include "competition/competition_publishing.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace tarvex::competition
{

FirebaseCompetitionSyncService::~FirebaseCompetitionSyncService() = default;

void FirebaseCompetitionSyncService::pushCompetitionConfig(const Competition&) { }
void FirebaseCompetitionSyncService::hideSchedule(const QString&) { }
void FirebaseCompetitionSyncService::pushCompetitionStatus(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::pushEvents(const QString&, const CompEvent&, int) { }
void FirebaseCompetitionSyncService::deleteEventFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::deleteCompetitionFromWeb(const QString&) { }
void FirebaseCompetitionSyncService::pushPlayer(const QString&, const CompPlayer&, const QStringList&, int) {
}
void FirebaseCompetitionSyncService::pushAllPlayers(const QString&, int) { }
void FirebaseCompetitionSyncService::deletePlayerFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::addRegistrationToWeb(const QString&, const QString&, const QString&) { }
void FirebaseCompetitionSyncService::pushRelayGroupSchedule(
    const QString&, const RelayGroup&, const QList<Relay>&, const QHash<QString, QList<Assignment>>&)
{
}
void FirebaseCompetitionSyncService::deleteRegistrationFromWeb(const QString&, const QString&, const QString&)
{
}
void FirebaseCompetitionSyncService::deleteRelayGroupFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::syncDaySchedule(const QString&, const QList<Json>&) { }
void FirebaseCompetitionSyncService::releaseSchedule(const QString&) { }

QCoro::Task<int> FirebaseCompetitionSyncService::syncEverything(Competition)
{
    // Zero failed writes, since none is attempted.
    co_return 0;
}

QCoro::Task<QList<WebCompetitionEntry>> FirebaseCompetitionSyncService::listCompetitionsOnWebapp()
{
    co_return QList<WebCompetitionEntry>();
}

QCoro::Task<bool> FirebaseCompetitionSyncService::removeCompetitionFromWeb(QString)
{
    // False, because no database confirmed a deletion.
    co_return false;
}

QString competitionLogoFolder()
{
    return Paths::documents() + QStringLiteral("/competition_logos");
}

std::optional<QString> logoInsideFolder(const std::optional<QString>& path, const QString& folder)
{
    if (!path || path->isEmpty() || folder.isEmpty()) {
        return std::nullopt;
    }
    // Canonical paths resolve symbolic links and ".." and are empty for a missing file, so a link
    // inside the folder that points elsewhere fails the prefix test.
    const QFileInfo logo(*path);
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString real = logo.canonicalFilePath();
    // The added slash keeps siblings out: with root "/d/logos", "/d/logos_old/a.png" does not
    // match.
    if (root.isEmpty() || real.isEmpty() || !logo.isAbsolute() || !QFileInfo(real).isFile()
        || !real.startsWith(root + QLatin1Char('/'))) {
        return std::nullopt;
    }
    if (QImageReader::imageFormat(real).isEmpty()) {
        return std::nullopt;
    }
    // The caller gets its own spelling of the path back, not the canonical one.
    return *path;
}

std::optional<QString> logoInsideLogoFolder(const std::optional<QString>& path)
{
    return logoInsideFolder(path, competitionLogoFolder());
}

QString liveScoreboardLink(const QString& host, const QString& competitionId)
{
    // Encoding keeps the id one query value: "a&b" becomes "a%26b". The host is inserted
    // unchanged.
    return QStringLiteral("https://") + host + QStringLiteral("/?comp=")
        + QString::fromLatin1(QUrl::toPercentEncoding(competitionId));
}

} // namespace tarvex::competition
