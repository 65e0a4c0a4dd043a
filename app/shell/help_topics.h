#pragma once

#include "shell/support_contact.h"

#include <QColor>
#include <QList>
#include <QString>

namespace tarvex::shell
{

// The picture at the left of a help card; the screen draws each as a glyph.
enum class HelpIcon {
    person,
    play,
    target,
    lock,
    layout,
    grid,
    fullscreen,
    zoom,
    crosshair,
    timer,
    toggle,
    info,
    event,
    practice,
    trophy,
    settings,
    brightness,
    paper,
    review,
    speaker,
    followThrough,
    rhythm,
    stamina,
    school,
    challenge,
    spread,
    catchUp,
    certificate,
    shadow,
    ranking,
    tour,
    trend,
    timing,
    fatigue,
    compare,
    pdf,
    history,
    headband,
    focus,
    chart,
    specs,
    calibrate,
    update,
    modeSelect,
    wifi,
    range,
    lan,
    search,
    linkOff,
    scoreOff,
    bluetooth,
    hidden,
    support,
    about,
    version,
    trademark,
    privacy,
    license,
};

// One topic of the Help & Guide.
struct HelpTopic {
    HelpIcon icon = HelpIcon::info;
    QString title;
    QString subtitle;
    QString category;
    QString body;

    bool operator==(const HelpTopic&) const = default;
};

struct HelpCategory {
    QString name;
    QColor accent;
};

namespace helpCategory
{
// The first chip: not a category, it selects every topic.
inline const QString all = QStringLiteral("All");
inline const QString troubleshooting = QStringLiteral("Troubleshooting");
} // namespace helpCategory

namespace helpTopicTitle
{
inline const QString contactSupport = QStringLiteral("Contact Support");
inline const QString versionAndUpdates = QStringLiteral("Version & Updates");
inline const QString openSourceLicenses = QStringLiteral("Open-Source Licenses");
} // namespace helpTopicTitle

// The colour of the "All" chip, and of a name that is no category.
inline const QColor helpNeutralAccent { 0x21, 0x26, 0x2D };

// The twelve categories in chip order, with their accents.
const QList<HelpCategory>& helpCategories();
QColor helpCategoryAccent(const QString& category);

// The 66 topics in their fixed order; "Version & Updates" names versionText
// and "Contact Support" lists the contact values.
QList<HelpTopic> helpTopics(
    const QString& versionText, const SupportContact& contact = SupportContact::fromBuild());

// The category test and the case-blind text test over title, subtitle and
// body; the query is taken as typed (not trimmed) and empty passes.
bool topicMatches(const HelpTopic& topic, const QString& query, const QString& selectedCategory);

} // namespace tarvex::shell
