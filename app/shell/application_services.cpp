/*
 * Builds the database helper and the settings repository on first request and registers them, so
 * later requests through the same locator get the same instances. The repository request goes
 * through the helper request, so either may come first. A new helper is prepared before it is
 * registered, so no lookup finds one made here without its defaults and upgrade chain.
 */
#include "shell/application_services.h"

#include "shell/app_settings_repository.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::shell
{

namespace
{

storage::PreferenceDefaults preferenceDefaults()
{
    storage::PreferenceDefaults defaults;
    // Both defaults are callables, so the blobs are encoded when the helper asks for them.
    defaults.trainingPreferences = [] {
        const auto& codec = trainingPreferencesBlobCodec();
        return encodePrefBlob(codec, codec.defaultEnvelope());
    };
    defaults.announcementPreferences = [] { return defaultAnnouncementPreferencesBlob(); };
    return defaults;
}

} // namespace

void prepareDatabaseHelper(storage::DatabaseHelper& helper)
{
    helper.setPreferenceDefaults(preferenceDefaults());
    helper.useStandardUpgradeChain();
}

std::shared_ptr<storage::DatabaseHelper> applicationDatabaseHelper(ServiceLocator& locator)
{
    // A helper that is already registered is returned as it is, without being prepared again.
    if (locator.isRegistered<storage::DatabaseHelper>()) {
        return locator.lookup<storage::DatabaseHelper>();
    }
    auto helper = std::make_shared<storage::DatabaseHelper>();
    prepareDatabaseHelper(*helper);
    locator.registerInstance<storage::DatabaseHelper>(helper);
    return helper;
}

std::shared_ptr<AppSettingsRepository> applicationSettingsRepository(ServiceLocator& locator)
{
    if (locator.isRegistered<AppSettingsRepository>()) {
        return locator.lookup<AppSettingsRepository>();
    }
    // The repository keeps its helper alive, whatever the registry drops first.
    std::shared_ptr<storage::DatabaseHelper> helper = applicationDatabaseHelper(locator);
    auto repository = std::make_shared<AppSettingsRepository>(
        AppSettingsRepository::HelperSource([helper]() -> storage::DatabaseHelper& { return *helper; }));
    locator.registerInstance<AppSettingsRepository>(repository);
    return repository;
}

} // namespace tarvex::shell
