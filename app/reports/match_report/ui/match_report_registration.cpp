/*
 * Fills the page slots with factories for the match report and the certificate page. Each factory
 * builds its widget when a page is opened and takes the system actions from the locator at that
 * moment. The report also gets the group overlay painter, its PDF actions and the "velorin"
 * action, which the screen looks up by name when its button is clicked.
 */
#include "reports/match_report/ui/match_report_registration.h"

#include "analysis/painters/match_report_group_overlay.h"
#include "analysis/report_coach.h"
#include "players/ui/match_report_slot.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/certificate_page.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/session_pdf_exports.h"
#include "reports/ui/pdf_print_dialog.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"

namespace tarvex::match_report
{

namespace
{

// The analysis module's mean-radius overlay as a painter of the report's target view.
class GroupOverlayPainter : public target::TargetPainter
{
public:
    GroupOverlayPainter(const QList<training::Shot>& shots, double zoom, training::TargetType targetType)
        : m_overlay(shots, zoom, targetType)
    {
    }

    void paint(QPainter& painter, QSizeF size) const override { m_overlay.paint(painter, size); }

    bool differsFrom(const TargetPainter& previous) const override
    {
        // A previous painter of another type always counts as different; for the same type the
        // overlay itself decides whether a repaint is needed.
        const auto* before = dynamic_cast<const GroupOverlayPainter*>(&previous);
        return before == nullptr || m_overlay.shouldRepaint(before->m_overlay);
    }

private:
    analysis::MatchReportGroupOverlay m_overlay;
};

// The analysis module's mean point and mean-radius ring: the first generation's overlay.
LegacyOverlayPainter groupOverlayPainter()
{
    return [](const QList<training::Shot>& shots, double zoom,
               training::TargetType targetType) -> std::unique_ptr<target::TargetPainter> {
        return std::make_unique<GroupOverlayPainter>(shots, zoom, targetType);
    };
}

} // namespace

void registerMatchReportScreens(shell::ServiceLocator& locator, players::ui::MatchReportPages& pages)
{
    // The factory is stored in pages and also refers back to it, so the pages object must stay at
    // its address for as long as the factory can be called. The widget comes without a parent, and
    // the caller takes it over.
    pages.report = [&locator, &pages](const players::ui::MatchReportRequest& request) -> QWidget* {
        auto* screen = new MatchReportScreen(request, analysis::reportCoachParts(locator),
            shell::registeredSystemActions(locator), groupOverlayPainter());
        // The PDF actions get a function rather than finished coach parts, so the parts are
        // fetched from the locator when they are asked for.
        wireSessionPdfActions(*screen, [&locator] { return analysis::reportCoachParts(locator); });
        // The headband module's analysis of this session, as the pages hold it when it is asked for.
        screen->action(QStringLiteral("velorin")) = [&pages](MatchReportScreen& on) {
            // Without a navigator above the screen the click does nothing. The request is read
            // from the screen that was clicked, not from the factory's argument, which is gone by
            // then.
            if (shell::Navigator* nav = shell::Navigator::of(&on)) {
                const players::ui::MatchReportRequest& shown = on.request();
                players::ui::openVelorinAnalysis(*nav, pages.velorinAnalysis,
                    { shown.sessionId, shown.series, shown.player, hasFocusData(shown.series) });
            }
        };
        return screen;
    };
    reports::installPdfPrintDialog();
    pages.certificate = [&locator](const players::ui::CertificateRequest& request) -> QWidget* {
        return new CertificatePage(request, shell::registeredSystemActions(locator));
    };
}

} // namespace tarvex::match_report
