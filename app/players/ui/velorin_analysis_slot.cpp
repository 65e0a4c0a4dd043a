#include "players/ui/velorin_analysis_slot.h"

#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::shell
{

std::function<QWidget*(const VelorinAnalysisRequest& request)>& velorinAnalysisBuilder()
{
    static std::function<QWidget*(const VelorinAnalysisRequest& request)> builder;
    return builder;
}

void openVelorinAnalysis(Navigator& navigator, const VelorinAnalysisRequest& request)
{
    const auto& builder = velorinAnalysisBuilder();
    QWidget* page = builder ? builder(request) : nullptr;
    navigator.push(page != nullptr ? page : new NotAvailablePage(QStringLiteral("Velorin Analysis")));
}

} // namespace tarvex::shell
