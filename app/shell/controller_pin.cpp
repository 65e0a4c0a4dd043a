/*
 * Turns PINs into stored text and checks typed PINs against it. A stored value may be plain
 * digits, a salted SHA-256 or a salted PBKDF2 key; new values are written in the last form. Small
 * parsers decide by strict shape which form a text has, then the matching functions repeat that
 * form's derivation on the typed PIN and compare the hex results. After a correct entry,
 * pinStorageAfterEntry moves an older value to the current form.
 */
#include "shell/controller_pin.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <array>
#include <optional>

namespace tarvex::shell
{

namespace
{

constexpr int kSaltBytes = 16;
constexpr int kDerivedBytes = 32;
// A stored count above this is not one this program wrote: refused rather than run for minutes.
constexpr int kMaxPinIterations = 10000000;
constexpr QChar kSeparator = QLatin1Char('$');

// True for an empty string as well, so a caller must check the length itself. Comparing with the
// ASCII characters refuses the other Unicode digits, which QChar::isDigit would accept.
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

// Counts hex characters, two per byte: with kSaltBytes at 16 a salt needs at least 32 of them, and
// an odd number is refused.
bool isValidSalt(QStringView salt)
{
    return salt.size() >= 2 * kSaltBytes && salt.size() % 2 == 0 && isLowerHex(salt);
}

QByteArray fastDigestOf(QStringView saltHex, const QString& digits)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The salt goes in as its hex text, not as the bytes that text stands for; decoding it first
    // would stop existing values from matching. derivedKeyHex treats its salt the same way.
    hash.addData(saltHex.toLatin1());
    hash.addData(digits.toUtf8());
    return hash.result().toHex();
}

// PBKDF2-HMAC-SHA256. OpenSSL's, not QPasswordDigestor: the same key in a sixth of the time
// (31 against 187 ms for 100,000 rounds, bench_pin_digest), and every PIN entry waits for it
// on the UI thread.
QByteArray derivedKeyHex(QStringView saltText, const QString& pin, int iterations)
{
    const QByteArray secret = pin.toUtf8();
    const QByteArray salt = saltText.toLatin1();
    QByteArray key(kDerivedBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
            EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char*>(key.data()))
        != 1) {
        // Never a key a PIN could match: the caller compares against a stored one of full length.
        return {};
    }
    return key.toHex();
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // An empty result from a failed derivation ends here, since a stored key has 64 characters.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Differing bits pile up and later equal bytes cannot clear them: 0x61 against 0x63 leaves
        // 0x02 set to the end.
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return difference == 0;
}

struct SlowDigest {
    int iterations = 0;
    QString keyHex;
};

// "<count>$<key hex>".
std::optional<SlowDigest> parseCountAndKey(QStringView text)
{
    const qsizetype at = text.indexOf(kSeparator);
    if (at <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const int iterations = text.left(at).toInt(&ok);
    const QStringView key = text.mid(at + 1);
    // ok is false when the count is not a number or overflows an int. The key must be exactly 64
    // lowercase hex characters, so a further separator inside it is refused too.
    if (!ok || iterations < 1 || iterations > kMaxPinIterations || key.size() != 2 * kDerivedBytes
        || !isLowerHex(key)) {
        return std::nullopt;
    }
    return SlowDigest { iterations, key.toString() };
}

// What follows "pbkdf2-sha256$", or none.
std::optional<QStringView> afterTag(QStringView text)
{
    const QLatin1StringView tag(kSlowPinTag);
    // The length test has to come before at(), which needs an index inside the text.
    if (!text.startsWith(tag) || text.size() <= tag.size() || text.at(tag.size()) != kSeparator) {
        return std::nullopt;
    }
    return text.mid(tag.size() + 1);
}

std::optional<SlowDigest> parseSlowDigest(QStringView digest)
{
    const std::optional<QStringView> rest = afterTag(digest);
    return rest ? parseCountAndKey(*rest) : std::nullopt;
}

struct SlowSaltedPin {
    QString salt;
    SlowDigest digest;
};

// "pbkdf2-sha256$<count>$<salt hex>$<key hex>".
std::optional<SlowSaltedPin> parseSlowSaltedPin(QStringView stored)
{
    const std::optional<QStringView> rest = afterTag(stored);
    if (!rest) {
        return std::nullopt;
    }
    // With a count of 100000 and a 32-character salt, first is 6, the salt covers positions 7 to
    // 38, second is 39 and the key is what follows.
    const qsizetype first = rest->indexOf(kSeparator);
    const qsizetype second = first < 0 ? -1 : rest->indexOf(kSeparator, first + 1);
    if (second < 0) {
        return std::nullopt;
    }
    const QStringView salt = rest->mid(first + 1, second - first - 1);
    if (!isValidSalt(salt)) {
        return std::nullopt;
    }
    // Joins count and key again without the salt, so parseCountAndKey applies the same limits to
    // both slow forms.
    const std::optional<SlowDigest> digest
        = parseCountAndKey(rest->left(first).toString() + kSeparator + rest->mid(second + 1).toString());
    if (!digest) {
        return std::nullopt;
    }
    return SlowSaltedPin { salt.toString(), *digest };
}

// The older form "<salt hex>$<sha256 hex>".
bool isFastSaltedPin(const QString& stored)
{
    const qsizetype at = stored.indexOf(kSeparator);
    if (at < 0) {
        return false;
    }
    const QStringView salt = QStringView(stored).left(at);
    const QStringView digest = QStringView(stored).mid(at + 1);
    // A slow value cannot pass as a fast one: the text before its first separator is the tag,
    // which is not hex.
    return isValidSalt(salt) && digest.size() == 64 && isLowerHex(digest);
}

QString newSaltHex()
{
    // Four 32-bit words give the 16 salt bytes, written out as 32 hex characters.
    std::array<quint32, kSaltBytes / 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words.data()), kSaltBytes).toHex());
}

} // namespace

