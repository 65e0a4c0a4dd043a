/*
 * Reads a deployment's cloud options from a JSON file and keeps a process-wide map from app name
 * to the options it was started with. Starting an app here means checking its required options and
 * recording them in that map; no network call is made. The default start runs from file to JSON
 * object to CloudOptions to map entry, and a CloudStartError on the way leaves the map as it was.
 * Lookups read the same map, so they find an app only after it has been initialized.
 */
#include "shell/cloud_backend.h"

#include <QFile>
#include <QMap>
#include <QStandardPaths>

namespace tarvex::shell {

namespace {

QMap<QString, CloudOptions>& startedApps()
{
    // Built on the first call, so the map is ready even if another static initializer asks for it.
    static QMap<QString, CloudOptions> apps;
    return apps;
}

}  // namespace

CloudOptions CloudOptions::fromJson(const Json& json)
{
    CloudOptions o;
    o.apiKey = jsonString(json, "apiKey");
    o.appId = jsonString(json, "appId");
    o.messagingSenderId = jsonString(json, "messagingSenderId");
    o.projectId = jsonString(json, "projectId");
    o.databaseUrl = jsonString(json, "databaseUrl");
    o.storageBucket = jsonString(json, "storageBucket");
    o.androidClientId = jsonString(json, "androidClientId");
    o.iosClientId = jsonString(json, "iosClientId");
    o.iosBundleId = jsonString(json, "iosBundleId");
    o.liveSiteHost = jsonString(json, "liveSiteHost");
    o.authUrl = jsonString(json, "authUrl");
    o.secureTokenUrl = jsonString(json, "secureTokenUrl");
    o.firestoreUrl = jsonString(json, "firestoreUrl");
    o.authDomain = jsonString(json, "authDomain");
    o.oauthAuthorizeUrl = jsonString(json, "oauthAuthorizeUrl");
    o.oauthTokenUrl = jsonString(json, "oauthTokenUrl");
    o.oauthClientId = jsonString(json, "oauthClientId");
    return o;
}

// Checks in a fixed order and stops at the first gap: with appId and projectId both empty the
// answer is "appId", and projectId shows up only once appId is filled in.
QString CloudOptions::missingOption() const
{
    if (apiKey.isEmpty()) {
        return QStringLiteral("apiKey");
    }
    if (appId.isEmpty()) {
        return QStringLiteral("appId");
    }
    if (messagingSenderId.isEmpty()) {
        return QStringLiteral("messagingSenderId");
    }
    if (projectId.isEmpty()) {
        return QStringLiteral("projectId");
    }
    return {};
}

QString CloudOptions::missingAccountOption() const
{
    // Holds pointers to the members, so the loop tests the current values without copying strings.
    const std::pair<const char*, const QString*> keys[] = { { "authUrl", &authUrl },
        { "secureTokenUrl", &secureTokenUrl }, { "firestoreUrl", &firestoreUrl }, { "authDomain", &authDomain },
        { "iosBundleId", &iosBundleId }, { "oauthAuthorizeUrl", &oauthAuthorizeUrl },
        { "oauthTokenUrl", &oauthTokenUrl }, { "oauthClientId", &oauthClientId } };
    for (const auto& [name, value] : keys) {
        if (value->isEmpty()) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

QString CloudBackend::optionsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarvex/cloud-options.json");
}

CloudOptions CloudBackend::loadOptions(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        throw CloudStartError("no cloud options configured (" + path.toStdString() + " not found)");
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw CloudStartError("cannot read cloud options " + path.toStdString() + ": "
                              + file.errorString().toStdString());
    }
    const Json json = parseJson(file.readAll());
    // An array or a bare value can be valid JSON too, so the type is settled before any key is
    // read.
    if (!json.is_object()) {
        throw CloudStartError("cloud options " + path.toStdString() + " are not a JSON object");
    }
    CloudOptions options = CloudOptions::fromJson(json);
    const QString missing = options.missingOption();
    if (!missing.isEmpty()) {
        throw CloudStartError("cloud option \"" + missing.toStdString() + "\" is missing in "
                              + path.toStdString());
    }
    return options;
}

void CloudBackend::initializeDefaultApp()
{
    initializeApp(QString::fromLatin1(kDefaultAppName), loadOptions());
}

void CloudBackend::initializeApp(const QString& name, const CloudOptions& options)
{
    // Checked again because callers can pass options that never went through loadOptions.
    const QString missing = options.missingOption();
    if (!missing.isEmpty()) {
        throw CloudStartError("cloud option \"" + missing.toStdString() + "\" is missing");
    }
    // Starting a name a second time replaces its earlier options.
    startedApps().insert(name, options);
}

QStringList CloudBackend::apps()
{
    return startedApps().keys();
}

std::optional<CloudOptions> CloudBackend::options(const QString& name)
{
    // A find, unlike operator[], adds no empty entry for an unknown name, which anyAppExists would
    // then count as a started app.
    const auto it = startedApps().constFind(name);
    if (it == startedApps().constEnd()) {
        return std::nullopt;
    }
    return *it;
}

void CloudBackend::resetForTests()
{
    startedApps().clear();
}

}  // namespace tarvex::shell
