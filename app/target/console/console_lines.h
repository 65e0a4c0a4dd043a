#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::target::console
{

// One shot that the console's traffic reported, parsed once when its line arrives.
struct ConsoleShotCard {
    Json shotNum = 0;
    double x = 0.0;
    double y = 0.0;
    bool miss = false;
    Json raw = Json::object();
    QString format;
    std::optional<Json> target;
    std::optional<double> score;
    std::optional<double> distance;
};

// How a line is drawn.
enum class ConsoleLineTone { muted, received, error };

struct ConsoleFilter {
    bool shotsOnly = true;
    QString text;
};

struct ConsoleLineSwitches {
    bool showFormattedJson = true;
    bool showRawData = false;
};

bool isShotRelated(const QString& line);
bool passesFilters(const QString& line, const ConsoleFilter& filter);
ConsoleLineTone lineColour(const QString& line);
// Whether the line has a row at all once it passed the filters.
bool hasRow(const QString& line, const ConsoleLineSwitches& switches);
// The row's text: a JSON traffic line as its prefix and the object indented, else the line.
QString rowText(const QString& line, const ConsoleLineSwitches& switches);

// A card for a ">> SHOT JSON:" or ">> RECEIVED JSON:" line that holds a shot report; none for
// any other line.
std::optional<ConsoleShotCard> parseShotCard(const QString& line);
// Every card a line gives: that of parseShotCard, or, for a ">> RECEIVED: " read that did not
// decode whole, one card per shot report that it completes, oldest first. `pending` carries the
// unfinished end of such reads from one line to the next, as the link's buffer does.
QList<ConsoleShotCard> parseShotCards(const QString& line, QString& pending);
// Whether the line is a "SHOT DETECTED:" line, which completes the newest card.
bool isShotDetectedLine(const QString& line);
void applyShotDetected(const QString& line, ConsoleShotCard& card);

} // namespace tarvex::target::console
