/*
 * Ties the coaching analysis to one baseline repository, which it refers to but does not own.
 * Loading is asynchronous, and readiness is read straight from the repository.
 */
#include "analysis/coaching/mentorix_service.h"

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/instant_analysis.h"
#include "platform/debug_log.h"

namespace tarvex::analysis
{

MentorixService::MentorixService(BaselineRepository& baselines)
    : m_baselines(baselines)
{
}

QCoro::Task<> MentorixService::initMentorixService()
{
    // The version in the message below is read only after this wait, when the load has finished.
    co_await m_baselines.loadBaselines();
    debugPrint(QStringLiteral("Mentorix: Service initialized (baselines v%1)").arg(m_baselines.baselinesVersion()));
}

bool MentorixService::isReady() const
{
    return m_baselines.isLoaded();
}

InstantAnalysis MentorixService::buildInstantAnalysis(const players::Player& player, const QList<training::Shot>& shots,
    const QList<training::Series>& series, const std::optional<QList<TrendPoint>>& trendPoints, double bestScore,
    double averageScore, double decimalTotal, double integerTotal) const
{
    // The namespace qualifier is needed, since the member function of the same name hides the free
    // one.
    return analysis::buildInstantAnalysis(
        m_baselines, player, shots, series, trendPoints, bestScore, averageScore, decimalTotal, integerTotal);
}

} // namespace tarvex::analysis
