/*
 * Stores the manual entry password and compares typed text with it. The password is not cached:
 * isSet and matches each read it from the secret store again, and a failed read counts as no
 * password. set writes only text of the accepted form, while matches compares whatever was typed.
 */
#include "target/connection/manual_entry_password.h"

#include "platform/secret_store.h"
#include "target/connection/keychain_secret_store.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarvex::target
{

namespace
{

// No early exit, so the time taken does not tell how much of it matched.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    // Unequal lengths are marked at once, because the loop pads the shorter text with zeros and a
    // real zero byte would look the same.
    unsigned difference = left.size() == right.size() ? 0U : 1U;
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const auto l = static_cast<unsigned char>(i < left.size() ? left[i] : 0);
        const auto r = static_cast<unsigned char>(i < right.size() ? right[i] : 0);
        difference |= static_cast<unsigned>(l ^ r);
    }
    return difference == 0;
}

} // namespace

ManualEntryPassword::ManualEntryPassword(SecretStore& secrets)
    : m_secrets(secrets)
{
}

QString ManualEntryPassword::notSetText()
{
    return QStringLiteral("No manual entry password is set on this device yet: an operator sets one in the "
                          "range controller's Settings, under Manual Target Entry");
}

std::shared_ptr<ManualEntryPassword> ManualEntryPassword::overSystemKeychain()
{
    auto secrets = std::make_shared<KeychainSecretStore>();
    // The deleter holds the store as well, so the store lives at least as long as the password
    // object that refers to it.
    return std::shared_ptr<ManualEntryPassword>(
        new ManualEntryPassword(*secrets), [secrets](ManualEntryPassword* password) { delete password; });
}

bool ManualEntryPassword::isWellFormed(const QString& password)
{
    // Two capital letters, then three digits: "AB123" fits, "ab123" does not. Compiled once, on
    // first use.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{3}$"));
    return form.match(password).hasMatch();
}

QCoro::Task<bool> ManualEntryPassword::isSet()
{
    const std::optional<QString> stored = co_await m_secrets.readSecret(QString::fromLatin1(kSecretKey));
    co_return stored && !stored->isEmpty();
}

QCoro::Task<bool> ManualEntryPassword::matches(QString typed)
{
    const std::optional<QString> stored = co_await m_secrets.readSecret(QString::fromLatin1(kSecretKey));
    // An empty stored text would otherwise equal an empty typed one and let it match.
    if (!stored || stored->isEmpty()) {
        co_return false;
    }
    co_return sameText(*stored, typed);
}

QCoro::Task<bool> ManualEntryPassword::set(QString password)
{
    // Refused before the store is touched, so the former password stays in force.
    if (!isWellFormed(password)) {
        co_return false;
    }
    co_return co_await m_secrets.writeSecret(QString::fromLatin1(kSecretKey), password);
}

} // namespace tarvex::target
