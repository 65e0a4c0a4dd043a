#include "analysis/coaching/mentorix_service.h"

#include "analysis/coaching/baseline_repository.h"
#include "platform/debug_log.h"

namespace tarvex::analysis
{

MentorixService::MentorixService(BaselineRepository& baselines)
    : m_baselines(baselines)
{
}

QCoro::Task<> MentorixService::initMentorixService()
{
    co_await m_baselines.loadBaselines();
    debugPrint(QStringLiteral("Mentorix: Service initialized (baselines v%1)").arg(m_baselines.baselinesVersion()));
}

bool MentorixService::isReady() const
{
    return m_baselines.isLoaded();
}

} // namespace tarvex::analysis
