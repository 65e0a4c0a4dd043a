/*
 * Decides which log lines the console shows, in what tone and text, and reads shot cards out of
 * them. The filters and row functions look at one line alone and work by searching for the log's
 * markers. parseShotCards also keeps text between calls, because a shot report may be spread over
 * several reads. A card gets its position from the JSON report, while score and distance come from
 * a separate "SHOT DETECTED:" line through applyShotDetected.
 */
#include "target/console/console_lines.h"

#include "target/message_framing.h"

#include <QRegularExpression>

#include <array>

namespace tarvex::target::console
{

namespace
{

// The object between the first "{" and the last "}", decoded; none when it does not decode.
std::optional<std::pair<QString, Json>> embeddedJson(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('{'));
    const qsizetype close = line.lastIndexOf(QLatin1Char('}'));
    // A "}" that stands only before the first "{" gives no object. Two objects on one line are
    // taken as one span, which does not decode.
    if (open < 0 || close < 0 || open > close) {
        return std::nullopt;
    }
    try {
        Json value = Json::parse(line.mid(open, close - open + 1).toStdString());
        return std::make_pair(line.left(open), std::move(value));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isJsonTraffic(const QString& line)
{
    return line.contains(QLatin1String(">> RECEIVED JSON:")) || line.contains(QLatin1String(">> SENT JSON:"))
        || line.contains(QLatin1String(">> SHOT JSON:"));
}

// The pattern needs a capture group for the number. No match gives none, but a match that is not a
// number, such as "1.2.3", gives 0.0.
std::optional<double> numberIn(const QString& line, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<ConsoleShotCard> cardOf(const Json& report)
{
    const auto number = [](const Json& value) -> std::optional<double> {
        if (!value.is_number()) {
            return std::nullopt;
        }
        return value.get<double>();
    };
    ConsoleShotCard card;
    card.raw = report;
    // Key case tells the report forms apart: lower-case x and y here, upper-case S, X and Y below.
    // A coordinate that is not a number gives no card at all.
    if (report.contains("x") && report.contains("y") && (report.contains("shot") || report.contains("miss"))) {
        const auto x = number(report["x"]);
        const auto y = number(report["y"]);
        if (!x || !y) {
            return std::nullopt;
        }
        // A report with only "miss", or with a null shot number, gets number 0.
        card.shotNum = report.contains("shot") && !report["shot"].is_null() ? report["shot"] : Json(0);
        card.x = *x;
        card.y = *y;
        // Only a numeric 1 marks a miss; true or "1" does not.
        card.miss = report.contains("miss") && report["miss"].is_number() && report["miss"] == 1;
        // {"x":1.5,"y":-2,"shot":3,"T":4} becomes a 5-Bay card for target 4. With a "name" key
        // beside it, or a T that is not an integer, the same report is a 10m card.
        if (report.contains("T") && report["T"].is_number_integer() && !report.contains("name")) {
            card.format = QStringLiteral("5-Bay");
            card.target = report["T"];
        } else {
            card.format = QStringLiteral("10m");
        }
        return card;
    }
    if (report.contains("S") && report.contains("X") && report.contains("Y")) {
        const auto x = number(report["X"]);
        const auto y = number(report["Y"]);
        if (!x || !y) {
            return std::nullopt;
        }
        card.shotNum = report["S"].is_null() ? Json(0) : report["S"];
        card.x = *x;
        card.y = *y;
        card.format = QStringLiteral("25m");
        return card;
    }
    return std::nullopt;
}

} // namespace

bool isShotRelated(const QString& line)
{
    // The words are compared with the lowered line, so each must be written in lower case. The
    // array size must match the entries: a spare slot would be an empty word, which every line
    // contains.
    static const std::array<QLatin1String, 21> words { QLatin1String("echo reply"), QLatin1String("echo parse error"),
        QLatin1String("target name:"), QLatin1String("device compatible"), QLatin1String("incompatible target"),
        QLatin1String("shot detected"), QLatin1String("processing shot"), QLatin1String("processing legacy shot"),
        QLatin1String("miss shot"), QLatin1String("shot blocked"), QLatin1String("firmware corruption"),
        QLatin1String("valid center shot"), QLatin1String("valid legacy center shot"),
        QLatin1String("invalid shot data"), QLatin1String("invalid legacy shot"), QLatin1String("missing shot data"),
        QLatin1String("invalid coordinate values"), QLatin1String("filtered: invalid shot"),
        QLatin1String("filtered: invalid legacy shot"), QLatin1String("processing shot failed"),
        QLatin1String("(0,0) coordinates") };
    const QString lower = line.toLower();
    for (const QLatin1String& word : words) {
        if (lower.contains(word)) {
            return true;
        }
    }
    if (lower.contains(QLatin1String("waiting for device info")) && lower.contains(QLatin1String("echo"))) {
        return true;
    }
    if (!line.contains(QLatin1Char('{')) || !line.contains(QLatin1Char('}'))) {
        return false;
    }
    const bool lowerShot = lower.contains(QLatin1String("\"x\":")) && lower.contains(QLatin1String("\"y\":"))
        && (lower.contains(QLatin1String("\"shot\":")) || lower.contains(QLatin1String("\"miss\":")));
    // Searched in the line as it came, since lowering it would lose the case that marks this form.
    const bool upperShot = line.contains(QLatin1String("\"X\":")) && line.contains(QLatin1String("\"Y\":"))
        && line.contains(QLatin1String("\"S\":"));
    return lowerShot || upperShot;
}

bool passesFilters(const QString& line, const ConsoleFilter& filter)
{
    // Both filters must let the line through; the text filter ignores case, and an empty one lets
    // everything pass.
    if (filter.shotsOnly && !isShotRelated(line)) {
        return false;
    }
    return filter.text.isEmpty() || line.toLower().contains(filter.text.toLower());
}

ConsoleLineTone lineColour(const QString& line)
{
    // The traffic markers are tested before "ERROR", so a sent or received line that carries that
    // word keeps its traffic tone.
    if (line.contains(QLatin1String(">> SENT:")) || line.contains(QLatin1String(">> SENT JSON:"))) {
        return ConsoleLineTone::muted;
    }
    if (line.contains(QLatin1String(">> RECEIVED:")) || line.contains(QLatin1String(">> RECEIVED JSON:"))) {
        return ConsoleLineTone::received;
    }
    return line.contains(QLatin1String("ERROR")) ? ConsoleLineTone::error : ConsoleLineTone::muted;
}

bool hasRow(const QString& line, const ConsoleLineSwitches& switches)
{
    if (switches.showFormattedJson && isJsonTraffic(line)) {
        return true;
    }
    // With raw data off, only the three raw markers hide a line. ">> RECEIVED JSON:" does not
    // contain ">> RECEIVED:", so JSON lines keep their row even when formatting is off.
    return switches.showRawData
        || !(line.contains(QLatin1String(">> RECEIVED:")) || line.contains(QLatin1String(">> SENT:"))
            || line.contains(QLatin1String(">> SENT RAW:")));
}

QString rowText(const QString& line, const ConsoleLineSwitches& switches)
{
    if (switches.showFormattedJson && isJsonTraffic(line)) {
        // A JSON line that does not decode falls through and is shown unchanged.
        if (const auto json = embeddedJson(line)) {
            const QString block = jsonText(json->second, 2);
            return json->first.isEmpty() ? block : json->first.trimmed() + QLatin1Char('\n') + block;
        }
    }
    return line;
}

std::optional<ConsoleShotCard> parseShotCard(const QString& line)
{
    // The link itself logs a report read whole as received JSON; a shot JSON line may come from
    // elsewhere.
    if (!line.contains(QLatin1String(">> SHOT JSON:")) && !line.contains(QLatin1String(">> RECEIVED JSON:"))) {
        return std::nullopt;
    }
    const auto json = embeddedJson(line);
    if (!json || !json->second.is_object()) {
        return std::nullopt;
    }
    return cardOf(json->second);
}

// The caller owns pending and must pass the same string for successive lines of one link, in log
// order; mixing links would join pieces of different reports.
QList<ConsoleShotCard> parseShotCards(const QString& line, QString& pending)
{
    static const QLatin1String received(">> RECEIVED: ");
    // What the link's buffer would still hold; a link that sent a runaway text clears it too.
    static constexpr qsizetype pendingLimit = 64 * 1024;
    QList<ConsoleShotCard> cards;
    // The log puts its clock in front of the marker.
    const qsizetype marker = line.indexOf(received);
    if (marker < 0) {
        if (std::optional<ConsoleShotCard> card = parseShotCard(line)) {
            cards.append(std::move(*card));
        }
        return cards;
    }
    // A read that decodes whole has its own received JSON line, which gives its card, and never
    // enters the link's buffer; so does each whole line that leads a read of several lines. Any
    // other read is a piece or holds several messages: the link buffers it and cuts its objects at
    // the braces, logging no JSON line for a shot among them, so its objects are cut here as the
    // link cuts them, a piece waiting for the read that ends it.
    QString text = line.mid(marker + received.size());
    // Returning here prevents a second card for the same shot; pending is left as it is.
    if (target::mayBeWholeObject(text.toUtf8()) && embeddedJson(text).has_value()) {
        return cards;
    }
    // Only with nothing pending can whole lines lead the read; otherwise its start may be the end
    // of a waiting piece and must be kept. The prefix is applied to the UTF-8 bytes, not to the
    // QString, whose positions differ once a character is not ASCII.
    if (pending.isEmpty()) {
        const QByteArray utf8 = text.toUtf8();
        if (const qsizetype prefix = target::wholeLinesPrefix(utf8); prefix > 0) {
            text = QString::fromUtf8(utf8.mid(prefix));
        }
    }
    pending += text;
    qsizetype from = 0;
    // With {"x":1,"y":2,"shot":3}{"x":4 pending, the first pass yields one card; the second finds
    // no closing brace and stops, leaving {"x":4 for the next read.
    while (true) {
        const qsizetype open = pending.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : pending.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            break;
        }
        try {
            const Json object = Json::parse(pending.mid(open, close - open + 1).toStdString());
            if (object.is_object()) {
                if (std::optional<ConsoleShotCard> card = cardOf(object)) {
                    cards.append(std::move(*card));
                }
            }
        } catch (const std::exception&) {
        }
        // Moves on after a cut that did not decode as well, so bad text is skipped and the loop
        // ends.
        from = close + 1;
    }
    pending.remove(0, from);
    // Checked after the finished objects are removed, so only the unfinished rest counts towards
    // the limit. Above it, the whole rest is dropped.
    if (pending.size() > pendingLimit) {
        pending.clear();
    }
    return cards;
}

bool isShotDetectedLine(const QString& line)
{
    return line.contains(QLatin1String("SHOT DETECTED:"));
}

// "Score=10.4 distance=2.1" sets both fields. A value missing from the line leaves the card's
// field untouched, as does one with a minus sign, which the patterns do not match.
void applyShotDetected(const QString& line, ConsoleShotCard& card)
{
    static const QRegularExpression score(QStringLiteral(R"(Score=([\d.]+))"));
    static const QRegularExpression distance(QStringLiteral(R"(distance=([\d.]+))"));
    if (const auto value = numberIn(line, score)) {
        card.score = value;
    }
    if (const auto value = numberIn(line, distance)) {
        card.distance = value;
    }
}

} // namespace tarvex::target::console
