#pragma once

#include "platform/json.h"

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::target::firmware
{

// The one reply a firmware update waits for at a time: a message goes out, and the wait completes
// with the first reply that carries one of the awaited keys, or with none when its time is up or it
// is cancelled. A newer wait replaces the current one, so a late reply completes nothing.
class OtaReplyWait : public QObject
{
    Q_OBJECT

public:
    // Writes the message; false when it could not be written.
    using Send = std::function<bool()>;

    explicit OtaReplyWait(QObject* parent = nullptr);
    ~OtaReplyWait() override;

    // None at once when send fails; the reply may already have come inside send.
    QCoro::Task<std::optional<Json>> wait(QStringList keys, std::chrono::milliseconds timeout, Send send);
    // Completes the current wait when the reply carries an awaited key; true when it did.
    bool offer(const Json& reply);
    // Completes the current wait with this reply as it is, or with none.
    void complete(std::optional<Json> reply = std::nullopt);
    // Forgets the current wait: no reply reaches it any more, it ends with its time.
    void clear();
    bool isWaiting() const;
    const QStringList& awaitedKeys() const { return m_keys; }

    static QCoro::Task<> pause(std::chrono::milliseconds duration);

private:
    struct Pending;
    std::shared_ptr<Pending> m_pending;
    QStringList m_keys;
};

} // namespace tarvex::target::firmware
