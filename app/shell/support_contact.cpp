#include "shell/support_contact.h"

#include "shell/system_actions.h"

#include <QRegularExpression>

#include <algorithm>

#if !defined(TARVEX_SUPPORT_PHONE_1) || !defined(TARVEX_SUPPORT_PHONE_2) || !defined(TARVEX_SUPPORT_PHONE_3) \
    || !defined(TARVEX_SUPPORT_EMAIL) || !defined(TARVEX_SUPPORT_WEBSITE) || !defined(TARVEX_MAKER_NAME)
#error "the support contact settings must be defined by the build"
#endif

namespace tarvex::shell
{

SupportContact SupportContact::fromBuild()
{
    SupportContact contact;
    contact.makerName = QStringLiteral(TARVEX_MAKER_NAME);
    contact.phones = { QStringLiteral(TARVEX_SUPPORT_PHONE_1), QStringLiteral(TARVEX_SUPPORT_PHONE_2),
        QStringLiteral(TARVEX_SUPPORT_PHONE_3) };
    contact.email = QStringLiteral(TARVEX_SUPPORT_EMAIL);
    contact.website = QStringLiteral(TARVEX_SUPPORT_WEBSITE);
    return contact;
}

bool hasAnyContact(const SupportContact& contact)
{
    const auto set = [](const QString& value) { return !value.trimmed().isEmpty(); };
    return set(contact.email) || set(contact.website)
        || std::any_of(contact.phones.begin(), contact.phones.end(), set);
}

QString noContactDetailsText()
{
    return QStringLiteral("This build holds no support contact details.");
}

QUrl telephoneUrl(const QString& number)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString digits = number;
    digits.remove(blanks);
    return QUrl(QStringLiteral("tel:") + digits);
}

QUrl supportEmailUrl(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // Built by hand: QUrlQuery drops the "=" of an empty value.
    const QByteArray subject = QUrl::toPercentEncoding(QString::fromLatin1(SupportContact::kEmailSubject));
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(subject) + QStringLiteral("&body="),
        QUrl::StrictMode);
    return url;
}

QUrl websiteUrl(const QString& domain)
{
    return QUrl(QStringLiteral("https://") + domain);
}

bool requestSupportEmail(SystemActions& actions, const SupportContact& contact)
{
    const QUrl url = supportEmailUrl(contact.email);
    if (!actions.canOpenUrl(url)) {
        throw SupportEmailError("Could not launch email client");
    }
    return actions.openUrl(url);
}

} // namespace tarvex::shell