QString slowPinDigest(const QString& saltText, const QString& pin, int iterations)
{
    return QLatin1StringView(kSlowPinTag) + kSeparator + QString::number(iterations) + kSeparator
        + QString::fromLatin1(derivedKeyHex(saltText, pin, iterations));
}

bool isSlowPinDigest(const QString& digest)
{
    return parseSlowDigest(digest).has_value();
}

bool slowPinDigestMatches(const QString& saltText, const QString& pin, const QString& digest)
{
    const std::optional<SlowDigest> parsed = parseSlowDigest(digest);
    if (!parsed) {
        return false;
    }
    // Derives with the count stored in the digest, not with kPinIterations, so digests made with
    // another count still match.
    return sameBytes(derivedKeyHex(saltText, pin, parsed->iterations), parsed->keyHex.toLatin1());
}

bool isCurrentSlowPinDigest(const QString& digest)
{
    const std::optional<SlowDigest> parsed = parseSlowDigest(digest);
    return parsed && parsed->iterations >= kPinIterations;
}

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
    return isFastSaltedPin(stored) || parseSlowSaltedPin(stored).has_value();
}

// Also true for text in no known form, so the answer does not tell whether a value can be opened
// at all.
bool pinNeedsRehash(const QString& stored)
{
    const std::optional<SlowSaltedPin> parsed = parseSlowSaltedPin(stored);
    return !parsed || parsed->digest.iterations < kPinIterations;
}

QString saltControllerPin(const QString& digits)
{
    return saltPin(digits);
}

QString saltPin(const QString& digits)
{
    const QString salt = newSaltHex();
    return QLatin1StringView(kSlowPinTag) + kSeparator + QString::number(kPinIterations) + kSeparator + salt
        + kSeparator + QString::fromLatin1(derivedKeyHex(salt, digits, kPinIterations));
}

// For example, "1234" comes back salted, while "123", too short to be a PIN, comes back unchanged.
QString controllerPinStorageForm(const QString& stored)
{
    return isPlainControllerPin(stored) ? saltControllerPin(stored) : stored;
}

// Call it only once typed has matched stored: it makes no check of its own, and a wrong PIN given
// with an older value would replace the right one.
QString pinStorageAfterEntry(const QString& stored, const QString& typed)
{
    return pinNeedsRehash(stored) ? saltPin(typed) : stored;
}

bool saltedPinMatches(const QString& stored, const QString& typed)
{
    if (const std::optional<SlowSaltedPin> slow = parseSlowSaltedPin(stored)) {
        return sameBytes(derivedKeyHex(slow->salt, typed, slow->digest.iterations), slow->digest.keyHex.toLatin1());
    }
    if (!isFastSaltedPin(stored)) {
        return false;
    }
    const qsizetype at = stored.indexOf(kSeparator);
    const QByteArray expected = stored.mid(at + 1).toLatin1();
    return sameBytes(fastDigestOf(QStringView(stored).left(at), typed), expected);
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
    // A stored text in neither form, the empty string included, is opened by no entry.
    return false;
}

} // namespace tarvex::shell
