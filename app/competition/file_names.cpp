/*
 * Passes the results folder through and builds an event's file stem. The cleaning runs over the
 * joined name, so it covers number or id and label alike.
 */
#include "competition/file_names.h"

#include "competition/competition_labels.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::competition
{

QString resultsFolderForExports(const QString& competitionName)
{
    return resultsFolder(competitionName);
}

QString eventFileStem(const competition::CompEvent& event)
{
    return sanitizeFileName(
        event.matchNumber.value_or(event.id) + QLatin1Char('_') + competition::compEventShortLabel(event));
}

} // namespace tarvex::competition
