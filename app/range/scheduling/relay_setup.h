#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/scheduling/day_planner.h"
#include "range/scheduling/schedule_publishing.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace tarvex::range::contest
{

struct RelayFilters {
    // "issf", "nr" or "both"; "Pistol", "Rifle" or "both"; "men", "women" or "both".
    QString ruleSet = QStringLiteral("both");
    QString weapon = QStringLiteral("both");
    QString gender = QStringLiteral("both");
    bool includePara = false;
    bool includeDeaf = false;
};

// Relay groups made from player filters and dealt at once, with the groups' progress.
class RelaySetup : public QObject
{
    Q_OBJECT

public:
    RelaySetup(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent = nullptr);

    const competition::Competition& competition() const { return m_competition; }
    const RelayFilters& filters() const { return m_filters; }
    void setFilters(const RelayFilters& filters);
    const QString& lanesText() const { return m_lanesText; }
    // Changes only the derived counts; the screen redraws those itself.
    void setLanesText(const QString& text);

    bool isLoading() const { return m_loading; }
    const QList<competition::CompPlayer>& unassignedMatching() const { return m_unassigned; }
    const QList<competition::RelayGroup>& groups() const { return m_groups; }
    competition::RelayGroupStats statsOf(const QString& groupId) const { return m_stats.value(groupId); }
    int unassignedOf(const QString& groupId) const { return m_unassignedByGroup.value(groupId); }
    int playerTotal() const { return m_playerTotal; }

    // The lanes field as a whole number, 10 when it is not one.
    int lanesPerRelay() const;
    int plannedRelayCount() const;
    int totalRelays() const;
    int totalAssigned() const;
    int totalCompleted() const;
    int totalUnassigned() const;
    bool groupIsDone(const QString& groupId) const;

    QCoro::Task<> loadRelaySetup();
    // The notices of what was made, in order.
    QCoro::Task<QList<ScheduleNotice>> createRelaysFromFilters();
    QCoro::Task<ScheduleNotice> deleteRelayGroup(competition::RelayGroup group);

    SchedulePublishing publishing;
    // Deals the players in a new order before they take their lanes (random unless a test sets it).
    std::function<QList<competition::CompPlayer>(QList<competition::CompPlayer>)> shuffle;

Q_SIGNALS:
    void changed();

private:
    struct Dealt {
        int relays = 0;
        int assigned = 0;
    };
    QCoro::Task<std::optional<Dealt>> createAndDeal(
        QString eventType, std::optional<QString> weapon, QList<competition::CompPlayer> players, int lanes);
    QCoro::Task<QSet<QString>> playersHoldingLanes();
    QCoro::Task<> publishGroup(competition::RelayGroup group);

    QPointer<competition::CompetitionRepository> m_repository;
    competition::Competition m_competition;
    RelayFilters m_filters;
    QString m_lanesText = QStringLiteral("10");
    bool m_loading = true;
    int m_loadSerial = 0;
    QList<competition::CompPlayer> m_unassigned;
    QList<competition::RelayGroup> m_groups;
    QHash<QString, competition::RelayGroupStats> m_stats;
    QHash<QString, int> m_unassignedByGroup;
    int m_playerTotal = 0;
};

// The players in turn on lanes 1 to lanes of each relay, while players remain.
QList<competition::Assignment> dealOntoLanes(const QList<competition::Relay>& relays, const QList<competition::CompPlayer>& players, int lanes);

// "both" stands for no filter.
std::optional<QString> restrictingChoice(const QString& choice);

} // namespace tarvex::range::contest
