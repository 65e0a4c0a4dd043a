#pragma once

#include "players/player.h"
#include "training/event_type.h"
#include "training/session.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::analysis
{

// The five filters of the practice sessions browser.
struct PracticeSessionFilters {
    std::optional<players::Player> player;
    std::optional<training::EventType> event;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<double> minScore;

    bool anySet() const { return player || event || from || to || minScore; }

    // The chip texts, unset and set.
    QString playerChipText() const;
    QString eventChipText() const;
    QString fromChipText() const;
    QString toChipText() const;
    QString minScoreChipText() const;
};

// The whole picked day: 00:00:00 for the from filter, 23:59:59 for the to filter.
QDateTime startOfPickedDay(const QDate& day);
QDateTime endOfPickedDay(const QDate& day);

// Ticked session ids in the order they were ticked.
class SessionSelection
{
public:
    const QStringList& ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QString& id) const { return m_ids.contains(id); }

    void toggle(const QString& id);
    void add(const QString& id);
    void remove(const QString& id);
    void clear() { m_ids.clear(); }
    // Empties the selection when every listed session is in it; else selects them all in list order.
    void selectAll(const QList<training::Session>& listed);
    // Drops the ids of sessions no longer listed.
    void keepListed(const QList<training::Session>& listed);
    // The listed sessions that are selected, in list order.
    QList<training::Session> selectedOf(const QList<training::Session>& listed) const;

private:
    QStringList m_ids;
};

} // namespace tarvex::analysis
