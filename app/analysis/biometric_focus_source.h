#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::analysis
{

// Maps a training session to the headband recording made during it. This source knows no recording:
// the headband's own source replaces it once recordings are kept.
class BiometricFocusSource
{
public:
    virtual ~BiometricFocusSource() = default;

    virtual QCoro::Task<std::optional<QString>> recordingKeyFor(QString sessionId);
};

} // namespace tarvex::analysis
