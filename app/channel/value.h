#pragma once

#include <QMetaType>

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <utility>
#include <variant>

namespace tarvex::channel
{

// One value of the standard message encoding. Integers keep the width they were
// sent with; maps keep their entries in order and may have any value as key.
class Value
{
public:
    enum class Type {
        Null,
        Bool,
        Int32,
        Int64,
        Double,
        String,
        ByteArray,
        Int32List,
        Int64List,
        Float32List,
        Float64List,
        List,
        Map,
    };

    using Int32List = QList<qint32>;
    using Int64List = QList<qint64>;
    using Float32List = QList<float>;
    using Float64List = QList<double>;
    using List = QList<Value>;
    using Map = QList<std::pair<Value, Value>>;

    Value() = default;
    Value(std::nullptr_t) { }
    Value(bool value)
        : m_data(value)
    {
    }
    Value(qint32 value)
        : m_data(value)
    {
    }
    Value(qint64 value)
        : m_data(value)
    {
    }
    Value(double value)
        : m_data(value)
    {
    }
    Value(const QString& value)
        : m_data(value)
    {
    }
    Value(const char* utf8)
        : m_data(QString::fromUtf8(utf8))
    {
    }
    Value(const QByteArray& value)
        : m_data(value)
    {
    }
    Value(const Int32List& value)
        : m_data(value)
    {
    }
    Value(const Int64List& value)
        : m_data(value)
    {
    }
    Value(const Float32List& value)
        : m_data(value)
    {
    }
    Value(const Float64List& value)
        : m_data(value)
    {
    }
    Value(const List& value)
        : m_data(value)
    {
    }
    Value(const Map& value)
        : m_data(value)
    {
    }

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt32() const { return type() == Type::Int32; }
    bool isInt64() const { return type() == Type::Int64; }
    // Either integer width.
    bool isInteger() const { return isInt32() || isInt64(); }
    bool isDouble() const { return type() == Type::Double; }
    bool isString() const { return type() == Type::String; }
    bool isByteArray() const { return type() == Type::ByteArray; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }

    // The value when it has the asked type, otherwise the fallback.
    bool toBool(bool fallback = false) const;
    // Accepts either integer width.
    qint64 toInt64(qint64 fallback = 0) const;
    // Accepts a double or either integer width.
    double toDouble(double fallback = 0.0) const;
    QString toString() const;
    QByteArray toByteArray() const;
    Int32List toInt32List() const;
    Int64List toInt64List() const;
    Float32List toFloat32List() const;
    Float64List toFloat64List() const;
    List toList() const;
    Map toMap() const;

    template <typename T> const T* getIf() const { return std::get_if<T>(&m_data); }

    // Map access: the value under the key, null when missing or not a map.
    Value value(const Value& key) const;
    Value operator[](const QString& key) const { return value(Value(key)); }
    bool contains(const Value& key) const;
    // Turns a null value into an empty map first; replaces an existing key in place.
    void insert(const Value& key, const Value& value);

    // Number of entries of a list or map, elements of a typed list, bytes of a byte
    // array, otherwise 0.
    qsizetype size() const;

    bool operator==(const Value& other) const { return m_data == other.m_data; }

private:
    std::variant<std::monostate, bool, qint32, qint64, double, QString, QByteArray, Int32List, Int64List,
        Float32List, Float64List, List, Map>
        m_data;
};

} // namespace tarvex::channel

Q_DECLARE_METATYPE(tarvex::channel::Value)
