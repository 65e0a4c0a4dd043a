#pragma once

#include <QCoroTask>

namespace tarvex::analysis
{

class BaselineRepository;

// The registered coach: makes sure the baselines are loaded and tells whether it is ready.
class MentorixService
{
public:
    explicit MentorixService(BaselineRepository& baselines);

    // Loads the baselines when they are not yet; may be called any number of times.
    QCoro::Task<> initMentorixService();
    bool isReady() const;
    BaselineRepository& baselines() const { return m_baselines; }

private:
    BaselineRepository& m_baselines;
};

} // namespace tarvex::analysis
