/*
 * Passes one line of text through the console's filters, shot card reader and number parser; text
 * that is not strict UTF-8 is skipped.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "target/console/console_lines.h"
#include "target/console/maintenance_texts.h"

#include <cmath>

namespace tarvex::fuzz
{

void consoleLines(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    using namespace target::console;
    (void)isShotRelated(*text);
    (void)passesFilters(*text, { true, QStringLiteral("echo") });
    (void)rowText(*text, {});
    if (std::optional<ConsoleShotCard> card = parseShotCard(*text)) {
        if (card->format != QLatin1String("10m") && card->format != QLatin1String("5-Bay")
            && card->format != QLatin1String("25m")) {
            throw PropertyViolation(QStringLiteral("a card of an unknown format"));
        }
        // The card is updated from the line it was read from, after its format has been checked.
        applyShotDetected(*text, *card);
    }
    if (const std::optional<double> value = parseCommandNumber(*text)) {
        // Checked before the command is built, as JSON has no form for NaN or infinity.
        if (!std::isfinite(*value)) {
            throw PropertyViolation(QStringLiteral("a typed value read as a number that is not finite"));
        }
        // The command is parsed back from its text: 12.5 must return as an object with the one key
        // ANGLE and a number.
        const Json command = Json::parse(jsonText(numberCommand(QStringLiteral("ANGLE"), *value)).toStdString());
        if (!command.is_object() || command.size() != 1 || !command["ANGLE"].is_number()) {
            throw PropertyViolation(QStringLiteral("a typed value became more than one number"));
        }
    }
}

} // namespace tarvex::fuzz
