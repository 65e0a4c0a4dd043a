#pragma once

#include <QString>

namespace tarvex::range::usb_backup
{

// Where a resume from a drive is, in the order it goes.
enum class ResumeStage { importing, connecting, reconciling, resumingServices, complete, failed };

// "ResumeStage." + name.
inline QString resumeStageText(ResumeStage stage)
{
    static const char* const names[]
        = { "importing", "connecting", "reconciling", "resumingServices", "complete", "failed" };
    return QStringLiteral("ResumeStage.") + QLatin1String(names[static_cast<int>(stage)]);
}

} // namespace tarvex::range::usb_backup
