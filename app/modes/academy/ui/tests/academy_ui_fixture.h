/*
 * Gives tests a real database in a home of their own and reads the player's columns straight from
 * the table, so they check what was stored and not what an object remembers.
 */
#pragma once

#include "players/academy_tour_service.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::academy::test
{

// A fresh home with its database, one stored player and the tour service writing into it.
struct AcademyHome {
    // The members below are built in this order and each leans on an earlier one: the helper needs
    // the path, the repository and the database need the helper.
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    players::PlayerRepository repository { helper };
    storage::Database* db = QCoro::waitFor(helper.database());
    players::Player player;

    explicit AcademyHome(const QString& trainingPreferences = {},
        training::EventType event = training::EventType::airRifle10m, bool male = false)
    {
        player.name = QStringLiteral("Mira");
        player.isMale = male;
        player.eventType = event;
        player.trainingPreferences = trainingPreferences;
        // The stored record replaces the draft, as its id is needed by the queries below.
        player = QCoro::waitFor(repository.createPlayer(player)).value();
        if (!trainingPreferences.isEmpty()) {
            Json values = Json::object();
            values["trainingPreferences"] = trainingPreferences;
            // Written straight to the column, so a test starts from exactly the text it passed;
            // the copy in memory is then set to match.
            db->update(QStringLiteral("players"), values, QStringLiteral("id = ?"), { Json(player.id) });
            player.trainingPreferences = trainingPreferences;
        }
    }

    // The screens' tour memory over this home's database, as the registry keeps it.
    std::shared_ptr<players::AcademyTourService> tour = std::make_shared<players::AcademyTourService>(
        std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}), true);
    std::function<std::shared_ptr<players::AcademyTourService>()> tourSource() const
    {
        // The closure shares the service, but the helper behind it belongs to this struct, so it
        // must not be used after the struct is gone.
        return [held = tour] { return held; };
    }

    QString column(const QString& name)
    {
        // A column name cannot be bound as a parameter and goes into the SQL text; the id is
        // bound.
        const Json value = db->queryValue(
            QStringLiteral("SELECT %1 FROM players WHERE id = ?").arg(name), { Json(player.id) });
        // NULL and values that are not text come back as an empty string.
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    }
    QString storedTour()
    {
        const Json value
            = db->queryValue(QStringLiteral("SELECT json_extract(trainingPreferences, "
                                            "'$.training.academyTour') FROM players WHERE id = ?"),
                { Json(player.id) });
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    }
    // Setup already changes the table, so compare the count before and after a step, not with
    // zero.
    qint64 writes() { return static_cast<qint64>(db->rowChanges("players")); }
};

} // namespace tarvex::academy::test
