#include "shell/controller_pin.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace tarvex::shell
{

namespace
{

constexpr int kSaltBytes = 16;
constexpr QChar kSeparator = QLatin1Char('$');

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

bool isLowerHex(QStringView text)
{
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

QByteArray digestOf(QStringView saltHex, const QString& digits)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(saltHex.toLatin1());
    hash.addData(digits.toUtf8());
    return hash.result().toHex();
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return difference == 0;
}

} // namespace

bool isValidControllerPin(const QString& digits)
{
    return digits.size() >= 4 && digits.size() <= 6 && allDigits(digits);
}

bool isPlainControllerPin(const QString& stored)
{
    return isValidControllerPin(stored);
}

bool isSaltedControllerPin(const QString& stored)
{
    return isSaltedPin(stored);
}

bool isSaltedPin(const QString& stored)
{
    const qsizetype at = stored.indexOf(kSeparator);
    if (at < 0) {
        return false;
    }
    const QStringView salt = QStringView(stored).left(at);
    const QStringView digest = QStringView(stored).mid(at + 1);
    return salt.size() >= 2 * kSaltBytes && salt.size() % 2 == 0 && isLowerHex(salt) && digest.size() == 64
        && isLowerHex(digest);
}

QString saltControllerPin(const QString& digits)
{
    return saltPin(digits);
}

QString saltPin(const QString& digits)
{
    std::array<quint32, kSaltBytes / 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray salt = QByteArray(reinterpret_cast<const char*>(words.data()), kSaltBytes).toHex();
    const QString saltHex = QString::fromLatin1(salt);
    return saltHex + kSeparator + QString::fromLatin1(digestOf(saltHex, digits));
}

QString controllerPinStorageForm(const QString& stored)
{
    return isPlainControllerPin(stored) ? saltControllerPin(stored) : stored;
}

bool saltedPinMatches(const QString& stored, const QString& typed)
{
    if (!isSaltedPin(stored)) {
        return false;
    }
    const qsizetype at = stored.indexOf(kSeparator);
    const QByteArray expected = stored.mid(at + 1).toLatin1();
    return sameBytes(digestOf(QStringView(stored).left(at), typed), expected);
}

bool samePinText(const QString& a, const QString& b)
{
    return sameBytes(a.toUtf8(), b.toUtf8());
}

bool controllerPinMatches(const QString& stored, const QString& typed)
{
    if (isSaltedPin(stored)) {
        return saltedPinMatches(stored, typed);
    }
    if (isPlainControllerPin(stored)) {
        return samePinText(stored, typed);
    }
    return false;
}

} // namespace tarvex::shell
