/*
 * Holds one process-wide Academy builder and one mode launcher; a setter replaces the earlier
 * value, and a getter returns an empty function until something is set.
 */
#include "lane_display/ui/lane_academy_slots.h"

namespace tarvex::lane_display
{

namespace
{

SoloAcademyBuilder& registeredAcademyBuilder()
{
    // Created on first use, so a registration during static initialisation already finds it
    // constructed.
    static SoloAcademyBuilder builder;
    return builder;
}

AcademyModeLauncher& registeredModeLauncher()
{
    static AcademyModeLauncher launcher;
    return launcher;
}

} // namespace

void setSoloAcademyBuilder(SoloAcademyBuilder builder)
{
    registeredAcademyBuilder() = std::move(builder);
}

const SoloAcademyBuilder& soloAcademyBuilder()
{
    return registeredAcademyBuilder();
}

void setAcademyModeLauncher(AcademyModeLauncher launcher)
{
    registeredModeLauncher() = std::move(launcher);
}

const AcademyModeLauncher& academyModeLauncher()
{
    return registeredModeLauncher();
}

} // namespace tarvex::lane_display
