#pragma once

// Read once into the test runners' precompiled header (cmake/tarvex.cmake), after the Qt and
// standard headers there: what nearly every test batch would otherwise parse and instantiate again
// for itself. Only library code and the application's JSON layer (read by nearly every batch
// anyway) belong here: a header in it recompiles every test batch when it changes.
//
// The functions below are never called. Their bodies name the library templates the tests use in
// the same way in batch after batch (JSON literals, accessors and comparisons, optionals, Qt
// containers, QCOMPARE of library types), so the precompiled header holds those instantiations and a
// batch only emits the ones it uses.

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <QCoroTask>
#include <QCoroTimer>

// The application's storage compiles with the column names of its queries' origins (SQLiteCpp's
// imported target defines this); the same definition here keeps its headers the same in every
// test, whether or not the runner links the storage.
#ifndef SQLITE_ENABLE_COLUMN_METADATA
#define SQLITE_ENABLE_COLUMN_METADATA 1
#endif
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "platform/json.h"

namespace tarvex::test::precompiled
{

// An lvalue of type const char[N], as a string literal of N - 1 characters is.
template <std::size_t N> struct TextOfSize {
    static constexpr char value[N] {};
};

// JSON literals: {"key", value} pairs and accessors by literal key, for keys of up to 63 characters.
template <std::size_t... Sizes> void jsonLiteralKeys(Json& value, std::index_sequence<Sizes...>)
{
    [[maybe_unused]] const Json pairs = {{TextOfSize<Sizes + 1>::value, TextOfSize<Sizes + 1>::value}...};
    [[maybe_unused]] const Json ints = {{TextOfSize<Sizes + 1>::value, 0}...};
    [[maybe_unused]] const Json bools = {{TextOfSize<Sizes + 1>::value, true}...};
    [[maybe_unused]] const Json doubles = {{TextOfSize<Sizes + 1>::value, 0.5}...};
    const Json& constant = value;
    ((void)value[TextOfSize<Sizes + 1>::value], ...);
    ((void)constant[TextOfSize<Sizes + 1>::value], ...);
    ((void)constant.at(TextOfSize<Sizes + 1>::value), ...);
    ((void)constant.contains(TextOfSize<Sizes + 1>::value), ...);
    ((void)constant.value(TextOfSize<Sizes + 1>::value, std::string()), ...);
    ((void)constant.value(TextOfSize<Sizes + 1>::value, 0), ...);
    ((void)constant.value(TextOfSize<Sizes + 1>::value, false), ...);
    ((void)constant.value(TextOfSize<Sizes + 1>::value, Json()), ...);
    ((void)value.erase(TextOfSize<Sizes + 1>::value), ...);
}

inline void json(Json& value, const std::string& text, const char* chars, std::string& name, const QString& qtext,
    int number, qint64 wide, double real, bool flag)
{
    jsonLiteralKeys(value, std::make_index_sequence<64>());
    [[maybe_unused]] Json fromString(text);
    [[maybe_unused]] Json fromMovedString(std::string {});
    [[maybe_unused]] Json fromChars(chars);
    [[maybe_unused]] Json fromQString(qtext);
    [[maybe_unused]] nlohmann::json plain(text);
    [[maybe_unused]] const Json mixed = {{"a", text}, {"b", name}, {"c", chars}, {"d", qtext}, {"e", number},
        {"f", wide}, {"g", real}, {"h", flag}, {"i", nullptr}, {"j", value}, {"k", Json::array()},
        {"l", Json::object()}, {"m", std::move(name)}, {"n", Json {1, 2}}};
    value = Json::parse(text);
    value = Json::parse(chars);
    value = Json::parse(text.begin(), text.end());
    value = Json::parse(text, nullptr, false);
    (void)value.dump();
    (void)value.dump(2);
    (void)(value == mixed);
    (void)(value != mixed);
    (void)(value == nullptr);
    (void)value[text];
    (void)value[std::size_t {0}];
    (void)value.at(text);
    (void)value.at(std::size_t {0});
    (void)value.contains(text);
    (void)value.find(text);
    (void)value.count(text);
    (void)value.value(text, std::string());
    (void)value.value(text, 0);
    (void)value.get<std::string>();
    (void)value.get<int>();
    (void)value.get<qint64>();
    (void)value.get<double>();
    (void)value.get<bool>();
    (void)value.get<QString>();
    (void)value.get<std::vector<int>>();
    (void)value.get<std::vector<std::string>>();
    (void)value.is_object();
    (void)value.is_array();
    (void)value.is_string();
    (void)value.is_number();
    (void)value.is_number_integer();
    (void)value.is_null();
    (void)value.is_boolean();
    (void)value.is_discarded();
    (void)value.size();
    (void)value.empty();
    (void)value.type();
    for (const auto& item : value.items()) {
        (void)item.key();
        (void)item.value();
    }
    for (const auto& element : value) {
        (void)element;
    }
    value.push_back(mixed);
    value.emplace_back(mixed);
    value.erase(text);
    value = text;
    value = number;
    value = flag;
    value = real;
    value = wide;
    value = qtext;
    value[text] = mixed;
    [[maybe_unused]] std::optional<Json> optional = value;
    optional = std::nullopt;
    optional = mixed;
}

// The optionals, containers and meta-types of library types the tests hold and compare.
inline void libraryTypes(const QString& text)
{
    [[maybe_unused]] std::optional<QString> optionalText = text;
    [[maybe_unused]] std::optional<double> optionalReal = 0.5;
    [[maybe_unused]] std::optional<qint64> optionalWide = 1;
    [[maybe_unused]] std::optional<int> optionalNumber = 1;
    [[maybe_unused]] std::optional<bool> optionalFlag = true;
    [[maybe_unused]] std::optional<QDateTime> optionalTime = QDateTime();
    [[maybe_unused]] std::optional<QDate> optionalDate = QDate();
    optionalText = std::nullopt;
    QStringList texts;
    texts.append(text);
    texts << text;
    QList<QByteArray> bytes;
    bytes << QByteArray();
    QList<QUrl> urls;
    urls << QUrl();
    QList<std::pair<QString, QString>> textPairs;
    textPairs.append({text, text});
    QList<qint64> wides;
    wides.append(1);
    wides << 1;
    QList<int> numbers;
    numbers.append(1);
    numbers << 1;
    QList<double> reals;
    reals << 0.5;
    QList<QStringList> rows;
    rows.append(texts);
    (void)rows.takeFirst();
    QHash<int, int> counts;
    counts.insert(1, 1);
    QSet<int> set;
    set.insert(1);
    QSet<QString> textSet;
    textSet.insert(text);
    [[maybe_unused]] std::unordered_set<int> standardSet {1};
    [[maybe_unused]] std::map<std::string, int> standardMap {{"a", 1}};
    (void)qMetaTypeId<QString>();
    (void)qMetaTypeId<QList<int>>();
    (void)qMetaTypeId<QList<double>>();
    (void)qMetaTypeId<QList<qint64>>();
    (void)qMetaTypeId<QStringList>();
    (void)qMetaTypeId<QByteArray>();
}

// QCOMPARE of library types with a comparison template of QTest's own.
inline void comparisons()
{
    const auto compare = [](const auto& actual, const auto& expected) {
        return QTest::qCompare(actual, expected, "actual", "expected", __FILE__, __LINE__);
    };
    compare(true, true);
    compare(std::string(), std::string());
    compare(QByteArray(), QByteArray());
    compare(QColor(), QColor());
    compare(QSize(), QSize());
    compare(std::size_t {0}, std::size_t {0});
    compare(qint64 {0}, qint64 {0});
    compare(QStringList(), QStringList());
    compare(QList<int>(), QList<int>());
}

} // namespace tarvex::test::precompiled
