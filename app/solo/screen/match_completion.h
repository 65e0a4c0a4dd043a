#pragma once

#include "solo/screen/performance_record_input.h"
#include "solo/screen/solo_flow_timings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::solo
{

class BoundModeHooks;
class PhaseTimer;
class SoloFlowRecords;
class SoloMatch;

// The one place a solo session ends. The first call freezes the session and starts the 30-second
// countdown; the call at its end (or on "VIEW RESULTS NOW") completes the session in the database,
// hands over to the active mode, shows the match-complete card and updates the performance records.
class MatchCompletion : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCountdownSeconds = 30;

    MatchCompletion(SoloMatch& match, BoundModeHooks& hooks, PhaseTimer& clock,
        std::shared_ptr<SoloFlowRecords> records, audio::AnnouncementService* announcer, QObject* parent = nullptr);
    ~MatchCompletion() override;

    // Never raises.
    QCoro::Task<> handleMatchComplete();

    void announceMatchComplete();
    void completionCountdownTick();
    // Also the banner's "VIEW RESULTS NOW".
    void finishCompletionCountdown();
    // cardHiddenByMode: the mode's own outcome dialog already took the card's place.
    void showMatchCompleteOverlay(bool cardHiddenByMode = false);
    void updatePerformanceRecords();
    // A run its mode ended before its last shot (a DI Vedevu group over its limit): the session is
    // frozen, as the last shot would have frozen it, and its row completed now with the shots it
    // holds, so no later save or restart finds it still running. No countdown and no card: the
    // mode shows its own outcome.
    void closeEndedRun();
    // Leaving the card towards the certificate.
    void cancelCertificateTimer();
    void hideCompletionCard();

    bool completionCountdownVisible() const { return m_countdownVisible; }
    int completionCountdownSeconds() const { return m_countdownSeconds; }
    bool resultsShown() const { return m_resultsShown; }
    bool completionCardVisible() const { return m_cardVisible; }

    // A mode's completion due after the current shot's mode step.
    bool trainerCompletionPending() const { return m_trainerPending; }
    bool shadowMatchCompletionPending() const { return m_shadowMatchPending; }
    bool shadowFinalsCompletionPending() const { return m_shadowFinalsPending; }
    // Clears the flag and tells whether it was set.
    bool takeTrainerCompletion();
    bool takeShadowMatchCompletion();
    bool takeShadowFinalsCompletion();

    void setTimings(const SoloFlowTimings& timings) { m_timings = timings; }
    void cancelTimers();

Q_SIGNALS:
    void logLine(const QString& text);

private:
    enum class Fallback { trainer, shadowMatch, shadowFinals };

    void startCompletion(const QString& playerId, bool withPlayer);
    QCoro::Task<> runCompletion(std::shared_ptr<SoloFlowRecords> records, QString sessionId, QString playerId,
        double score, bool withPlayer);
    QCoro::Task<> runPerformanceRecords(std::shared_ptr<SoloFlowRecords> records, PerformanceRecordInput input);
    // Completes the mode a moment later when no shot step has done it.
    void startFallback(Fallback which);

    SoloMatch& m_match;
    BoundModeHooks& m_hooks;
    PhaseTimer& m_clock;
    std::shared_ptr<SoloFlowRecords> m_records;
    audio::AnnouncementService* m_announcer;
    SoloFlowTimings m_timings;
    QTimer m_countdownTimer;
    QTimer m_autoCertificateTimer;
    bool m_countdownVisible = false;
    int m_countdownSeconds = kCountdownSeconds;
    bool m_resultsShown = false;
    bool m_cardVisible = false;
    // Counts hides, so a completion can tell that its mode step hid the card while it waited.
    int m_cardHides = 0;
    bool m_trainerPending = false;
    bool m_shadowMatchPending = false;
    bool m_shadowFinalsPending = false;
    bool m_completing = false;
    std::optional<PerformanceRecordInput> m_pendingRecords;
};

} // namespace tarvex::solo
