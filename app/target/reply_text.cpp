#include "target/reply_text.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace tarvex::target
{

QString realText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    const double magnitude = std::fabs(value);
    if (magnitude != 0.0 && (magnitude >= 1e21 || magnitude < 1e-6)) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString replyValueText(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return QStringLiteral("null");
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value->is_number_float()) {
        return realText(value->get<double>());
    }
    return jsonText(*value);
}

QString replyMemberText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return QStringLiteral("null");
    }
    const auto it = object.find(key);
    return replyValueText(it == object.end() ? nullptr : &*it);
}

QString replyKeysText(const Json& object)
{
    QStringList keys;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys.append(QString::fromStdString(it.key()));
        }
    }
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace tarvex::target
