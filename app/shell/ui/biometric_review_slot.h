#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tarvex::shell
{

// The biometric analysis screen of one training session and its headband recording, put in by the
// module that owns it; while empty, callers open the shell's not-available page ("Velorin").
using BiometricReviewBuilder
    = std::function<QWidget*(const QString& sessionId, const QString& recordingId, const QString& playerId)>;

// The one process-wide slot.
BiometricReviewBuilder& biometricReviewScreen();

} // namespace tarvex::shell
