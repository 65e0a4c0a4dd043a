#pragma once

// <vector> first: moc cannot read <coroutine> as the first standard header.
#include <vector>

#include "platform/json.h"
#include "target/comp_reconcile.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::target
{

// One shot a target re-sends from its Black Box ("CS" record).
struct BlackBoxShot {
    // Match shots 1, 2, 3 …; the target's own number, sighters included.
    int number = 0;
    double x = 0.0;
    double y = 0.0;
    bool sighter = false;
    // The target's own time stamp, kept as sent.
    Json ts;

    // None when the record is not an object or lacks its number or position.
    static std::optional<BlackBoxShot> fromRecord(const Json& record);
};

// The count check of a session whose target holds no competition: nothing to compare.
inline ReconcileResult syncedReconcile()
{
    return ReconcileResult { true, 0, 0, {}, 0 };
}

struct BlackBoxTiming {
    int replyMs = 5000;
    // COMP_SHOTS: the target streams its shots before it answers.
    int shotsReplyMs = 15000;
};

// One reply awaited by command name.
class BlackBoxReply : public QObject
{
    Q_OBJECT

public:
    bool isComplete() const { return m_complete; }
    const Json& value() const { return m_value; }
    void complete(Json value);

Q_SIGNALS:
    void completed();

private:
    bool m_complete = false;
    Json m_value;
};

// The competition dialogue with exactly one target, through a send function: SET_COMP to put it
// into competition mode, COMP_PHASE, the count check with recovery of missing shots, COMP_END and
// COMP_CLEAR. Replies are matched by command name; recovered shots go to the shot callback. Once
// reset it is closed for good and answers every request with none.
class TargetBlackBox : public QObject
{
    Q_OBJECT

public:
    using Send = std::function<bool(const Json& command)>;
    using ShotHandler = std::function<void(const BlackBoxShot& shot)>;

    explicit TargetBlackBox(Send send, QString name = QStringLiteral("BlackBox"), BlackBoxTiming timing = {},
        QObject* parent = nullptr);
    ~TargetBlackBox() override;

    const QString& name() const { return m_name; }
    bool isActive() const { return m_active; }
    bool isClosed() const { return m_closed; }
    void setShotHandler(ShotHandler onShot) { m_onShot = std::move(onShot); }
    // Reads at once what the target has sent: a wait that ends on a held-up loop takes a reply that
    // is already on the machine before it gives up.
    void setReadArrived(std::function<void()> readArrived) { m_readArrived = std::move(readArrived); }

    // A negative time-out means the reply wait of the timing.
    QCoro::Task<std::optional<Json>> sendAndWait(Json command, QString commandName, int timeoutMs = -1);
    // True when the message was this session's: a recovered shot or an awaited reply.
    bool handleReply(const Json& message);

    QCoro::Task<bool> startTargetCompetition(training::EventType eventType, QString level,
        training::MatchMode matchMode, QString competitionId, QString competitionName, QString shooterName,
        int relay = 0);
    QCoro::Task<bool> clearTarget();
    // "SIGHTER" or "MATCH"; sent only while active.
    QCoro::Task<> sendCompPhase(QString phase);
    QCoro::Task<ReconcileResult> reconcileIfActive(int appMatch, int appSight);
    struct EndResult {
        // The target acknowledged COMP_END with "OK" true.
        bool ended = false;
        ReconcileResult reconcile;
    };
    QCoro::Task<EndResult> endTargetCompetition(int appMatch, int appSight);
    void resetTargetSession();

private:
    Send m_send;
    QString m_name;
    BlackBoxTiming m_timing;
    ShotHandler m_onShot;
    std::function<void()> m_readArrived;
    QHash<QString, std::shared_ptr<BlackBoxReply>> m_pending;
    bool m_active = false;
    bool m_closed = false;
};

// The start of a practice match on one target.
struct BlackBoxStart {
    training::EventType eventType = training::EventType::airRifle10m;
    QString level = QStringLiteral("PRACTICE");
    training::MatchMode matchMode = training::MatchMode::match60;
    QString competitionId;
    QString competitionName;
    QString shooterName;
    int relay = 0;
    // The phase the match starts in: "SIGHTER" or "MATCH".
    QString phase = QStringLiteral("SIGHTER");
};

// The Black Box of one practice match on one target, for the range controller's lanes and for a
// tablet linked straight to its target. Whether the target's last practice match ended with every
// shot in hand is kept per target, under its label (its MAC address, else its address): a target
// whose last match ended clean is wiped before the next one starts; one that did not keeps its
// Black Box, and from then on is never wiped by a practice start again.
class TargetBlackBoxLink : public QObject
{
    Q_OBJECT

public:
    TargetBlackBoxLink(TargetBlackBox::Send send, QString label, PreferenceStore& preferences,
        QString name = QStringLiteral("BlackBox"), BlackBoxTiming timing = {}, QObject* parent = nullptr);
    ~TargetBlackBoxLink() override;

    static QString preferenceKey(const QString& label);

    TargetBlackBox& blackBox() { return *m_blackBox; }
    const QString& label() const { return m_label; }
    // The target accepted this match's SET_COMP.
    bool armed() const { return m_blackBox->isActive(); }
    bool cancelled() const { return m_blackBox->isClosed(); }
    void setShotHandler(TargetBlackBox::ShotHandler onShot) { m_blackBox->setShotHandler(std::move(onShot)); }
    void setReadArrived(std::function<void()> readArrived) { m_blackBox->setReadArrived(std::move(readArrived)); }
    bool handleTargetJson(const Json& message) { return m_blackBox->handleReply(message); }
    QCoro::Task<ReconcileResult> checkCounts(int appMatch, int appSight);

    // Wipes a target that ended its last match clean, then SET_COMP and, when accepted, the phase.
    QCoro::Task<bool> start(BlackBoxStart start);
    // The last count check and COMP_END; the target's clean-end record is updated when the match
    // had been accepted. The session is closed afterwards whatever the outcome.
    QCoro::Task<TargetBlackBox::EndResult> end(int appMatch, int appSight);
    void cancel() { m_blackBox->resetTargetSession(); }
    // The store's owner goes before a wait of this link has unwound: the clean-end record is then
    // left as it stands rather than written into a store that is gone.
    void forgetPreferences() { m_preferences = nullptr; }

private:
    std::unique_ptr<TargetBlackBox> m_blackBox;
    QString m_label;
    PreferenceStore* m_preferences;
};

} // namespace tarvex::target
