/*
 * Turns a Value tree into bytes and back. Writing goes through writeOne, which appends a type byte
 * and payload and calls itself for the elements of lists and maps; reading goes through
 * readOneValue, which sets up a Reader whose readValue recurses the same way. Writer and reader
 * must agree byte for byte on type bytes, sizes and padding, so a change on one side needs its
 * twin on the other. The Reader advances the caller's position directly, through a reference.
 */
#include "channel/standard_message_codec.h"

#include <QStringDecoder>

#include <QtEndian>
#include <cstring>
#include <limits>

namespace tarvex::channel
{

namespace
{

// These numbers are the wire format, so an existing one cannot change without breaking the peer.
// There is no entry for 5, so that byte ends in readValue's default case and is refused as
// unknown.
enum TypeByte : quint8 {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

// Deeper nesting than this is refused so that hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 256;

template <typename T> void appendRaw(QByteArray& buffer, T value)
{
    const T le = qToLittleEndian(value);
    buffer.append(reinterpret_cast<const char*>(&le), sizeof(T));
}

void appendFloat(QByteArray& buffer, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendRaw(buffer, bits);
}

void appendDouble(QByteArray& buffer, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendRaw(buffer, bits);
}

// Pads with zeros until the buffer's size is a multiple of alignment: at size 13 and alignment 8,
// 13 % 8 is 5, so 3 zeros bring it to 16. Nothing is added when the size already fits.
void alignTo(QByteArray& buffer, qsizetype alignment)
{
    const qsizetype mod = buffer.size() % alignment;
    if (mod != 0) {
        buffer.append(alignment - mod, '\0');
    }
}

// Sizes take one, three or five bytes, with 254 and 255 as markers for a following 16- or 32-bit
// number: 253 is FD, 254 is FE FE 00, 300 is FE 2C 01 and 65536 is FF 00 00 01 00. The form must
// be the shortest that fits, since readSize refuses longer ones. size must be neither negative nor
// above quint32's maximum.
void writeSize(QByteArray& buffer, qsizetype size)
{
    if (size < 254) {
        buffer.append(static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        buffer.append(static_cast<char>(254));
        appendRaw(buffer, static_cast<quint16>(size));
    } else {
        Q_ASSERT(size <= std::numeric_limits<quint32>::max());
        buffer.append(static_cast<char>(255));
        appendRaw(buffer, static_cast<quint32>(size));
    }
}

void writeOne(QByteArray& buffer, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        buffer.append(static_cast<char>(kNull));
        return;
    case Value::Type::Bool:
        buffer.append(static_cast<char>(value.toBool() ? kTrue : kFalse));
        return;
    case Value::Type::Int32:
        buffer.append(static_cast<char>(kInt32));
        appendRaw(buffer, *value.getIf<qint32>());
        return;
    case Value::Type::Int64:
        buffer.append(static_cast<char>(kInt64));
        appendRaw(buffer, *value.getIf<qint64>());
        return;
    case Value::Type::Double:
        buffer.append(static_cast<char>(kFloat64));
        alignTo(buffer, 8);
        appendDouble(buffer, *value.getIf<double>());
        return;
    case Value::Type::String: {
        // The size counts UTF-8 bytes, not QString's UTF-16 units, so the text is converted first:
        // a single é is written with size 2.
        const QByteArray utf8 = value.getIf<QString>()->toUtf8();
        buffer.append(static_cast<char>(kString));
        writeSize(buffer, utf8.size());
        buffer.append(utf8);
        return;
    }
    case Value::Type::ByteArray: {
        const QByteArray& bytes = *value.getIf<QByteArray>();
        buffer.append(static_cast<char>(kUint8List));
        writeSize(buffer, bytes.size());
        buffer.append(bytes);
        return;
    }
    case Value::Type::Int32List: {
        const auto& list = *value.getIf<Value::Int32List>();
        buffer.append(static_cast<char>(kInt32List));
        writeSize(buffer, list.size());
        // Padding follows the size and is written even for an empty list, since readTypedList
        // skips it before it looks at the count. The list {1} in an empty buffer becomes 09 01,
        // two zeros, then 01 00 00 00.
        alignTo(buffer, 4);
        for (qint32 v : list) {
            appendRaw(buffer, v);
        }
        return;
    }
    case Value::Type::Int64List: {
        const auto& list = *value.getIf<Value::Int64List>();
        buffer.append(static_cast<char>(kInt64List));
        writeSize(buffer, list.size());
        alignTo(buffer, 8);
        for (qint64 v : list) {
            appendRaw(buffer, v);
        }
        return;
    }
    case Value::Type::Float32List: {
        const auto& list = *value.getIf<Value::Float32List>();
        buffer.append(static_cast<char>(kFloat32List));
        writeSize(buffer, list.size());
        alignTo(buffer, 4);
        for (float v : list) {
            appendFloat(buffer, v);
        }
        return;
    }
    case Value::Type::Float64List: {
        const auto& list = *value.getIf<Value::Float64List>();
        buffer.append(static_cast<char>(kFloat64List));
        writeSize(buffer, list.size());
        alignTo(buffer, 8);
        for (double v : list) {
            appendDouble(buffer, v);
        }
        return;
    }
    case Value::Type::List: {
        const auto& list = *value.getIf<Value::List>();
        buffer.append(static_cast<char>(kList));
        writeSize(buffer, list.size());
        for (const Value& v : list) {
            writeOne(buffer, v);
        }
        return;
    }
    case Value::Type::Map: {
        const auto& map = *value.getIf<Value::Map>();
        buffer.append(static_cast<char>(kMap));
        writeSize(buffer, map.size());
        // Entries keep the map's own order, and the reader appends them in that order without
        // looking for equal keys.
        for (const auto& entry : map) {
            writeOne(buffer, entry.first);
            writeOne(buffer, entry.second);
        }
        return;
    }
    }
}

// Bounds-checked reading over the whole buffer; every read fails cleanly past the end.
class Reader
{
public:
    // owner, when given, is the buffer itself, which a byte list reaching its end may take.
    Reader(const QByteArray& buffer, qsizetype& position, QByteArray* owner = nullptr)
        : m_data(buffer.constData())
        , m_size(buffer.size())
        , m_owner(owner)
        , m_pos(position)
    {
    }

