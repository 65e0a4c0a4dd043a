/*
 * Makes, checks and ages the stored digest of a club PIN. New digests come from the shell's slow
 * function, while pinMatches chooses its method by the form of the stored text, so rows of either
 * form can be checked.
 */
#include "accounts/clubs/club_pin.h"

#include "shell/controller_pin.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace tarvex::clubs
{

QString hashPin(const QString& pin, const QString& salt)
{
    return shell::slowPinDigest(salt, pin);
}

bool pinHashNeedsRenewal(const QString& storedHash)
{
    return !shell::isCurrentSlowPinDigest(storedHash);
}

bool pinMatches(const QString& pin, const QString& salt, const QString& storedHash)
{
    if (shell::isSlowPinDigest(storedHash)) {
        return shell::slowPinDigestMatches(salt, pin, storedHash);
    }
    // The fast form of earlier rows.
    const QString computed = QString::fromLatin1(
        QCryptographicHash::hash((salt + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
    // The loop below indexes both texts by the computed length, 64 hex characters, so a stored
    // hash of another length, an empty one included, must end here.
    if (computed.size() != storedHash.size()) {
        return false;
    }
    char16_t differences = 0;
    for (qsizetype i = 0; i < computed.size(); ++i) {
        // A differing pair sets bits that later pairs cannot clear.
        differences |= computed[i].unicode() ^ storedHash[i].unicode();
    }
    return differences == 0;
}

QString newPinSalt()
{
    std::array<quint32, 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex());
}

bool isValidClubPin(const QString& pin)
{
    if (pin.size() != 4) {
        return false;
    }
    // QChar::isDigit would also accept digits of other scripts.
    for (const QChar c : pin) {
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace tarvex::clubs
