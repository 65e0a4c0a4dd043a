/*
 * Holds the browser's filters and ticked ids apart from any widget: chip captions, the bounds of a
 * picked day and the selection's operations. The selection stores ids only, so callers pass in the
 * listed sessions wherever the two have to be matched.
 */
#include "analysis/sessions/practice_sessions_state.h"

#include <QLocale>

#include <cmath>

namespace tarvex::analysis
{

QString PracticeSessionFilters::playerChipText() const
{
    return player ? player->name : QStringLiteral("Player");
}

QString PracticeSessionFilters::eventChipText() const
{
    return event ? training::eventShortName(*event) : QStringLiteral("Event");
}

QString PracticeSessionFilters::fromChipText() const
{
    // The C locale gives English month names whatever the system language, as in From Mar 5.
    return from ? QStringLiteral("From ") + QLocale::c().toString(*from, QStringLiteral("MMM d"))
                : QStringLiteral("From");
}

QString PracticeSessionFilters::toChipText() const
{
    return to ? QStringLiteral("To ") + QLocale::c().toString(*to, QStringLiteral("MMM d"))
              : QStringLiteral("To");
}

QString PracticeSessionFilters::minScoreChipText() const
{
    // Rounded for display only, halves away from zero: 89.5 reads as 90 while the filter keeps
    // 89.5.
    return minScore ? QStringLiteral("\u2265 ") + QString::number(std::llround(*minScore))
                    : QStringLiteral("Min Score");
}

QDateTime startOfPickedDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

QDateTime endOfPickedDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

void SessionSelection::toggle(const QString& id)
{
    // The result of removeOne() tells whether the id was there, which decides between unticking
    // and ticking.
    if (!m_ids.removeOne(id)) {
        m_ids.append(id);
    }
}

void SessionSelection::add(const QString& id)
{
    if (!m_ids.contains(id)) {
        m_ids.append(id);
    }
}

void SessionSelection::remove(const QString& id)
{
    m_ids.removeOne(id);
}

void SessionSelection::selectAll(const QList<training::Session>& listed)
{
    // Stays true for an empty list, so selecting all of nothing leaves the selection empty.
    bool all = true;
    for (const training::Session& session : listed) {
        all = all && m_ids.contains(session.id);
    }
    m_ids.clear();
    if (all) {
        return;
    }
    for (const training::Session& session : listed) {
        m_ids.append(session.id);
    }
}

void SessionSelection::keepListed(const QList<training::Session>& listed)
{
    QStringList kept;
    // Walking the ids on the outside keeps tick order: ids c, a, b against a list of a, c give c,
    // a.
    for (const QString& id : m_ids) {
        for (const training::Session& session : listed) {
            if (session.id == id) {
                kept.append(id);
                break;
            }
        }
    }
    m_ids = kept;
}

QList<training::Session> SessionSelection::selectedOf(const QList<training::Session>& listed) const
{
    QList<training::Session> selected;
    for (const training::Session& session : listed) {
        if (m_ids.contains(session.id)) {
            selected.append(session);
        }
    }
    return selected;
}

} // namespace tarvex::analysis
