/*
 * Looks a stage's colour up by position, so the table's order must match the order of the stage
 * values.
 */
#include "modes/challenges/challenge_stage_colour.h"

#include <array>

namespace tarvex::modes
{

QColor challengeStageColour(std::size_t position)
{
    static const std::array<QColor, 4> colours { QColor(0x3F, 0xB9, 0x50), QColor(0xFF, 0x6B, 0x35),
        QColor(0x58, 0xA6, 0xFF), QColor(0xA3, 0x71, 0xF7) };
    return position < colours.size() ? colours.at(position) : QColor(Qt::gray);
}

} // namespace tarvex::modes
