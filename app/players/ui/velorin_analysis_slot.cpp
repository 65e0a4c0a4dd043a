#include "players/ui/velorin_analysis_slot.h"

#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::players::ui
{

std::function<QWidget*(const VelorinAnalysisRequest& request)>& velorinAnalysisBuilder()
{
    static std::function<QWidget*(const VelorinAnalysisRequest& request)> builder;
    return builder;
}

void openVelorinAnalysis(shell::Navigator& navigator, const VelorinAnalysisRequest& request)
{
    const auto& builder = velorinAnalysisBuilder();
    QWidget* page = builder ? builder(request) : nullptr;
    navigator.push(page != nullptr ? page : new shell::NotAvailablePage(QStringLiteral("Velorin Analysis")));
}

} // namespace tarvex::players::ui
