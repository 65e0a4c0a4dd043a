/*
 * Holds the base URL, token and switch for live publishing, and turns a path into a REST address.
 * The configure methods announce a change with configurationChanged after the fields are set, and
 * isBaseAllowed tells whether the network rules let the base be contacted.
 */
#include "competition/firebase_push_service.h"

#include "platform/debug_log.h"
#include "platform/network_environment.h"

#include <QHostAddress>
#include <QUrl>

namespace tarvex::competition
{

namespace
{

// Paths begin with a slash, so a base of "host//" is cut to "host" to avoid doubled ones.
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

} // namespace

bool isRestBaseAllowed(const QString& baseUrl)
{
    if (!NetworkEnvironment::isLoopbackOnly()) {
        return true;
    }
    const QUrl url(baseUrl);
    const QString host = url.host();
    // A base written without a scheme has no host and is refused too.
    if (!url.isValid() || host.isEmpty()) {
        return false;
    }
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Parses literal addresses and looks nothing up, so any name other than localhost is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString restBaseHost(const QString& baseUrl)
{
    const QString host = QUrl(baseUrl).host();
    return host.isEmpty() ? QStringLiteral("(no host)") : host;
}

FirebasePushService::FirebasePushService(QObject* parent)
    : QObject(parent)
{
}

void FirebasePushService::configureFromDeployment(std::optional<QString> databaseUrl)
{
    if (databaseUrl && !databaseUrl->trimmed().isEmpty()) {
        m_baseUrl = withoutTrailingSlash(databaseUrl->trimmed());
    } else {
        m_baseUrl.reset();
    }
    // Drops the token, so applyStoredToken has to come after this call.
    m_authToken.reset();
    m_enabled = true;
    Q_EMIT configurationChanged();
}

void FirebasePushService::applyStoredToken(std::optional<QString> token)
{
    // Without a stored token the current one stays and no signal goes out.
    if (!token || token->isEmpty()) {
        return;
    }
    m_authToken = token;
    Q_EMIT configurationChanged();
}

void FirebasePushService::configure(const QString& baseUrl, std::optional<QString> token)
{
    m_baseUrl = withoutTrailingSlash(baseUrl);
    m_authToken = std::move(token);
    Q_EMIT configurationChanged();
}

void FirebasePushService::configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken)
{
    configure(baseUrl, authToken);
    if (m_tokenSaver) {
        // Runs for an absent token too, so the saver also learns that it was cleared.
        m_tokenSaver(m_authToken);
    }
}

void FirebasePushService::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT configurationChanged();
}

QString FirebasePushService::restUrl(const QString& path) const
{
    QString url = m_baseUrl.value_or(QString()) + path + QStringLiteral(".json");
    if (m_authToken) {
        url += QStringLiteral("?auth=") + *m_authToken;
    }
    return url;
}

bool FirebasePushService::isBaseAllowed() const
{
    if (!hasBaseUrl()) {
        return false;
    }
    if (isRestBaseAllowed(*m_baseUrl)) {
        return true;
    }
    // The set keeps repeated checks of one base from filling the log.
    if (!m_refusedLogged.contains(*m_baseUrl)) {
        m_refusedLogged.insert(*m_baseUrl);
        debugPrint(QStringLiteral("[Firebase] Refused %1: only loopback addresses are contacted under "
                                  "TARVEX_NETWORK=loopback")
                       .arg(restBaseHost(*m_baseUrl)));
    }
    return false;
}

} // namespace tarvex::competition
