/*
 * Turns a target's ECHO reply into a DeviceInfo record and gives the texts shown for it. Small
 * converters each take a JSON value that may be missing and settle how tolerant its key is: some
 * give a fallback, while strictText throws and thereby rejects the whole reply.
 * DeviceInfo::fromEcho runs them key by key, adds the capabilities parsed from the same reply, and
 * turns an exception into a default record. The network mode, target model and firmware version
 * are not stored but worked out from the fields on request.
 */
#include "target/device_info.h"

#include "platform/debug_log.h"
#include "target/mac_address.h"
#include "target/reply_text.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tarvex::target
{

namespace
{

// Text fields whose wrong kind makes the whole reply unreadable.
std::optional<QString> strictText(const Json& reply, const char* key)
{
    // A missing key and an explicit null both count as "not sent"; only a value of another kind
    // throws, and DeviceInfo::fromEcho catches that.
    const Json* value = jsonMember(reply, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> integerOfDouble(double value)
{
    // Cuts toward zero: 12.9 gives 12 and -12.9 gives -12.
    const double truncated = std::trunc(value);
    // Converting a double outside the qint64 range is undefined behaviour, so the bounds stay a
    // little inside the limit of about 9.22e18. The finite test also stops NaN, which would pass
    // both comparisons.
    if (!std::isfinite(truncated) || truncated < -9.2e18 || truncated > 9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(truncated);
}

// Reads decimal or 0x-prefixed text with an optional sign. For example, " -0x1F " is trimmed,
// loses its sign, switches to base 16 and reads "1F" as 31, giving -31. Text such as "12.5" gives
// nothing.
std::optional<qint64> integerOfText(const QString& raw)
{
    QString text = raw.trimmed();
    bool negative = false;
    // The sign comes off before the prefix test, otherwise "-0x1F" would not be seen as
    // hexadecimal.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))) {
        base = 16;
        text.remove(0, 2);
    }
    // toLongLong would itself accept a sign or leading spaces, so without this test "--5" would
    // read as 5 and "- 5" as -5. The empty case covers a bare sign or a bare "0x".
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))
        || text.front().isSpace()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

namespace echo_value
{

std::optional<qint64> toInteger(const Json* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    // Has to come before the signed test, which is also true for unsigned values. A number above
    // the qint64 maximum gives nothing here instead of wrapping to a negative one.
    if (value->is_number_unsigned()) {
        const auto raw = value->get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(raw);
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        return integerOfDouble(value->get<double>());
    }
    if (value->is_string()) {
        return integerOfText(QString::fromStdString(value->get<std::string>()));
    }
    // Booleans, nulls, arrays and objects are not converted: true does not become 1.
    return std::nullopt;
}

std::optional<double> toReal(const Json* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

// Only an exact one counts as set: the number 2 is false, and the text is not trimmed, so " 1" is
// false while "TRUE" is true.
bool toStrictFlag(const Json* value)
{
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() == 1.0;
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    return false;
}

// Differs from toStrictFlag in two ways: any non-zero number is true, so 2 counts, and text is
// trimmed first, so " 1" counts. Other words, such as "yes", are false.
bool toLooseFlag(const Json* value)
{
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed().toLower();
        return text == QLatin1String("1") || text == QLatin1String("true");
    }
    return false;
}

std::optional<QString> toLabel(const Json* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_string()) {
        QString text = QString::fromStdString(value->get<std::string>());
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return text;
    }
    if (value->is_number()) {
        // A numeric -1 counts as no label, just like empty text; other numbers, 0 included, are
        // passed on as text.
        if (value->get<double>() == -1.0) {
            return std::nullopt;
        }
        return replyValueText(value);
    }
    return std::nullopt;
}

// The fallback is true, opposite to the other flag converters: only false or a numeric zero turns
// a feature off, and a value of another kind leaves it on.
bool toFeatureFlag(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return true;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    return true;
}

} // namespace echo_value

DeviceCapabilities DeviceCapabilities::fromEcho(const Json& reply)
{
    DeviceCapabilities capabilities;
    // Anything but an object returns the defaults, with the features on and no model.
    if (!reply.is_object()) {
        return capabilities;
    }
    capabilities.followThrough = echo_value::toFeatureFlag(jsonMember(reply, "FEAT_FOLLOW_THROUGH"));
    capabilities.tabata = echo_value::toFeatureFlag(jsonMember(reply, "FEAT_TABATA"));
    capabilities.stamina = echo_value::toFeatureFlag(jsonMember(reply, "FEAT_STAMINA"));
    capabilities.rapid = echo_value::toFeatureFlag(jsonMember(reply, "FEAT_RAPID"));
    // The kind is tested first because toInteger would also accept text. With MODEL sent as "3",
    // DeviceInfo::model becomes 3 while modelNumber stays empty.
    if (const Json* model = jsonMember(reply, "MODEL"); model != nullptr && model->is_number()) {
        capabilities.modelNumber = echo_value::toInteger(model);
    }
    if (const Json* modelName = jsonMember(reply, "MODEL_NAME"); modelName != nullptr && modelName->is_string()) {
        capabilities.modelName = QString::fromStdString(modelName->get<std::string>());
    }
    return capabilities;
}

DeviceInfo DeviceInfo::fromEcho(const Json& reply, const std::optional<QString>& connectionIp)
{
    using namespace echo_value;
    // The record is filled in a local, so a throw halfway through drops the fields already read
    // and none of them reach the fallback.
    try {
        if (!reply.is_object()) {
            throw std::runtime_error("the reply is not an object");
        }
        DeviceInfo info;
        info.name = strictText(reply, "NAME");
        info.model = toInteger(jsonMember(reply, "MODEL"));
        info.productVersion = toInteger(jsonMember(reply, "TX_VERSION"));
        info.gift = toLooseFlag(jsonMember(reply, "GIFT"));
        // Unlike NAME, an OWNER that is not text is skipped without rejecting the reply, and an
        // empty one is stored as absent.
        if (const Json* owner = jsonMember(reply, "OWNER"); owner != nullptr && owner->is_string()) {
            QString text = QString::fromStdString(owner->get<std::string>());
            if (!text.isEmpty()) {
                info.owner = text;
            }
        }
        info.fwBuild = toInteger(jsonMember(reply, "FW_BUILD"));
        info.version = strictText(reply, "VERSION");
        info.staIp = strictText(reply, "STA_IP");
        info.ethIp = strictText(reply, "ETH_IP");
        // Called only for its check: the address is not kept, but an AP_IP that is not text still
        // makes the reply unreadable.
        strictText(reply, "AP_IP");
        info.staConnected = toStrictFlag(jsonMember(reply, "STA_CONNECTED"));
        info.staSsid = toLabel(jsonMember(reply, "STA_SSID"));
        info.ctrlLocked = toStrictFlag(jsonMember(reply, "CTRL_LOCKED"));
        info.doppler = toReal(jsonMember(reply, "DOPPLER"));
        // The serial may be text or a number, so any non-null value is turned into text instead of
        // going through strictText.
        if (const Json* serial = jsonMember(reply, "SN"); serial != nullptr && !serial->is_null()) {
            info.serial = replyValueText(serial);
        }
        info.totalShots = toInteger(jsonMember(reply, "TOTAL_SHOTS")).value_or(0);
        info.motorSpeed = toReal(jsonMember(reply, "MOTOR_SPEED"));
        info.motorPwm = toInteger(jsonMember(reply, "MOTOR_PWM"));
        info.motorModel = toInteger(jsonMember(reply, "MOTOR_MODEL"));
        // Keeps "not sent" apart from "no": without the key the field stays empty, while a value
        // that toInteger cannot convert gives false.
        if (const Json* exclusive = jsonMember(reply, "ETH_EXCLUSIVE")) {
            info.ethExclusive = toInteger(exclusive).value_or(0) != 0;
        }
        info.connectionIp = connectionIp;
        info.mac = normalizeMac(jsonMember(reply, "MAC"));
        info.capabilities = DeviceCapabilities::fromEcho(reply);
        return info;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Error parsing ECHO response: ") + QString::fromUtf8(error.what()));
        // Only the connection address survives, so networkMode() still works; the other fields
        // keep their defaults.
        DeviceInfo fallback;
        fallback.connectionIp = connectionIp;
        return fallback;
    }
}

QString DeviceInfo::toString() const
{
    return QStringLiteral("DeviceInfo(name: ") + name.value_or(QStringLiteral("null"))
        + QStringLiteral(", model: ") + targetModelDisplayName(targetModel()) + QStringLiteral(", network: ")
        + networkModeLabel(networkMode()) + QStringLiteral(", version: ") + deviceVersionLabel(*this)
        + QStringLiteral(", mac: ") + mac.value_or(QStringLiteral("N/A")) + QStringLiteral(", competition: ")
        + (competitionCapable() ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

QString deviceVersionLabel(const DeviceInfo& info)
{
    // The firmware version is tried first because it is worked out from the product version,
    // version text and build together, not from the text alone.
    if (auto version = info.firmwareVersion()) {
        return version->label();
    }
    if (info.version) {
        return *info.version;
    }
    return QStringLiteral("Unknown");
}

std::optional<QString> giftNoticeOf(const DeviceInfo& info)
{
    if (!info.gift) {
        return std::nullopt;
    }
    // fromEcho does not store an empty owner, but the struct can be filled elsewhere; the test
    // keeps the notice from ending in "Presented to" with no name.
    if (info.owner && !info.owner->isEmpty()) {
        return QStringLiteral("NOT FOR RESALE — Presented to ") + *info.owner;
    }
    return QStringLiteral("NOT FOR RESALE");
}

} // namespace tarvex::target
