#pragma once

#include "modes/academy/academy_modes.h"
#include "modes/academy/academy_stats.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::academy
{

struct AcademyTourSection {
    QString heading;
    QString body;
    // The first row is the header row; empty without a table.
    QList<QStringList> table;
};

// The sign a mode page's chip leads with; the view paints it.
enum class AcademyTourSign { target, spread, runner, opponents, trophy, chart, swords };

// One page of the guided tour; constant data.
struct AcademyTourPage {
    QString key;
    // 1 to 8 for the mode pages, 0 for the intro and the closing page.
    int index = 0;
    std::optional<QString> subtitle;
    std::optional<AcademyTourSign> sign;
    QString title;
    QString tagline;
    QList<AcademyTourSection> sections;
    std::optional<QString> buttonLabel;
    std::optional<QString> modeKey;
    bool showsDontShowAgain = false;
    bool finishesTour = false;
};

// The ten pages in pager order; the two hosts differ in two sections only.
const QList<AcademyTourPage>& academyTourPages(AcademyHost host);
// The page of a key, the intro page when none has it.
const AcademyTourPage& academyTourPageFor(const QString& key, AcademyHost host);
// The pager position of a key, 0 without one.
int academyTourPosition(const std::optional<QString>& key, AcademyHost host);

// 19553 gives "19,553"; 999 stays "999".
QString formatThousands(qint64 value);
// Fills the statistics placeholders. With an event group (desktop only), the matched counts and
// label come first; the totals then. A placeholder the host does not fill stays.
QString fillTourPlaceholders(const QString& text, const AcademyStats& stats,
    const std::optional<QString>& eventGroup, AcademyHost host);

} // namespace tarvex::academy
