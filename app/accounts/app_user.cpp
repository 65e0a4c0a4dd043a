/*
 * Converts the signed-in user to and from the JSON kept between runs. Optional fields are written
 * only when set and read back as none when absent, so both directions agree.
 */
#include "accounts/app_user.h"

namespace tarvex::accounts
{

namespace
{

// An unset value leaves its key out altogether, with no null or empty string in its place.
void putOptional(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = *value;
    }
}

std::optional<QString> optionalText(const Json& json, const char* key)
{
    // A value of another type, null included, reads as absent; calling get on it would throw.
    if (!json.contains(key) || !json[key].is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(json[key].get<std::string>());
}

} // namespace

Json AppUser::toJson() const
{
    Json json = Json::object();
    json["uid"] = uid;
    json["isAnonymous"] = isAnonymous;
    Json providers = Json::array();
    for (const QString& id : providerIds) {
        providers.push_back(id);
    }
    json["providerIds"] = std::move(providers);
    putOptional(json, "displayName", displayName);
    putOptional(json, "email", email);
    putOptional(json, "phoneNumber", phoneNumber);
    putOptional(json, "photoUrl", photoUrl);
    return json;
}

std::optional<AppUser> AppUser::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    AppUser user;
    user.uid = jsonString(json, "uid");
    // The uid is the one required field, so the rest is not read without it.
    if (user.uid.isEmpty()) {
        return std::nullopt;
    }
    user.isAnonymous = jsonBool(json, "isAnonymous");
    // A missing or malformed list leaves the providers empty, and entries that are not text are
    // skipped; neither rejects the user.
    if (const auto it = json.find("providerIds"); it != json.end() && it->is_array()) {
        for (const Json& id : *it) {
            if (id.is_string()) {
                user.providerIds.append(QString::fromStdString(id.get<std::string>()));
            }
        }
    }
    user.displayName = optionalText(json, "displayName");
    user.email = optionalText(json, "email");
    user.phoneNumber = optionalText(json, "phoneNumber");
    user.photoUrl = optionalText(json, "photoUrl");
    return user;
}

} // namespace tarvex::accounts
