#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tarvex::shell {

// The cloud project's options. They identify one deployment and are read from
// a file in the configuration folder; none are compiled in.
struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString databaseUrl;
    QString storageBucket;
    QString androidClientId;
    QString iosClientId;
    QString iosBundleId;
    // The host name of the public live-results site; optional, empty when the deployment has none.
    QString liveSiteHost;
    // The account clients' peers, all optional: the sign-in REST surface, its token refresh, the
    // document store, the e-mail link's authentication domain and the desktop browser sign-in
    // (authorization and token URLs, client id). Empty when the deployment has none.
    QString authUrl;
    QString secureTokenUrl;
    QString firestoreUrl;
    QString authDomain;
    QString oauthAuthorizeUrl;
    QString oauthTokenUrl;
    QString oauthClientId;

    static CloudOptions fromJson(const Json& json);
    // The first missing required option, empty when complete.
    QString missingOption() const;
    // The first account key that is missing, empty when the account clients can start.
    QString missingAccountOption() const;
};

class CloudStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The started cloud apps of this process. The backend is optional: without a
// started app the application runs offline-only.
class CloudBackend {
public:
    static constexpr const char* kDefaultAppName = "[DEFAULT]";

    // "<config>/tarvex/cloud-options.json".
    static QString optionsFilePath();
    // Throws CloudStartError when the file is missing, unreadable or incomplete.
    static CloudOptions loadOptions(const QString& path = optionsFilePath());
    // Starts the default app with the options of the deployment file; throws CloudStartError.
    static void initializeDefaultApp();
    static void initializeApp(const QString& name, const CloudOptions& options);

    static QStringList apps();
    static bool anyAppExists() { return !apps().isEmpty(); }
    static std::optional<CloudOptions> options(const QString& name = QString::fromLatin1(kDefaultAppName));

    static void resetForTests();
};

}  // namespace tarvex::shell
