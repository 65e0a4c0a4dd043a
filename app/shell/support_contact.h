#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <stdexcept>

namespace tarvex::shell
{

class SystemActions;

// No e-mail program could take the support message.
class SupportEmailError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How users reach the maker's support: three telephone numbers, an e-mail
// address and the web domain. They are settings of the build (CMake cache
// variables TARVEX_SUPPORT_*, TARVEX_MAKER_NAME); nothing is built in.
struct SupportContact {
    static constexpr const char* kEmailSubject = "Tarvex Support Request";

    QString makerName;
    std::array<QString, 3> phones;
    QString email;
    // The bare domain, without scheme ("example.com").
    QString website;

    static SupportContact fromBuild();
};

// Whether the build set any way to reach support; a build made without the contact settings
// has none, and its contact dialogs say so instead of showing rows that lead nowhere.
bool hasAnyContact(const SupportContact& contact);
// "This build holds no support contact details."
QString noContactDetailsText();

// "tel:" and the number with its blanks removed.
QUrl telephoneUrl(const QString& number);
// A mailto link with the support subject and an empty body.
QUrl supportEmailUrl(const QString& address);
// "https://" and the domain.
QUrl websiteUrl(const QString& domain);

// Opens a new e-mail to support in the user's e-mail program; the answer is
// whether the program took it. Throws SupportEmailError "Could not launch
// email client" when no program can take the link.
bool requestSupportEmail(SystemActions& actions, const SupportContact& contact = SupportContact::fromBuild());

} // namespace tarvex::shell
