/*
 * Carries on the competition dialogue with one target by turning commands and replies into
 * awaitable exchanges. A request enters a table under its command name, is sent and suspends;
 * incoming messages go through handleReply, which completes the matching entry or passes a
 * recovered shot to the handler. The link class wraps this in the life of one practice match and
 * keeps the clean-end record in the preferences. Objects can be destroyed while a coroutine waits,
 * so members are used after a wait only once a QPointer has shown that the owner still exists.
 */
#include "target/target_black_box.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/signal_wait.h"
#include "target/set_comp_command.h"

#include <QPointer>

#include <cmath>
#include <exception>
#include <limits>

namespace tarvex::target
{

namespace
{

// Strictly a JSON true: a missing key, the number 1 or the text "true" all count as false.
bool blackBoxFlag(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A count or shot number as the target sent it; none when it is no number an int can hold.
std::optional<int> blackBoxNumber(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    // The range is checked on the double because converting an out-of-range double to int is
    // undefined behaviour. A fraction is cut off, so 3.7 becomes 3.
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<int> blackBoxInt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : blackBoxNumber(*it);
}

QString blackBoxText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return QString();
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    // Values that are not strings are given as their JSON text, so a number 5 reads "5" in a log
    // line or as a command name.
    return QString::fromStdString(it->dump());
}

} // namespace

std::optional<BlackBoxShot> BlackBoxShot::fromRecord(const Json& record)
{
    if (!record.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> n = blackBoxInt(record, "N");
    const auto x = record.find("X");
    const auto y = record.find("Y");
    if (!n || x == record.end() || !x->is_number() || y == record.end() || !y->is_number()) {
        return std::nullopt;
    }
    BlackBoxShot shot;
    shot.number = *n;
    shot.x = x->get<double>();
    shot.y = y->get<double>();
    // Only 1 marks a sighter; a missing or unusable value makes the record a match shot.
    shot.sighter = blackBoxInt(record, "SI").value_or(0) == 1;
    if (const auto ts = record.find("TS"); ts != record.end()) {
        shot.ts = *ts;
    }
    return shot;
}

void BlackBoxReply::complete(Json value)
{
    // The first value wins, so a reset or a late reply cannot replace what a waiter is about to
    // read.
    if (m_complete) {
        return;
    }
    m_complete = true;
    // Stored before the signal goes out, since a waiter may resume inside it and read the value at
    // once.
    m_value = std::move(value);
    Q_EMIT completed();
}

TargetBlackBox::TargetBlackBox(Send send, QString name, BlackBoxTiming timing, QObject* parent)
    : QObject(parent)
    , m_send(std::move(send))
    , m_name(std::move(name))
    , m_timing(timing)
{
}

TargetBlackBox::~TargetBlackBox()
{
    // Waiters go on with an empty reply rather than hang until their time-out.
    resetTargetSession();
}

QCoro::Task<std::optional<Json>> TargetBlackBox::sendAndWait(Json command, QString commandName, int timeoutMs)
{
    if (m_closed) {
        co_return std::nullopt;
    }
    if (timeoutMs < 0) {
        timeoutMs = m_timing.replyMs;
    }
    // Only one request per command name can be pending. An earlier one still waiting is released
    // with an empty object, which its caller sees as a reply without "OK".
    if (const auto stale = m_pending.value(commandName); stale && !stale->isComplete()) {
        stale->complete(Json::object());
    }
    auto reply = std::make_shared<BlackBoxReply>();
    // Entered before sending, so a reply that arrives within the send call already finds its
    // entry.
    m_pending.insert(commandName, reply);
    const auto forget = [this, &commandName, &reply] {
        // The entry is removed only if it is still this request's; a newer request under the same
        // name may have taken its place.
        if (m_pending.value(commandName) == reply) {
            m_pending.remove(commandName);
        }
    };
    if (!m_send || !m_send(command)) {
        forget();
        co_return std::nullopt;
    }
    QPointer<TargetBlackBox> self(this);
    // A reply completed during the send has already emitted its signal, and waiting for it now
    // would last the full time-out.
    if (!reply->isComplete()) {
        co_await SignalWait(timeoutMs).on(reply.get(), &BlackBoxReply::completed);
    }
    // The wait's end is a timer, and on a starved loop it can come before the read of a reply the
    // target sent in time: what has arrived is read before the reply counts as missing.
    if (self && !reply->isComplete() && !m_closed && m_readArrived) {
        m_readArrived();
    }
    // Tested before the owner: the coroutine shares ownership of the reply, so its value can be
    // read even after this object has been destroyed.
    if (reply->isComplete()) {
        co_return reply->value();
    }
    if (!self) {
        co_return std::nullopt;
    }
    forget();
    debugPrint(QStringLiteral("[%1] ACK timeout for %2").arg(m_name, commandName));
    co_return std::nullopt;
}

bool TargetBlackBox::handleReply(const Json& message)
{
    if (m_closed || !message.is_object()) {
        return false;
    }
    const bool hasAck = message.contains("ACK");
    // A message with both keys is treated as a reply, because "ACK" takes precedence over a shot
    // record.
    if (message.contains("CS") && !hasAck) {
        const Json& record = message["CS"];
        if (!record.is_object()) {
            return false;
        }
        const std::optional<BlackBoxShot> shot = BlackBoxShot::fromRecord(record);
        if (shot && m_onShot) {
            m_onShot(*shot);
        }
        return true;
    }
    if (!hasAck) {
        return false;
    }
    const QString commandName = blackBoxText(message, "ACK");
    // Taken out before it is completed, so a waiter that resumes at once can send the same command
    // again without meeting its old entry. An unrequested or late reply finds nothing and is left
    // to the caller.
    const std::shared_ptr<BlackBoxReply> reply = m_pending.take(commandName);
    if (!reply) {
        return false;
    }
    reply->complete(message);
    return true;
}

QCoro::Task<bool> TargetBlackBox::startTargetCompetition(training::EventType eventType, QString level,
    training::MatchMode matchMode, QString competitionId, QString competitionName, QString shooterName,
    int relay)
{
    const Json command = buildSetCompCommand(0, eventType, level, matchMode, relay, competitionId,
        competitionName, shooterName, QString(), QString());
    QPointer<TargetBlackBox> self(this);
    const std::optional<Json> reply = co_await sendAndWait(command, QStringLiteral("SET_COMP"));
    if (!self) {
        co_return false;
    }
    // A reset during the wait may complete the reply with an empty object, so a closed session
    // never becomes active here.
    m_active = !m_closed && reply && blackBoxFlag(*reply, "OK");
    if (m_active && blackBoxFlag(*reply, "RESUMED")) {
        debugPrint(QStringLiteral("[%1] session RESUMED: match=%2, sight=%3")
                       .arg(m_name, blackBoxText(*reply, "MATCH"), blackBoxText(*reply, "SIGHT")));
    } else if (!m_active) {
        debugPrint(QStringLiteral("[%1] SET_COMP not accepted — plain streaming").arg(m_name));
    }
    co_return m_active;
}

// Nothing of this object is used after the wait, so no check of its lifetime is needed.
QCoro::Task<bool> TargetBlackBox::clearTarget()
{
    const Json command { { "COMP_CLEAR", 1 } };
    const std::optional<Json> reply = co_await sendAndWait(command, QStringLiteral("COMP_CLEAR"));
    co_return reply&& blackBoxFlag(*reply, "OK");
}

QCoro::Task<> TargetBlackBox::sendCompPhase(QString phase)
{
    if (!m_active) {
        co_return;
    }
    const Json command { { "COMP_PHASE", phase.toUpper() } };
    // The reply is awaited but its content is ignored; a phase the target refuses leaves the
    // session active.
    co_await sendAndWait(command, QStringLiteral("COMP_PHASE"));
}

QCoro::Task<ReconcileResult> TargetBlackBox::reconcileIfActive(int appMatch, int appSight)
{
    if (!m_active) {
        co_return syncedReconcile();
    }
    QPointer<TargetBlackBox> self(this);
    // The reconciliation may send several commands over its run, so the owner is checked before
    // each one and a destroyed owner answers none.
    CompSendAndWait exchange
        = [self](Json command, QString name, int timeoutMs) -> QCoro::Task<std::optional<Json>> {
        if (!self) {
            co_return std::nullopt;
        }
        co_return co_await self->sendAndWait(std::move(command), std::move(name), timeoutMs);
    };
    co_return co_await reconcileTarget(
        appMatch, appSight, std::move(exchange), ReconcileWaits { m_timing.replyMs, m_timing.shotsReplyMs });
}

QCoro::Task<TargetBlackBox::EndResult> TargetBlackBox::endTargetCompetition(int appMatch, int appSight)
{
    if (!m_active) {
        co_return EndResult { false, syncedReconcile() };
    }
    QPointer<TargetBlackBox> self(this);
    EndResult result;
    // The count check must come before the active flag is cleared, or it would report a synced
    // result without asking the target.
    result.reconcile = co_await reconcileIfActive(appMatch, appSight);
    if (!self) {
        co_return result;
    }
    const Json command { { "COMP_END", 1 } };
    // Cleared before the wait, so phase changes and count checks made meanwhile send nothing.
    // COMP_END itself still goes out, because sendAndWait looks only at the closed flag.
    m_active = false;
    const std::optional<Json> reply = co_await sendAndWait(command, QStringLiteral("COMP_END"));
    result.ended = reply && blackBoxFlag(*reply, "OK");
    co_return result;
}

void TargetBlackBox::resetTargetSession()
{
    // Closed first, so that a waiter resumed below cannot send a new command on this session. The
    // flag is not set back, and a further match needs a new object.
    m_closed = true;
    m_active = false;
    // A copy: a completed waiter's coroutine resumes later, but its owner may touch the table now.
    const auto pending = std::exchange(m_pending, {});
    for (const auto& reply : pending) {
        reply->complete(Json::object());
    }
    // Dropping the handler also releases whatever it captured.
    m_onShot = nullptr;
}

TargetBlackBoxLink::TargetBlackBoxLink(TargetBlackBox::Send send, QString label, PreferenceStore& preferences,
    QString name, BlackBoxTiming timing, QObject* parent)
    : QObject(parent)
    , m_blackBox(std::make_unique<TargetBlackBox>(std::move(send), std::move(name), timing))
    , m_label(std::move(label))
    , m_preferences(&preferences)
{
}

TargetBlackBoxLink::~TargetBlackBoxLink() = default;

QString TargetBlackBoxLink::preferenceKey(const QString& label)
{
    return QStringLiteral("blackbox_all_synced_") + label;
}

QCoro::Task<ReconcileResult> TargetBlackBoxLink::checkCounts(int appMatch, int appSight)
{
    co_return co_await m_blackBox->reconcileIfActive(appMatch, appSight);
}

QCoro::Task<bool> TargetBlackBoxLink::start(BlackBoxStart start)
{
    QPointer<TargetBlackBoxLink> self(this);
    const QString key = preferenceKey(m_label);
    // A target without a record reads as false here and is not wiped; only a recorded clean end
    // permits it.
    if (!m_label.isEmpty() && m_preferences != nullptr && m_preferences->getBool(key, false)) {
        const bool cleared = co_await m_blackBox->clearTarget();
        if (!self) {
            co_return false;
        }
        // The store may have been forgotten during the wait, so the pointer is tested again.
        if (cleared && m_preferences != nullptr) {
            m_preferences->setBool(key, true);
        }
    }
    // Sent whether or not the wipe succeeded; a failed wipe does not prevent the match from
    // starting.
    const bool accepted = co_await m_blackBox->startTargetCompetition(start.eventType, start.level,
        start.matchMode, start.competitionId, start.competitionName, start.shooterName, start.relay);
    if (!self) {
        co_return false;
    }
    if (accepted) {
        co_await m_blackBox->sendCompPhase(start.phase);
    }
    co_return accepted;
}

QCoro::Task<TargetBlackBox::EndResult> TargetBlackBoxLink::end(int appMatch, int appSight)
{
    QPointer<TargetBlackBoxLink> self(this);
    // Read beforehand, because ending the competition clears the active flag.
    const bool wasArmed = armed();
    TargetBlackBox::EndResult result;
    try {
        result = co_await m_blackBox->endTargetCompetition(appMatch, appSight);
    } catch (const std::exception& error) {
        if (self) {
            debugPrint(QStringLiteral("[%1] end failed: %2")
                           .arg(m_blackBox->name(), QString::fromUtf8(error.what())));
        }
    }
    if (!self) {
        co_return result;
    }
    if (wasArmed && !m_label.isEmpty() && m_preferences != nullptr) {
        const bool allSynced = result.ended && (result.reconcile.synced || result.reconcile.sent > 0);
        const QString key = preferenceKey(m_label);
        // The default of true lets a first clean match record true. Once false is stored it stays:
        // a later clean match gives false && true, which is false.
        m_preferences->setBool(key, m_preferences->getBool(key, true) && allSynced);
    }
    m_blackBox->resetTargetSession();
    co_return result;
}

} // namespace tarvex::target

#include "moc_target_black_box.cpp"
