/*
 * Wires the account features into the service locator and the process hooks. The link service is
 * registered on its own and needs only the local database; the cloud side is built only when cloud
 * options exist. Its objects live together in one CloudClients, and the locator receives pointers
 * that share ownership of that whole group. The sync coordinator is created on first lookup,
 * because it also needs services from the locator. The hooks let other code push, sync or remove a
 * player without holding these services.
 */
#include "accounts/account_registry.h"

#include "accounts/account_cloud_store.h"
#include "accounts/account_link_service.h"
#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_gateway.h"
#include "accounts/auth_service.h"
#include "accounts/cloud_document_store.h"
#include "accounts/cloud_sync_service.h"
#include "accounts/rest_client.h"
#include "platform/debug_log.h"
#include "platform/kept_with.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "players/account_sync_mapper.h"
#include "shell/cloud_backend.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "storage/database_helper.h"
#include "target/connection/keychain_secret_store.h"

#include <QPointer>

#include <QCoroTask>

namespace tarvex::accounts
{

namespace
{

// Everything the cloud-side services stand on, alive while any of them is registered.
struct CloudClients {
    // The order of the members is a rule: they are destroyed from the bottom up, so the
    // coordinator goes first and each object outlives those built on references to it. A new
    // member belongs below everything it refers to.
    std::shared_ptr<SecretStore> secrets;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<RestClient> client;
    std::unique_ptr<AuthGateway> gateway;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<CloudDocumentStore> documents;
    std::unique_ptr<AccountCloudStore> store;
    std::unique_ptr<CloudSyncService> sync;
    // Mapper and links stay null until the coordinator is first looked up. They are held here
    // because the coordinator receives them by reference.
    std::shared_ptr<players::AccountSyncMapper> mapper;
    std::shared_ptr<AccountLinkService> links;
    std::unique_ptr<AccountSyncCoordinator> coordinator;
};

// Uses the aliasing constructor of shared_ptr: the pointer leads to one member, but the count is
// that of the whole group. Holding only the AuthService therefore keeps the gateway and REST
// client beneath it alive.
template <typename T> std::shared_ptr<T> alias(const std::shared_ptr<CloudClients>& clients, T* value)
{
    return std::shared_ptr<T>(clients, value);
}

// The signed-in user's uid when the player is the one tied to that account.
QCoro::Task<std::optional<QString>> tiedAccountOf(shell::ServiceLocator* registry, QString playerId)
{
    shell::ServiceLocator& locator = *registry;
    // With either service unregistered the answer is "not tied", and no lookup is attempted.
    if (!locator.isRegistered<AuthService>() || !locator.isRegistered<AccountLinkService>()) {
        co_return std::nullopt;
    }
    const AuthState state = locator.lookup<AuthService>()->state();
    if (!state.signedIn() || state.user->uid.isEmpty()) {
        co_return std::nullopt;
    }
    const QString uid = state.user->uid;
    // The temporary shared_ptr from lookup lives until the full expression ends, so the link
    // service stays held across the await.
    const std::optional<QString> tied = co_await locator.lookup<AccountLinkService>()->getLinkedPlayerId(uid);
    // With the account linked to player "p1", a question about "p2" gives no value, just like an
    // account without any link.
    if (!tied || *tied != playerId) {
        co_return std::nullopt;
    }
    co_return uid;
}

// The result has three states: no value means that nothing was done here because the player is not
// tied or no coordinator is registered, while true or false comes from pushThenRemoveLocal.
// Testing the optional alone does not tell whether the removal worked.
QCoro::Task<std::optional<bool>> removeTiedPlayer(shell::ServiceLocator* registry, QString playerId)
{
    if (!registry->isRegistered<AccountSyncCoordinator>()) {
        co_return std::nullopt;
    }
    const std::optional<QString> uid = co_await tiedAccountOf(registry, std::move(playerId));
    if (!uid) {
        co_return std::nullopt;
    }
    co_return co_await registry->lookup<AccountSyncCoordinator>()->pushThenRemoveLocal(*uid);
}

void registerCloudSide(
    shell::ServiceLocator& locator, const shell::CloudOptions& options, shell::ProcessHooks& hooks)
{
    auto clients = std::make_shared<CloudClients>();
    clients->secrets = shell::lookupIfRegistered<SecretStore>(locator);
    // A secret store registered beforehand takes precedence; the keychain is the fallback.
    if (!clients->secrets) {
        clients->secrets = std::make_shared<target::KeychainSecretStore>();
    }
    clients->preferences = std::make_unique<PreferenceStore>();
    clients->client = std::make_unique<RestClient>();
    // The system actions are looked up when a URL is opened and not here, so they may be
    // registered later. The locator is captured by reference and has to outlive the gateway.
    clients->gateway
        = std::make_unique<AuthGateway>(*clients->client, authEndpointsFrom(options), *clients->secrets,
            *clients->preferences, [&locator](const QUrl& url) { return shell::registeredSystemActions(locator)->openUrl(url); });
    clients->auth = std::make_unique<AuthService>(*clients->gateway);
    // The token callback captures a raw pointer because the document store that keeps it sits
    // inside clients. Capturing the shared_ptr would make the group own itself and never be
    // released.
    AuthGateway* gateway = clients->gateway.get();
    clients->documents = std::make_unique<CloudDocumentStore>(
        *clients->client, options.firestoreUrl, options.projectId, [gateway](bool renew) { return gateway->bearerToken(renew); });
    clients->store = std::make_unique<AccountCloudStore>(*clients->documents);
    clients->sync = std::make_unique<CloudSyncService>(*clients->store);

    locator.registerInstance<AuthService>(alias(clients, clients->auth.get()));
    locator.registerInstance<CloudDocumentStore>(alias(clients, clients->documents.get()));
    locator.registerInstance<AccountCloudStore>(alias(clients, clients->store.get()));
    locator.registerInstance<CloudSyncService>(alias(clients, clients->sync.get()));
    debugPrint(QStringLiteral("[ServiceLocator] AuthService + CloudSyncService registered"));

    // A weak reference keeps the factory from prolonging the group's life; the four registrations
    // above do that. If they have been released by the time of the first lookup, the factory
    // returns null.
    std::weak_ptr<CloudClients> weak = clients;
    locator.registerLazySingleton<AccountSyncCoordinator>(
        [&locator, weak]() -> std::shared_ptr<AccountSyncCoordinator> {
            auto held = weak.lock();
            if (!held) {
                return nullptr;
            }
            // Fetched on first use, so both services may be registered after the cloud side. They
            // are stored before the coordinator is built, since it takes references to them.
            held->mapper = locator.lookup<players::AccountSyncMapper>();
            held->links = locator.lookup<AccountLinkService>();
            held->coordinator = std::make_unique<AccountSyncCoordinator>(
                *held->auth, *held->links, *held->mapper, *held->sync, *held->store, *held->preferences);
            return alias(held, held->coordinator.get());
        });
    debugPrint(QStringLiteral("[ServiceLocator] AccountSyncCoordinator registered"));

    hooks.accountSessionPush = [&locator](const QString& sessionId, const QString& playerId) {
        // Without a registered coordinator the completed session is simply not pushed. Otherwise
        // the shared_ptr itself is handed over, not a reference into this closure.
        if (std::shared_ptr<AccountSyncCoordinator> coordinator
            = shell::registeredOrNull<AccountSyncCoordinator>(locator)) {
            AccountSyncCoordinator::startPushCompletedSession(std::move(coordinator), sessionId, playerId);
        }
    };
    hooks.startupAccountSync = [&locator] {
        if (!locator.isRegistered<AuthService>() || !locator.isRegistered<AccountSyncCoordinator>()) {
            return;
        }
        // Sign-in is tested before the coordinator is looked up, because that lookup builds it and
        // a signed-out start has no use for it.
        if (!locator.lookup<AuthService>()->state().signedIn()) {
            return;
        }
        AccountSyncCoordinator::startSyncAll(locator.lookup<AccountSyncCoordinator>());
    };
    // The coroutine takes the registry as a parameter: it keeps nothing of the closure, which may be
    // replaced while it waits.
    hooks.tiedPlayerRemoval
        = [&locator](QString playerId) { return removeTiedPlayer(&locator, std::move(playerId)); };
    // This lambda is itself a coroutine, so its capture may be read only before the first wait.
    // Here the locator's address is passed on as an argument and the closure is not used after the
    // await.
    hooks.isTiedPlayer = [&locator](QString playerId) -> QCoro::Task<bool> {
        co_return (co_await tiedAccountOf(&locator, std::move(playerId))).has_value();
    };
    // The kept session is checked in the background: the cached user is signed in meanwhile.
    [](std::shared_ptr<CloudClients> held) -> QCoro::Task<> { co_await held->gateway->restoreSession(); }(
                                               clients);
}

} // namespace

// Copies without checking. On the way through registerAccountCloudServices, options that lack an
// account value have been refused before this runs.
AuthEndpoints authEndpointsFrom(const shell::CloudOptions& options)
{
    AuthEndpoints endpoints;
    endpoints.authUrl = options.authUrl;
    endpoints.secureTokenUrl = options.secureTokenUrl;
    endpoints.apiKey = options.apiKey;
    endpoints.authDomain = options.authDomain;
    endpoints.bundleId = options.iosBundleId;
    endpoints.oauthAuthorizeUrl = options.oauthAuthorizeUrl;
    endpoints.oauthTokenUrl = options.oauthTokenUrl;
    endpoints.oauthClientId = options.oauthClientId;
    return endpoints;
}

void registerAccountServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<AccountLinkService>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto links = std::make_shared<AccountLinkService>(*helper);
        // The service holds the helper only through a QPointer, which does not keep it alive, so
        // the helper's shared_ptr is passed along to be kept with it.
        return keptWith(links, helper);
    });
    debugPrint(QStringLiteral("[ServiceLocator] AccountLinkService registered"));
}

void registerAccountCloudServices(shell::ServiceLocator& locator, shell::ProcessHooks& hooks)
{
    // Cleared before anything can return or throw, so no hook from an earlier call survives when
    // the options are now absent or incomplete.
    hooks.accountSessionPush = {};
    hooks.startupAccountSync = {};
    hooks.tiedPlayerRemoval = {};
    hooks.isTiedPlayer = {};
    const std::optional<shell::CloudOptions> options = shell::CloudBackend::options();
    // Absent options are a normal case: the hooks stay empty and no cloud service is registered.
    if (!options) {
        return;
    }
    const QString missing = options->missingAccountOption();
    // Options that are present but incomplete are an error. If the name returned is apiKey, the
    // exception reads: cloud option "apiKey" is missing.
    if (!missing.isEmpty()) {
        throw std::runtime_error("cloud option \"" + missing.toStdString() + "\" is missing");
    }
    registerCloudSide(locator, *options, hooks);
}

} // namespace tarvex::accounts
