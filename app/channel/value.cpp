/*
 * Reads and edits the variant held by a Value. A reader that finds another alternative than the
 * one asked for answers a fallback or an empty value. Most readers go through valueOr, while the
 * map operations search the entry list from the front, so a lookup costs time in proportion to the
 * map's size. Only insert changes the stored data.
 */
#include "channel/value.h"

namespace tarvex::channel
{

namespace
{

template <typename T> T valueOr(const T* found, T fallback = T())
{
    return found != nullptr ? *found : fallback;
}

} // namespace

bool Value::toBool(bool fallback) const
{
    return valueOr(getIf<bool>(), fallback);
}

qint64 Value::toInt64(qint64 fallback) const
{
    // The 32-bit alternative is tried first and widened: an Int32 of 7 gives 7, while a double of
    // 7.0 gives the fallback.
    if (const auto* v = getIf<qint32>()) {
        return *v;
    }
    return valueOr(getIf<qint64>(), fallback);
}

double Value::toDouble(double fallback) const
{
    if (const auto* v = getIf<double>()) {
        return *v;
    }
    // Integers beyond 2^53 in magnitude may be rounded by this conversion.
    if (isInteger()) {
        return static_cast<double>(toInt64());
    }
    return fallback;
}

QString Value::toString() const
{
    return valueOr(getIf<QString>());
}

QByteArray Value::toByteArray() const
{
    return valueOr(getIf<QByteArray>());
}

Value::Int32List Value::toInt32List() const
{
    return valueOr(getIf<Int32List>());
}

Value::Int64List Value::toInt64List() const
{
    return valueOr(getIf<Int64List>());
}

Value::Float32List Value::toFloat32List() const
{
    return valueOr(getIf<Float32List>());
}

Value::Float64List Value::toFloat64List() const
{
    return valueOr(getIf<Float64List>());
}

Value::List Value::toList() const
{
    return valueOr(getIf<List>());
}

Value::Map Value::toMap() const
{
    return valueOr(getIf<Map>());
}

Value Value::value(const Value& key) const
{
    if (const auto* map = getIf<Map>()) {
        for (const auto& entry : *map) {
            // Keys compare by alternative first and content second: an Int32 1 does not find an
            // entry stored under an Int64 1.
            if (entry.first == key) {
                return entry.second;
            }
        }
    }
    return Value();
}

bool Value::contains(const Value& key) const
{
    if (const auto* map = getIf<Map>()) {
        for (const auto& entry : *map) {
            if (entry.first == key) {
                return true;
            }
        }
    }
    return false;
}

void Value::insert(const Value& key, const Value& value)
{
    if (isNull()) {
        m_data = Map();
    }
    // Any other alternative has no entries to add to, so the call leaves it unchanged.
    auto* map = std::get_if<Map>(&m_data);
    if (map == nullptr) {
        return;
    }
    for (auto& entry : *map) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    map->append({ key, value });
}

qsizetype Value::size() const
{
    return std::visit(
        [](const auto& v) -> qsizetype {
            using T = std::decay_t<decltype(v)>;
            // A string falls into the other branch and gives 0, whatever its length.
            if constexpr (
                std::is_same_v<T,
                    QByteArray> || std::is_same_v<T, Int32List> || std::is_same_v<T, Int64List> || std::is_same_v<T, Float32List> || std::is_same_v<T, Float64List> || std::is_same_v<T, List> || std::is_same_v<T, Map>) {
                return v.size();
            } else {
                return 0;
            }
        },
        m_data);
}

} // namespace tarvex::channel
