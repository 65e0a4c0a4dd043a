/*
 * Prints a clock state as one line of text; the member function passes its fields to a free
 * function that takes the type name as a parameter, so the same layout can serve under another
 * name.
 */
#include "modes/range_simulation/records/academy_finals_clock_state.h"

#include "platform/bool_text.h"

namespace tarvex::simulation
{

QString clockFieldsText(const char* name, AcademyFinalsWindow window, int shotNumber, int remainingSeconds,
    bool windowOpen, TxFinalsCommandPhase commandPhase, bool armed)
{
    return QString::fromLatin1(name)
        + QStringLiteral(
            "(window: %1, shotNumber: %2, remainingSeconds: %3, windowOpen: %4, commandPhase: %5, armed: %6)")
              .arg(training::toStoredName(window), QString::number(shotNumber),
                  QString::number(remainingSeconds), boolText(windowOpen),
                  training::toStoredName(commandPhase), boolText(armed));
}

QString AcademyFinalsClockState::toString() const
{
    // Two states that differ just in the held flag print alike, although comparing them with ==
    // tells them apart.
    return clockFieldsText(
        "AcademyFinalsClockState", window, shotNumber, remainingSeconds, windowOpen, commandPhase, armed);
}

} // namespace tarvex::simulation
