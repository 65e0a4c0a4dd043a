/*
 * Takes the shared title of a mode and, for tiles, cuts the words Mode and Match out of it
 * together with the blank before them.
 */
#include "solo/screen/solo_mode_labels.h"

#include "training/match_mode_titles.h"

namespace tarvex::solo
{

using training::MatchMode;

QString modeLabel(MatchMode mode)
{
    return training::matchModeTitle(mode);
}

QString modeTileLabel(MatchMode mode)
{
    if (mode == MatchMode::txAcademy) {
        return QStringLiteral("TX Academy");
    }
    QString label = modeLabel(mode);
    label.remove(QStringLiteral(" Mode"));
    label.remove(QStringLiteral(" Match"));
    return label;
}

} // namespace tarvex::solo
