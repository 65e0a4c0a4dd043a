#include "solo/screen/solo_mode_labels.h"

namespace tarvex::solo
{

using training::MatchMode;

QString modeLabel(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return QStringLiteral("Practice");
    case MatchMode::match60:
        return QStringLiteral("60 Shot Match");
    case MatchMode::match40:
        return QStringLiteral("40 Shot Match");
    case MatchMode::finals:
        return QStringLiteral("Finals");
    case MatchMode::txAcademy:
        return QStringLiteral("Tarvex Academy");
    case MatchMode::catchMe:
        return QStringLiteral("Zirav Ov If You Can");
    case MatchMode::txSpread:
        return QStringLiteral("DI Vedevu");
    case MatchMode::shadowMatch:
        return QStringLiteral("Vidovu Rizod");
    case MatchMode::championshipSim:
        return QStringLiteral("Championship Sim");
    case MatchMode::txFinalsComp:
        return QStringLiteral("TX Finals");
    case MatchMode::rankMe:
        return QStringLiteral("Zive Da");
    case MatchMode::shadowFinals:
        return QStringLiteral("Rizuro Vorize");
    }
    return QStringLiteral("Practice");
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
