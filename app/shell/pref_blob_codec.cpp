/*
 * Parses, versions and preserves stored preference JSON for the decoding templates.
 * parseBlobText() turns text into JSON, blobVersion() helps choose envelope or legacy decoding,
 * and mergedRaw() with capRawPayload() keep what no slot could hold, within a size limit. A
 * dropped payload is reported only through the log.
 */
#include "shell/pref_blob_codec.h"

#include "platform/debug_log.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <execinfo.h>
#include <limits>

namespace tarvex::shell::prefblob
{

void log(const QString& label, const QString& text)
{
    debugPrint(QStringLiteral("[PrefBlob:") + label + QStringLiteral("] ") + text);
}

std::optional<Json> capRawPayload(const QString& label, const Json& map)
{
    if (!map.is_object() || map.empty()) {
        return std::nullopt;
    }
    // Counted in UTF-16 units, as a QString holds it.
    const qsizetype length = jsonText(map).size();
    // A payload of 8192 units is kept and one of 8193 is dropped whole; nothing is truncated, as
    // cut JSON would no longer parse.
    if (length <= rawPayloadCap) {
        return map;
    }
    log(label,
        QStringLiteral("dropping %1-char unclassifiable payload (cap %2)").arg(length).arg(rawPayloadCap));
    return std::nullopt;
}

std::optional<qint64> blobVersion(const Json& object)
{
    const auto it = object.find("v");
    if (it == object.end()) {
        return std::nullopt;
    }
    // Tested first because is_number_integer() is also true for unsigned values. Anything above
    // the qint64 maximum is clamped, so it cannot turn negative and count as legacy.
    if (it->is_number_unsigned()) {
        const auto value = it->get<quint64>();
        return value > static_cast<quint64>(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : static_cast<qint64>(value);
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        // The limits lie just inside the qint64 range, about 9.22e18, since casting an
        // out-of-range double is undefined.
        if (value >= 9.2e18) {
            return std::numeric_limits<qint64>::max();
        }
        if (value <= -9.2e18) {
            return std::numeric_limits<qint64>::min();
        }
        return static_cast<qint64>(value);
    }
    if (it->is_string()) {
        bool ok = false;
        // The text " 3 " gives 3, while "2.5" is no integer and yields none, which leads to legacy
        // decoding.
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
    return std::nullopt;
}

Json mergedRaw(const std::optional<Json>& raw, const char* key, const Json& value)
{
    Json merged = raw && raw->is_object() ? *raw : Json::object();
    // Replaces any entry already stored under this key.
    merged[key] = value;
    return merged;
}

QString firstKeys(const Json& object, int count)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end() && keys.size() < count; ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys.join(QStringLiteral(", "));
}

std::optional<Json> parseBlobText(const QString& text, QString& error)
{
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::parse_error& parseError) {
        error = QString::fromUtf8(parseError.what());
    }
    return std::nullopt;
}

QString stackTrace()
{
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, depth);
    if (!symbols) {
        return QStringLiteral("stack trace unavailable");
    }
    QStringList lines;
    // Frame 0 is this function.
    for (int i = 1; i < depth; ++i) {
        lines.append(QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i])));
    }
    // backtrace_symbols() allocates one block for the array and its strings, so a single free
    // releases both.
    std::free(symbols);
    return QStringLiteral("stack: ") + lines.join(QStringLiteral(" | "));
}

} // namespace tarvex::shell::prefblob
