#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace tarvex::training
{

// One name table per enumeration. A specialisation gives
//   prefix   — the enumeration's name ("MatchMode"); empty for values stored bare,
//   names    — the value names in declared order (the enumerators count up from 0),
//   fallback — what an unknown stored name reads as.
template <typename E> struct StoredNames;

template <typename E> constexpr std::size_t valueCount()
{
    return StoredNames<E>::names.size();
}

template <typename E> QList<E> allValues()
{
    QList<E> values;
    values.reserve(static_cast<qsizetype>(valueCount<E>()));
    for (std::size_t i = 0; i < valueCount<E>(); ++i) {
        values.append(static_cast<E>(i));
    }
    return values;
}

// The bare value name ("match60").
template <typename E> QString valueName(E value)
{
    const auto index = static_cast<std::size_t>(value);
    if (index >= valueCount<E>()) {
        return {};
    }
    const std::string_view name = StoredNames<E>::names[index];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The stored text form: "MatchMode.match60", or the bare name without a prefix.
template <typename E> QString toStoredName(E value)
{
    constexpr std::string_view prefix = StoredNames<E>::prefix;
    if constexpr (prefix.empty()) {
        return valueName(value);
    } else {
        return QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) + QLatin1Char('.')
            + valueName(value);
    }
}

template <typename E> std::optional<E> tryFromValueName(QStringView text)
{
    for (std::size_t i = 0; i < valueCount<E>(); ++i) {
        const std::string_view name = StoredNames<E>::names[i];
        if (text == QLatin1String(name.data(), static_cast<qsizetype>(name.size()))) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

template <typename E> std::optional<E> tryFromStoredName(QStringView text)
{
    constexpr std::string_view prefix = StoredNames<E>::prefix;
    if constexpr (prefix.empty()) {
        return tryFromValueName<E>(text);
    } else {
        const QLatin1String head(prefix.data(), static_cast<qsizetype>(prefix.size()));
        if (text.size() <= head.size() || !text.startsWith(head)
            || text.at(head.size()) != QLatin1Char('.')) {
            return std::nullopt;
        }
        return tryFromValueName<E>(text.mid(head.size() + 1));
    }
}

// Unknown or malformed stored names read as the enumeration's documented default.
template <typename E> E fromStoredName(QStringView text)
{
    return tryFromStoredName<E>(text).value_or(StoredNames<E>::fallback);
}

} // namespace tarvex::training
