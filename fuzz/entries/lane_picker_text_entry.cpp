/*
 * Puts one text through the lane picker's three readers: a typed controller address, a typed lane
 * number and a snapshot's file stem. Each check is independent of the others, and text that a
 * reader refuses is a valid outcome; only what it accepts must keep the rules. Input that is not
 * strict UTF-8 is skipped.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "lane_display/controller_listing.h"
#include "lane_display/practice_snapshot_list.h"

namespace tarvex::fuzz
{

namespace
{

void typedAddressHolds(const QString& text)
{
    const std::optional<QString> address = lane_display::parseControllerAddress(text);
    if (!address) {
        return;
    }
    if (!address->startsWith(QStringLiteral("ws://"))) {
        throw PropertyViolation(QStringLiteral("an accepted address lacks ws://"));
    }
    // Reading must settle after one pass: the accepted form, parsed again, gives the same string.
    if (lane_display::parseControllerAddress(*address) != address) {
        throw PropertyViolation(QStringLiteral("an accepted address does not read back as itself"));
    }
    const lane_display::ControllerChoice choice = lane_display::choiceFromAddress(*address);
    if (choice.host.count(QLatin1Char('.')) != 3 || choice.host.contains(QLatin1Char(':'))) {
        throw PropertyViolation(QStringLiteral("the chosen host is not four numbers"));
    }
}

void typedLaneHolds(const QString& text)
{
    if (const std::optional<int> lane = lane_display::parseLaneEntry(text)) {
        // Lanes count from 1 up to and including kRangeLaneCount.
        if (*lane < 1 || *lane > lane_display::kRangeLaneCount) {
            throw PropertyViolation(QStringLiteral("a typed lane outside the range was chosen"));
        }
    }
    // The result is not looked at; the call only has to return without throwing.
    lane_display::laneFromField(text);
}

void snapshotStemHolds(const QString& stem)
{
    const QString name = lane_display::snapshotDisplayName(stem);
    // Up to 15 characters the stem is shown unchanged, so 20250101_120000, exactly 15 long, keeps
    // its underscore. From 16 on no underscore may remain.
    if (stem.size() <= 15) {
        if (name != stem) {
            throw PropertyViolation(QStringLiteral("a short stem is not its own name"));
        }
        return;
    }
    if (name.contains(QLatin1Char('_'))) {
        throw PropertyViolation(QStringLiteral("a display name keeps an underscore"));
    }
    // A stem without a stamp is fine; a stamp that is returned must be a real date and time.
    if (const std::optional<QDateTime> at = lane_display::snapshotStampOf(stem); at && !at->isValid()) {
        throw PropertyViolation(QStringLiteral("a stamp read as an invalid time"));
    }
}

} // namespace

void lanePickerText(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    typedAddressHolds(*text);
    typedLaneHolds(*text);
    snapshotStemHolds(*text);
}

} // namespace tarvex::fuzz
