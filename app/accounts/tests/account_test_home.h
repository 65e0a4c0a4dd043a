#pragma once

#include "accounts/account_cloud_store.h"
#include "accounts/account_link_service.h"
#include "accounts/account_registry.h"
#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_gateway.h"
#include "accounts/auth_service.h"
#include "accounts/cloud_document_store.h"
#include "accounts/cloud_sync_service.h"
#include "accounts/rest_client.h"
#include "accounts/tests/test_browser.h"
#include "platform/app_logger.h"
#include "platform/preference_store.h"
#include "players/account_sync_mapper.h"
#include "players/player_repository.h"
#include "shell/cloud_backend.h"
#include "storage/database_helper.h"
#include "tests/support/fake_cloud_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::accounts::test
{

// A temporary home with a real database and every account client pointed at the fake cloud.
struct AccountTestHome {
    // Declared first and so destroyed last: the directory outlasts the database inside it.
    tarvex::test::TestHome home;
    tarvex::test::FakeCloudServer cloud;
    tarvex::test::MemorySecretStore secrets;
    TestBrowser browser;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<players::PlayerRepository> players;
    std::unique_ptr<training::SessionStore> sessions;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<RestClient> client;
    std::unique_ptr<AuthGateway> gateway;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<CloudDocumentStore> documents;
    std::unique_ptr<AccountCloudStore> store;
    std::unique_ptr<CloudSyncService> sync;
    std::unique_ptr<players::AccountSyncMapper> mapper;
    std::unique_ptr<AccountLinkService> links;
    std::unique_ptr<AccountSyncCoordinator> coordinator;
    // Kept for the whole life of the home, because a rebuild of the clients has to reach the same
    // cloud again. Unset means the fake in this process.
    std::optional<tarvex::test::FakeCloudServer::Json> outsideOptions;

    explicit AccountTestHome(std::chrono::milliseconds browserLimit = std::chrono::seconds(10))
        : AccountTestHome(std::nullopt, browserLimit)
    {
    }

    // Every client pointed at a cloud elsewhere (a fake of its own process) instead of `cloud`,
    // which then does not listen.
    explicit AccountTestHome(std::optional<tarvex::test::FakeCloudServer::Json> outside,
        std::chrono::milliseconds browserLimit = std::chrono::seconds(10))
        : outsideOptions(std::move(outside))
    {
        // The logger is reached through static calls, so it is reset at both ends of a home's
        // life.
        AppLogger::resetForTests();
        if (!outsideOptions) {
            cloud.listen();
        }
        helper = std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        players = std::make_unique<players::PlayerRepository>(*helper);
        sessions = std::make_unique<training::SessionStore>(*helper);
        preferences = std::make_unique<PreferenceStore>();
        makeClients(browserLimit);
    }

    // The clients as a new run of the application builds them (the stores stay).
    void makeClients(std::chrono::milliseconds browserLimit = std::chrono::seconds(10))
    {
        // These are released from the top down before the client they were built on is replaced.
        coordinator.reset();
        auth.reset();
        gateway.reset();
        // Shorter than the client's default of 20 seconds, so an exchange that stalls fails a test
        // sooner.
        client = std::make_unique<RestClient>(std::chrono::seconds(5));
        const shell::CloudOptions options
            = shell::CloudOptions::fromJson(outsideOptions ? *outsideOptions : cloud.cloudOptions());
        gateway = std::make_unique<AuthGateway>(
            *client, authEndpointsFrom(options), secrets, *preferences,
            [this](const QUrl& url) { return browser.openUrl(url); }, browserLimit);
        auth = std::make_unique<AuthService>(*gateway);
        // The document store asks this gateway for tokens through a plain pointer. The gateway
        // must therefore outlive the store's last request, and a test that replaces the gateway
        // alone must not use the store afterwards.
        AuthGateway* raw = gateway.get();
        documents = std::make_unique<CloudDocumentStore>(
            *client, options.firestoreUrl, options.projectId, [raw](bool renew) { return raw->bearerToken(renew); });
        store = std::make_unique<AccountCloudStore>(*documents);
        sync = std::make_unique<CloudSyncService>(*store);
        mapper = std::make_unique<players::AccountSyncMapper>(*players, *helper);
        links = std::make_unique<AccountLinkService>(*helper);
        coordinator
            = std::make_unique<AccountSyncCoordinator>(*auth, *links, *mapper, *sync, *store, *preferences);
    }

    ~AccountTestHome()
    {
        // Resetting a pointer that a test has already emptied does nothing, so tests may close the
        // database early. Releasing everything here, before the log is flushed, means that
        // whatever is logged on the way down is written while the temporary directory still
        // exists.
        coordinator.reset();
        links.reset();
        mapper.reset();
        sync.reset();
        store.reset();
        documents.reset();
        auth.reset();
        gateway.reset();
        client.reset();
        preferences.reset();
        sessions.reset();
        players.reset();
        helper.reset();
        AppLogger::flush();
        AppLogger::resetForTests();
    }
};

} // namespace tarvex::accounts::test
