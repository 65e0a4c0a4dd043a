#pragma once

#include "shell/app_settings_repository.h"
#include "shell/controller_session.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_routes.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QCoroTask>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace tarvex::test
{

// A shown window with a navigator over routes the test fills, and a settings
// repository over a fresh database that the entry screens find in the registry.
struct EntryScreenFixture {
    TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<shell::AppSettingsRepository> settings;
    shell::ShellRoutes routes;
    QWidget window;
    shell::Navigator* nav = new shell::Navigator(routes, &window);

    explicit EntryScreenFixture(QSize size = QSize(1280, 800))
    {
        useFreshRepository();
        window.resize(size);
        nav->resize(size);
        window.show();
    }

    ~EntryScreenFixture()
    {
        tarvex::test::registry().reset();
        shell::setControllerActive(false);
    }

    // A repository with a cold cache, as at the next start of the process.
    void useFreshRepository()
    {
        settings = std::make_shared<shell::AppSettingsRepository>(helper);
        tarvex::test::registry().registerInstance<shell::AppSettingsRepository>(settings);
        nav->setAppSettings(settings);
    }

    storage::Database& db() { return *QCoro::waitFor(helper.database()); }

    Json row()
    {
        QCoro::waitFor(settings->ensureAppSettingsTable());
        const QList<Json> rows = db().rawQuery(QStringLiteral("SELECT * FROM app_settings WHERE id = 1"));
        return rows.isEmpty() ? Json() : rows.first();
    }

    QString column(const char* name)
    {
        const Json r = row();
        return r.is_object() && r[name].is_string() ? QString::fromStdString(r[name].get<std::string>())
                                                    : QString();
    }

    // The "is not available yet" text of the top screen, empty when it is another screen.
    QString notAvailableText() const
    {
        QWidget* top = nav->top();
        if (top == nullptr) {
            return {};
        }
        auto* page = qobject_cast<shell::NotAvailablePage*>(top);
        if (page == nullptr) {
            page = top->findChild<shell::NotAvailablePage*>();
        }
        auto* text = page ? page->findChild<QLabel*>(QStringLiteral("notAvailableText")) : nullptr;
        return text ? text->text() : QString();
    }
};

} // namespace tarvex::test
