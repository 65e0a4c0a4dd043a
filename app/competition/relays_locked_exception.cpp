/*
 * Turns a list of relay numbers into the refusal text and carries both in the exception. The
 * public constructor and withResults each compose their sentence around relayListText, then pass
 * it to the private constructor.
 */
#include "competition/relays_locked_exception.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::competition
{

namespace
{

// The list is a copy, so sorting leaves the caller's order alone: 3, 1 gives "Relay 1, Relay 3".
QString relayListText(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    QStringList names;
    for (int number : numbers) {
        names.append(QStringLiteral("Relay %1").arg(number));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// The verb follows the count: a list holding only 2 gives "Relay 2 is locked."
RelaysLockedException::RelaysLockedException(QList<int> relayNumbers)
    : RelaysLockedException(relayNumbers,
        relayListText(relayNumbers)
            + (relayNumbers.size() == 1 ? QStringLiteral(" is locked. Unlock it before deleting.")
                                        : QStringLiteral(" are locked. Unlock them before deleting.")))
{
}

RelaysLockedException RelaysLockedException::withResults(QList<int> relayNumbers)
{
    return RelaysLockedException(relayNumbers,
        relayListText(relayNumbers)
            + QStringLiteral(" already have results. Delete them from the relay list first."));
}

// The text is stored as UTF-8, which message() converts back.
RelaysLockedException::RelaysLockedException(QList<int> relayNumbers, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_relayNumbers(std::move(relayNumbers))
{
}

} // namespace tarvex::competition
