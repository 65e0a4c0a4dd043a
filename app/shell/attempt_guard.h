#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::shell
{

// Keys of the secrets whose wrong entries are limited.
namespace attemptKeys
{
inline const QString controllerPin = QStringLiteral("controllerPin");
inline const QString manualEntryPassword = QStringLiteral("manualEntryPassword");
} // namespace attemptKeys

// Limits guessing of a typed secret: after 5 wrong entries in a row further
// tries are refused for 30 s, and each wrong entry after a wait doubles it, up
// to 5 min. A right entry starts the count again. Keys are independent.
class AttemptGuard
{
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr int kFreeTries = 5;
    static constexpr qint64 kFirstWaitMs = 30'000;
    static constexpr qint64 kLongestWaitMs = 300'000;

    explicit AttemptGuard(Clock clock = {});

    // Milliseconds until a try is taken again; 0 when it may be made now.
    qint64 remainingWaitMs(const QString& key) const;
    // The text to show instead of checking the entry; none when the try may be made.
    std::optional<QString> check(const QString& key) const;
    // A key may allow fewer free tries than the default; the waits after them grow the same way.
    void recordFailure(const QString& key, int freeTries = kFreeTries);
    void recordSuccess(const QString& key);

    // "Too many attempts — try again in <n> s", n rounded up.
    static QString waitText(qint64 remainingMs);

private:
    struct Count {
        int failuresInRow = 0;
        qint64 refusedUntilMs = 0;
    };

    qint64 now() const;

    Clock m_clock;
    QHash<QString, Count> m_counts;
};

// The guard every screen of this process shares, so that closing and reopening a prompt resets nothing.
AttemptGuard& attemptGuard();

} // namespace tarvex::shell
