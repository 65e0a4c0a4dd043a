/*
 * Turns a menu value into a page, a dialog or a browser tab, and for several of them shows the
 * not-available page when a service they need is absent. Pages are pushed on the navigator found
 * from the screen widget; when none is found, nothing opens. The stress test and the settings open
 * as dialogs instead, and the operations page goes through the system actions. The services come
 * from the parts handed over at construction, while the firmware batch is fetched through a
 * function when its page is asked for.
 */
#include "range/dashboard/ui/dashboard_tools_menu.h"

#include "platform/link_defaults.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/firmware/range_ota_batch.h"
#include "range/firmware/ui/range_firmware_update_screen.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/ui/squads_screen.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "range/stress/stress_test_service.h"
#include "range/stress/ui/stress_test_panel.h"
#include "shell/app_settings_repository.h"
#include "shell/system_actions.h"
#include "shell/ui/controller_settings_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/range_use_chooser.h"
#include "target/connection/manual_entry_password.h"
#include "analysis/sessions/practice_sessions_screen.h"

#include <QUrl>
#include <QWidget>

namespace tarvex::range
{

namespace
{

// Taken from the display link's port, so the address opened below follows a change of that
// constant.
constexpr int kDashboardOpsPort = kDisplayLinkPort;

} // namespace

// The screen is also the QObject parent, so this object is deleted along with it.
DashboardToolsMenu::DashboardToolsMenu(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

// Values are compared exactly, case included; one that matches no branch does nothing.
void DashboardToolsMenu::choose(const QString& value)
{
    if (value == QStringLiteral("squads")) {
        openSquads();
    } else if (value == QStringLiteral("past_sessions")) {
        if (shell::Navigator* nav = shell::Navigator::of(m_screen)) {
            nav->push(new analysis::PracticeSessionsScreen(m_parts.sessions, m_parts.players, m_parts.actions));
        }
    } else if (value == QStringLiteral("ops_browser")) {
        openOpsInBrowser();
    } else if (value == QStringLiteral("settings")) {
        // The returned task is not awaited: a QCoro task starts at once and runs on when its
        // handle is dropped, so this can return while the dialog is still open.
        openSettings();
    } else if (value == QStringLiteral("ota")) {
        openFirmwareUpdate();
    } else if (value == QStringLiteral("stress")) {
        openStressTest();
    }
}

void DashboardToolsMenu::openStressTest()
{
    std::shared_ptr<stress::StressTestService> stressTest = m_parts.stressTest;
    if (!stressTest || !m_parts.controller || !m_parts.lanes) {
        openNotAvailable(QStringLiteral("Stress test"));
        return;
    }
    auto* panel
        = new stress::StressTestPanel(stressTest, m_parts.lanes, m_parts.controller, m_screen->window());
    // No pointer to the panel is kept, so closing it has to free it.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->open();
}

void DashboardToolsMenu::openFirmwareUpdate()
{
    // The function may be unset or may return null, and both end at the not-available page. It is
    // called before the other two are tested, so a batch is fetched even when the controller or
    // the lanes are absent.
    std::shared_ptr<firmware::RangeOtaBatch> batch = m_parts.otaBatch ? m_parts.otaBatch() : nullptr;
    if (!batch || !m_parts.controller || !m_parts.lanes) {
        openNotAvailable(QStringLiteral("Firmware update"));
        return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(m_screen)) {
        nav->push(new firmware::RangeFirmwareUpdateScreen(m_parts.controller, m_parts.lanes, batch));
    }
}

void DashboardToolsMenu::openNotAvailable(const QString& title)
{
    if (shell::Navigator* nav = shell::Navigator::of(m_screen)) {
        nav->push(new shell::NotAvailablePage(title));
    }
}

void DashboardToolsMenu::openSquads()
{
    if (!m_parts.squads) {
        openNotAvailable(QStringLiteral("Squads"));
        return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(m_screen)) {
        nav->push(new SquadsScreen(m_parts.squads, m_parts.players));
    }
}

void DashboardToolsMenu::openAcademyHistory()
{
    // Optional at two levels: the pages pointer may be null, and its function may be empty.
    if (m_parts.pages && m_parts.pages->academyHistory) {
        m_parts.pages->academyHistory(m_screen);
    } else {
        openNotAvailable(QStringLiteral("TX Academy history"));
    }
}

void DashboardToolsMenu::openZeroReviewLog()
{
    // With no navigator or no controller this returns without showing anything, not even the
    // not-available page.
    shell::Navigator* nav = shell::Navigator::of(m_screen);
    if (nav == nullptr || !m_parts.controller) {
        return;
    }
    ControllerService& controller = *m_parts.controller;
    // The loaded competition's reviews, else those of this controller run.
    ZeroReviewLogPanel::Filter filter = controller.controllerId();
    // The filter stays the controller's id unless the loaded competition's id converts to an
    // integer; an id of "42" would filter by 42.
    if (const std::optional<competition::Competition>& loaded = controller.competitionContext().competition) {
        if (const std::optional<qint64> id = training::integerId(loaded->id)) {
            filter = *id;
        }
    }
    nav->push(new ZeroReviewLogPanel(&controller.zeroReviewLog(), filter));
}

void DashboardToolsMenu::openOpsInBrowser()
{
    shell::orDesktopSystemActions(m_parts.actions)->openUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(kDashboardOpsPort)));
}

QCoro::Task<> DashboardToolsMenu::openSettings()
{
    // The callbacks below run later, while the dialog is open, so they hold a guarded pointer.
    // With a bare this they could touch a deleted object.
    QPointer<DashboardToolsMenu> self(this);
    co_await shell::showControllerSettingsDialog(
        m_screen, m_parts.settings, m_parts.livePublishing, m_parts.practiceCache,
        [self] {
            // The chooser replaces a page on the navigator, so this happens only while the
            // dashboard reports itself shown.
            if (self && self->m_parts.shown()) {
                if (shell::Navigator* nav = shell::Navigator::of(self->m_screen)) {
                    nav->replace(new shell::RangeUseChooser);
                }
            }
        },
        [self](shell::RangeType type) {
            if (self) {
                self->m_parts.presenter->setRangeType(type);
            }
        },
        [password = m_parts.manualEntry](QString typed) -> QCoro::Task<bool> {
            // Copied into a local before the first suspension: captures belong to the lambda
            // object, which may be gone when the coroutine resumes, while locals live in its own
            // frame.
            const std::shared_ptr<target::ManualEntryPassword> store
                = password ? password : target::ManualEntryPassword::overSystemKeychain();
            co_return co_await store->set(std::move(typed));
        });
}

} // namespace tarvex::range

#include "moc_dashboard_tools_menu.cpp"
