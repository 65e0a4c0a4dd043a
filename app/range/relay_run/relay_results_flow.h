#pragma once

#include "competition/competition_records.h"
#include "range/relay_run/relay_run_texts.h"
#include "platform/json.h"
#include "range/controller/comp_session.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::range
{
class ControllerService;
} // namespace tarvex::range

namespace tarvex::competition
{
class CompetitionDocuments;
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

struct RelayResultsServices {
    std::shared_ptr<competition::CompetitionRepository> repository;
    std::shared_ptr<range::ControllerService> controller;
    std::function<range::CompSession*()> session;
    std::shared_ptr<competition::CompetitionDocuments> documents;
    // Leaves competition mode (resets and drops the controller).
    std::function<QCoro::Task<>()> leaveCompetitionMode;
};

// What the results screen asks of its window.
struct RelayResultsPrompts {
    std::function<QCoro::Task<>(QString title, QString text)> notice;
    // "Some targets did not load": true for "Proceed anyway".
    std::function<QCoro::Task<bool>(QString lanes)> confirmPartial;
    // "Relay <N> did not start": true for "Retry".
    std::function<QCoro::Task<bool>(int relayNumber, QMap<int, QString> failures)> offerRetry;
    std::function<void(competition::Competition competition, competition::RelayGroup group, competition::Relay relay)> openWizard;
    std::function<void()> openDashboard;
    std::function<void()> showRoleChoice;
    std::function<void(const QString& path, const QString& subject)> share;
    std::function<void(const QString& text)> error;
};

// The results between two relays: this relay's and the event's combined table, the next relay of the
// group and its lanes, loading it (or opening the wizard for a combined group), finishing the event,
// and the exports. It keeps its own copy of the competition, event and relay count it opened with,
// so a retry can load the relay after the controller rolled its context back.
class RelayResultsFlow : public QObject
{
    Q_OBJECT

public:
    RelayResultsFlow(RelayResultsServices services, RelayResultsPrompts prompts, QObject* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<competition::Competition>& competition() const { return m_competition; }
    const std::optional<competition::CompEvent>& compEvent() const { return m_event; }
    const std::optional<competition::Relay>& relay() const { return m_relay; }
    int totalRelays() const { return m_totalRelays; }
    const QList<Json>& relayResults() const { return m_relayResults; }
    const QList<Json>& eventResults() const { return m_eventResults; }
    const QList<competition::Relay>& groupRelays() const { return m_groupRelays; }
    const std::optional<competition::Relay>& nextRelay() const { return m_nextRelay; }
    const QList<competition::Assignment>& nextAssignments() const { return m_nextAssignments; }
    const QHash<QString, competition::CompPlayer>& playersById() const { return m_playersById; }
    bool decimalDisplay() const { return useDecimalDisplay(m_competition, m_event); }
    QString title() const;

    QCoro::Task<> loadResults();
    QCoro::Task<> loadNextRelay();
    QCoro::Task<range::RelayLoadResult> startSpecificRelay(competition::Relay relay);
    QCoro::Task<> finishEvent();
    QCoro::Task<> printScoresheets();
    // The combined table when asked or without a relay, else the relay's; the file's path, empty on failure.
    QCoro::Task<QString> exportResultsCsv(bool combined);

    void screenClosed() { m_closed = true; }

Q_SIGNALS:
    void changed();

private:
    RelayResultsServices m_services;
    RelayResultsPrompts m_prompts;
    std::optional<competition::Competition> m_competition;
    std::optional<competition::CompEvent> m_event;
    std::optional<competition::Relay> m_relay;
    int m_totalRelays = 0;
    QList<Json> m_relayResults;
    QList<Json> m_eventResults;
    QList<competition::Relay> m_groupRelays;
    std::optional<competition::Relay> m_nextRelay;
    QList<competition::Assignment> m_nextAssignments;
    QHash<QString, competition::CompPlayer> m_playersById;
    bool m_loading = true;
    bool m_closed = false;
    bool m_loadingRelay = false;
};

} // namespace tarvex::range::contest