    std::optional<Value> readValue(int depth);
    QString error() const { return m_error; }

private:
    qsizetype remaining() const { return m_size - m_pos; }

    // Keeps the first reason and adds the position at that moment; later calls leave it alone.
    // Returns false so that a bool reader can fail and return in one statement.
    bool fail(const QString& why)
    {
        if (m_error.isEmpty()) {
            m_error = why + QStringLiteral(" at byte %1").arg(m_pos);
        }
        return false;
    }

    // Tests count against what is left rather than adding it to the position, so a huge count
    // cannot overflow. This check has to pass before m_data is touched at m_pos.
    bool need(qsizetype count)
    {
        if (count < 0 || remaining() < count) {
            return fail(QStringLiteral("unexpected end of message"));
        }
        return true;
    }

    // Mirrors alignTo: at position 2 with alignment 8, the 6 bytes up to position 8 must be there
    // and be zero before they are skipped.
    bool align(qsizetype alignment)
    {
        const qsizetype mod = m_pos % alignment;
        if (mod == 0) {
            return true;
        }
        if (!need(alignment - mod)) {
            return false;
        }
        // The writer pads with zeros; anything else would not encode back to these bytes.
        for (qsizetype i = 0; i < alignment - mod; ++i) {
            if (m_data[m_pos + i] != '\0') {
                return fail(QStringLiteral("padding is not zero"));
            }
        }
        m_pos += alignment - mod;
        return true;
    }

    template <typename T> bool readRaw(T& out)
    {
        if (!need(sizeof(T))) {
            return false;
        }
        out = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }

