/*
 * Turns ids, counts and typed numbers into names, display texts and JSON commands;
 * parseCommandNumber refuses all but a plain decimal, and numberCommand wraps a value under its
 * key.
 */
#include "target/console/maintenance_texts.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tarvex::target::console
{

QString targetNameForId(int id)
{
    if (id <= 0 || id >= kTargetNameCount) {
        return QStringLiteral("TARVEX");
    }
    return QStringLiteral("LANE%1").arg(id, 2, 10, QLatin1Char('0'));
}

QString formatShotCount(qint64 count)
{
    const bool negative = count < 0;
    QString digits = QString::number(negative ? -count : count);
    // Commas go in from the right, so positions further left stay valid: 1234567 gets one at 4,
    // then at 1, and the loop stops at -2.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

std::optional<double> parseCommandNumber(const QString& typed)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)\s*$)"));
    if (!decimal.match(typed).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

Json numberCommand(const QString& key, double value)
{
    Json command = Json::object();
    const std::string name = key.toStdString();
    // Below 9.0e15, which is under 2^53, whole doubles convert exactly: 12.0 is sent as 12, while
    // 12.5 stays a double.
    if (std::trunc(value) == value && std::abs(value) < 9.0e15) {
        command[name] = static_cast<qint64>(value);
    } else {
        command[name] = value;
    }
    return command;
}

} // namespace tarvex::target::console
