/*
 * Shows the analysis of a session, pushing exactly one page per call; the builder is tested first,
 * since calling an empty std::function throws.
 */
#include "players/ui/velorin_analysis_slot.h"

#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::players::ui
{

void openVelorinAnalysis(
    shell::Navigator& navigator, const VelorinAnalysisBuilder& builder, const VelorinAnalysisRequest& request)
{
    QWidget* page = builder ? builder(request) : nullptr;
    navigator.push(page != nullptr ? page : new shell::NotAvailablePage(QStringLiteral("Velorin Analysis")));
}

} // namespace tarvex::players::ui
