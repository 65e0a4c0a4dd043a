/*
 * Reads an operations update into plain figures without failing on missing or mistyped members.
 * Each lookup goes through opsMember, which folds the various kinds of absence into a null
 * pointer, and the typed readers above it replace that with their default. The helpers hand out
 * pointers into the update instead of copies, so the update has to outlive them;
 * tvOpsFiguresFromJson copies what it needs into the result before it returns.
 */
#include "tv/tv_ops_figures.h"

#include "platform/whole_number.h"

#include <cmath>

namespace tarvex::tv
{

namespace
{

// A non-object, an absent key and a JSON null all give nullptr. Otherwise the pointer refers to
// the member inside the given object and is valid only while that object lives unchanged.
const Json* opsMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

int opsCount(const Json& summary, const char* key)
{
    const Json* found = opsMember(summary, key);
    return found != nullptr && found->is_number() ? wholeNumber<int>(found->get<double>()) : 0;
}

// The fallback replaces an absent or non-text value only; an empty text that was sent stays empty.
QString opsText(const Json& object, const char* key, const QString& missing = {})
{
    const Json* found = opsMember(object, key);
    return found != nullptr && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                  : missing;
}

// A lane as the controller wrote it: a number, a text or anything else as its JSON.
std::optional<QString> opsLane(const Json& object)
{
    const Json* found = opsMember(object, "lane");
    if (found == nullptr) {
        return std::nullopt;
    }
    if (found->is_string()) {
        return QString::fromStdString(found->get<std::string>());
    }
    if (found->is_number_float()) {
        // 5.0 as 5; anything else as written.
        const double lane = found->get<double>();
        // Below 1e15 a double holds whole numbers exactly and the cast to qint64 stays in range.
        // So 12.0 becomes "12", while 5.5 or a larger value goes through the plain number format.
        if (std::trunc(lane) == lane && std::abs(lane) < 1e15) {
            return QString::number(static_cast<qint64>(lane));
        }
        return QString::number(lane);
    }
    // Integers arrive here too: 7 is dumped as "7", the same text as the float 7.0 gives above.
    return QString::fromStdString(found->dump());
}

QList<const Json*> opsObjects(const Json& update, const char* key)
{
    QList<const Json*> objects;
    const Json* list = opsMember(update, key);
    if (list == nullptr || !list->is_array()) {
        return objects;
    }
    for (const Json& element : *list) {
        if (element.is_object()) {
            // Points at the element inside the update; the loop variable is a reference, so the
            // address stays good after the loop.
            objects.append(&element);
        }
    }
    return objects;
}

} // namespace

TvOpsFigures tvOpsFiguresFromJson(const Json& update)
{
    TvOpsFigures figures;
    const Json* found = opsMember(update, "summary");
    // An absent or mistyped summary becomes an empty object, so that each count below falls to 0
    // without a separate branch.
    const Json summary = found != nullptr && found->is_object() ? *found : Json::object();
    // The braces fill the device pair by position: connected first, then total.
    figures.targets = { opsCount(summary, "esp32Connected"), opsCount(summary, "esp32Total") };
    figures.displays = { opsCount(summary, "displayConnected"), opsCount(summary, "displayTotal") };
    figures.tvs = { opsCount(summary, "tvConnected"), opsCount(summary, "tvTotal") };
    figures.disconnections = opsCount(summary, "disconnections");
    figures.shotsRecovered = opsCount(summary, "shotsRecovered");
    figures.ackFailures = opsCount(summary, "ackFailures");
    figures.sensorRejections = opsCount(summary, "sensorRejections");
    for (const Json* alert : opsObjects(update, "alerts")) {
        TvOpsAlert one;
        one.lane = opsLane(*alert);
        one.severity = opsText(*alert, "severity");
        one.message = opsText(*alert, "message");
        figures.alerts.append(one);
    }
    for (const Json* event : opsObjects(update, "recentEvents")) {
        TvOpsEvent one;
        const Json* ts = opsMember(*event, "ts");
        // An event without a numeric time stamp is kept, with 0 as its time.
        one.ts = ts != nullptr && ts->is_number() ? wholeNumber<qint64>(ts->get<double>()) : 0;
        one.severity = opsText(*event, "severity", QStringLiteral("info"));
        one.lane = opsLane(*event);
        one.message = opsText(*event, "message");
        figures.events.append(one);
    }
    return figures;
}

} // namespace tarvex::tv