    bool readFloat(float& out)
    {
        quint32 bits = 0;
        if (!readRaw(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }

    bool readDouble(double& out)
    {
        quint64 bits = 0;
        if (!readRaw(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }

    // The inverse of writeSize. A longer form than needed is refused, so that one size has one
    // encoding: FE 05 00 fails, because 5 fits in the single byte.
    bool readSize(qsizetype& out)
    {
        quint8 first = 0;
        if (!readRaw(first)) {
            return false;
        }
        if (first < 254) {
            out = first;
        } else if (first == 254) {
            quint16 v = 0;
            if (!readRaw(v)) {
                return false;
            }
            if (v < 254) {
                return fail(QStringLiteral("size not in its shortest form"));
            }
            out = v;
        } else {
            quint32 v = 0;
            if (!readRaw(v)) {
                return false;
            }
            if (v <= 0xFFFF) {
                return fail(QStringLiteral("size not in its shortest form"));
            }
            out = static_cast<qsizetype>(v);
        }
        return true;
    }

    template <typename T, typename ReadOne>
    std::optional<Value> readTypedList(qsizetype alignment, ReadOne readOne)
    {
        qsizetype count = 0;
        if (!readSize(count) || !align(alignment)) {
            return std::nullopt;
        }
        // Dividing instead of multiplying keeps the test free of overflow, and doing it before
        // reserve keeps a false count from claiming memory. With 10 bytes left, an Int32List may
        // have at most 10 / 4 = 2 elements.
        if (count > remaining() / static_cast<qsizetype>(sizeof(typename T::value_type))) {
            fail(QStringLiteral("list longer than the message"));
            return std::nullopt;
        }
        T list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            typename T::value_type v {};
            // The result of the read is ignored, because the count check ahead of the loop has
            // already shown that the bytes for all elements are there.
            readOne(v);
            list.append(v);
        }
        return Value(list);
    }

    // The bytes stay where they are when the owner's are taken: a taken buffer keeps its memory, and
    // nothing follows a byte list that reaches the end, so no read comes after it.
    const char* m_data;
    qsizetype m_size;
    QByteArray* m_owner;
    qsizetype& m_pos;
    QString m_error;
};

// Reads one value and, through itself, its children at depth + 1. The outermost value has depth 0,
// so a value at depth 256 is still read and one at 257 is refused. An empty result means that
// m_error is set, so callers just pass it up.
std::optional<Value> Reader::readValue(int depth)
{
    if (depth > kMaxDepth) {
        fail(QStringLiteral("nesting too deep"));
        return std::nullopt;
    }
    quint8 type = 0;
    if (!readRaw(type)) {
        return std::nullopt;
    }
    switch (type) {
    case kNull:
        return Value();
    case kTrue:
        return Value(true);
    case kFalse:
        return Value(false);
    case kInt32: {
        qint32 v = 0;
        if (!readRaw(v)) {
            return std::nullopt;
        }
        return Value(v);
    }
    case kInt64: {
        qint64 v = 0;
        if (!readRaw(v)) {
            return std::nullopt;
        }
        return Value(v);
    }
    case kFloat64: {
        double v = 0;
        if (!align(8) || !readDouble(v)) {
            return std::nullopt;
        }
        return Value(v);
    }
    case kString:
    case kUint8List: {
        qsizetype size = 0;
        if (!readSize(size) || !need(size)) {
            return std::nullopt;
        }
        if (type == kString) {
            // Replacing bad sequences would hand on a different text than was sent.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // decode() returns a proxy that does its work on conversion to QString, so the type
            // must be spelled out here and hasError() asked afterwards. Stateless makes a sequence
            // cut off at the end an error as well.
            QString text = decoder.decode(QByteArrayView(m_data + m_pos, size));
            if (decoder.hasError()) {
                fail(QStringLiteral("text is not valid UTF-8"));
                return std::nullopt;
            }
            m_pos += size;
            return Value(std::move(text));
        }
        // Taking needs an owner, at least one byte and a list that ends exactly at the buffer's
        // end: in a 10-byte buffer, 5 bytes at position 5 qualify. Otherwise, as when there is no
        // owner, the bytes are copied.
        if (m_owner != nullptr && size > 0 && m_pos + size == m_size) {
            // Dropping the bytes in front leaves the rest where it is when nothing else shares them.
            QByteArray bytes = std::move(*m_owner);
            m_owner = nullptr;
            bytes.remove(0, m_pos);
            m_pos += size;
            return Value(std::move(bytes));
        }
        QByteArray bytes(m_data + m_pos, size);
        m_pos += size;
        return Value(std::move(bytes));
    }
    case kInt32List:
        return readTypedList<Value::Int32List>(4, [this](qint32& v) { readRaw(v); });
    case kInt64List:
        return readTypedList<Value::Int64List>(8, [this](qint64& v) { readRaw(v); });
    case kFloat32List:
        return readTypedList<Value::Float32List>(4, [this](float& v) { readFloat(v); });
    case kFloat64List:
        return readTypedList<Value::Float64List>(8, [this](double& v) { readDouble(v); });
    case kList: {
        qsizetype count = 0;
        if (!readSize(count)) {
            return std::nullopt;
        }
        // Every element takes at least one byte: a larger count cannot be honest.
        if (count > remaining()) {
            fail(QStringLiteral("list longer than the message"));
            return std::nullopt;
        }
        Value::List list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            auto element = readValue(depth + 1);
            if (!element) {
                return std::nullopt;
            }
            list.append(std::move(*element));
        }
        return Value(list);
    }
    case kMap: {
        qsizetype count = 0;
        if (!readSize(count)) {
            return std::nullopt;
        }
        // An entry needs at least one byte for its key and one for its value, so 7 bytes left
        // allow no more than 3 entries.
        if (count > remaining() / 2) {
            fail(QStringLiteral("map longer than the message"));
            return std::nullopt;
        }
        Value::Map map;
        map.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            auto key = readValue(depth + 1);
            if (!key) {
                return std::nullopt;
            }
            auto value = readValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            map.append({ std::move(*key), std::move(*value) });
        }
        return Value(map);
    }
    default:
        // Steps back over the type byte so that the error names its position and not the one
        // after.
        --m_pos;
        fail(QStringLiteral("unknown type byte %1").arg(type));
        return std::nullopt;
    }
}

// One value at position; owner, when given, is the buffer itself, which a byte list at its end may take.
std::optional<Value> readOneValue(
    const QByteArray& buffer, qsizetype& position, QByteArray* owner, QString* error)
{
    // A position equal to the size is let through: reading the type byte then fails with the usual
    // end-of-message error. Beyond that range remaining() would be negative, or m_data would be
    // read before its start.
    if (position < 0 || position > buffer.size()) {
        if (error != nullptr) {
            *error = QStringLiteral("position outside the message");
        }
        return std::nullopt;
    }
    Reader reader(buffer, position, owner);
    auto value = reader.readValue(0);
    if (!value && error != nullptr) {
        *error = reader.error();
    }
    return value;
}

} // namespace

QByteArray StandardMessageCodec::encode(const Value& value)
{
    QByteArray buffer;
    writeOne(buffer, value);
    return buffer;
}

std::optional<Value> StandardMessageCodec::decode(const QByteArray& bytes, QString* error)
{
    qsizetype position = 0;
    auto value = readValue(bytes, position, error);
    if (value && position != bytes.size()) {
        if (error != nullptr) {
            *error = QStringLiteral("%1 trailing bytes after the value").arg(bytes.size() - position);
        }
        return std::nullopt;
    }
    return value;
}

void StandardMessageCodec::writeValue(QByteArray& buffer, const Value& value)
{
    writeOne(buffer, value);
}

void StandardMessageCodec::writeSize(QByteArray& buffer, qsizetype size)
{
    // Qualified, because inside this member the plain name finds the member itself and would
    // recurse without end.
    tarvex::channel::writeSize(buffer, size);
}

std::optional<Value> StandardMessageCodec::readValue(
    const QByteArray& buffer, qsizetype& position, QString* error)
{
    return readOneValue(buffer, position, nullptr, error);
}

std::optional<Value> StandardMessageCodec::takeValue(QByteArray& buffer, qsizetype& position, QString* error)
{
    // The buffer goes in twice: for reading, and as the owner that the Reader may empty. A caller
    // that needs its size afterwards must read it beforehand, as decodeMethodCall does.
    return readOneValue(buffer, position, &buffer, error);
}

} // namespace tarvex::channel
