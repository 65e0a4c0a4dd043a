/*
 * Reports no recording for a session, whatever id it is given.
 */
#include "analysis/biometric_focus_source.h"

namespace tarvex::analysis
{

QCoro::Task<std::optional<QString>> BiometricFocusSource::recordingKeyFor(QString)
{
    co_return std::nullopt;
}

} // namespace tarvex::analysis
