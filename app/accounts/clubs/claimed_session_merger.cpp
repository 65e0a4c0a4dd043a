/*
 * Finds what one profile's sessions hold beyond another's and saves it there, the oldest session
 * first. Both lists are read before anything is saved, then compared by text keys built from
 * session and shot fields. The differences are collected as pointers into the two lists and saved
 * afterwards, each save awaited before the next begins.
 */
#include "accounts/clubs/claimed_session_merger.h"

#include "training/session.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace tarvex::clubs
{

namespace
{

// Two sessions with the same start to the millisecond, target type and match type count as one;
// their ids play no part.
QString sessionKey(const training::Session& session)
{
    return session.startTime.toString(Qt::ISODateWithMs) + QLatin1Char('|')
        + QString::number(static_cast<int>(session.targetType)) + QLatin1Char('|')
        + QString::number(static_cast<int>(session.matchType));
}

// The time is taken in whole milliseconds and written as microseconds: 5 ms gives 5000. Seventeen
// significant digits keep different doubles apart, so positions match exactly, with no tolerance.
QString shotKey(const training::Shot& shot)
{
    return QString::number(shot.timestamp.toMSecsSinceEpoch() * 1000) + QLatin1Char('|')
        + QString::number(shot.x, 'g', 17) + QLatin1Char('|') + QString::number(shot.y, 'g', 17);
}

QSet<QString> shotKeysOf(const training::Session& session)
{
    QSet<QString> keys;
    for (const training::Series& series : session.series) {
        for (const training::Shot& shot : series.shots) {
            keys.insert(shotKey(shot));
        }
    }
    return keys;
}

// Points into the session lists of mergeInto, which must stay alive and unchanged until the last
// save.
struct Missing {
    const training::Session* claimed = nullptr;
    // Null for a whole missing session.
    const training::Session* own = nullptr;
    QList<training::Shot> shots;
};

} // namespace

ClaimedSessionMerger::ClaimedSessionMerger(training::SessionRepository& sessions, training::SessionStore& store)
    : m_sessions(sessions)
    , m_store(store)
{
}

QCoro::Task<int> ClaimedSessionMerger::mergeInto(QString claimedProfileId, QString ownProfileId)
{
    const QList<training::Session> claimed = co_await m_sessions.getSessionsForPlayer(claimedProfileId);
    const QList<training::Session> own = co_await m_sessions.getSessionsForPlayer(ownProfileId);
    QHash<QString, const training::Session*> ownByKey;
    for (const training::Session& session : own) {
        ownByKey.insert(sessionKey(session), &session);
    }

    QList<Missing> missing;
    for (const training::Session& session : claimed) {
        const training::Session* match = ownByKey.value(sessionKey(session), nullptr);
        if (!match) {
            missing.append(Missing { &session, nullptr, {} });
            continue;
        }
        const QSet<QString> present = shotKeysOf(*match);
        QList<training::Shot> absent;
        // Holds the keys already picked from this claimed session, so a shot that occurs twice in
        // it is added once.
        QSet<QString> taken;
        for (const training::Series& series : session.series) {
            for (const training::Shot& shot : series.shots) {
                const QString key = shotKey(shot);
                if (!present.contains(key) && !taken.contains(key)) {
                    taken.insert(key);
                    absent.append(shot);
                }
            }
        }
        // A session whose shots are all present needs no save and does not count in the answer.
        if (!absent.isEmpty()) {
            std::stable_sort(absent.begin(), absent.end(),
                [](const training::Shot& a, const training::Shot& b) { return a.timestamp < b.timestamp; });
            missing.append(Missing { &session, match, absent });
        }
    }
    std::stable_sort(missing.begin(), missing.end(),
        [](const Missing& a, const Missing& b) { return a.claimed->startTime < b.claimed->startTime; });

    int saved = 0;
    for (const Missing& item : missing) {
        if (!item.own) {
            training::Session copy = *item.claimed;
            // The copy gets an id of its own and its series must follow it: each sessionId names
            // the copy, and the third series becomes "<id>-2".
            copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            copy.playerId = ownProfileId;
            for (int n = 0; n < copy.series.size(); ++n) {
                copy.series[n].sessionId = copy.id;
                copy.series[n].id = copy.id + QLatin1Char('-') + QString::number(n);
            }
            co_await m_store.saveSessionCritical(copy);
        } else {
            training::Session target = *item.own;
            // The shots need a series to go into, so a session without one gets series 0 first.
            if (target.series.isEmpty()) {
                training::Series first;
                first.id = target.id + QStringLiteral("-0");
                first.sessionId = target.id;
                first.index = 0;
                target.series.append(first);
            }
            // The missing shots go, in time order, to the end of the last series, whichever series
            // they came from.
            target.series.last().shots.append(item.shots);
            co_await m_store.saveSessionCritical(target);
        }
        ++saved;
    }
    co_return saved;
}

} // namespace tarvex::clubs
