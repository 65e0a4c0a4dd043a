#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::competition
{

class CompetitionRepository;

enum class CompetitionTemplate { statePreChampionship2026, demo45, open200, openRealEntries };

// "CompetitionTemplate.demo45".
QString templateText(CompetitionTemplate value);
// The value's own name ("demo45").
QString templateName(CompetitionTemplate value);
// Every template, in the enumeration's order.
const QList<CompetitionTemplate>& competitionTemplates();

// The chooser's row of a template.
struct TemplateRow {
    QString title;
    QString subtitle;
};
TemplateRow templateRow(CompetitionTemplate value);

// The merge key of an entrant's name: lower case, every run of other characters than a to z and 0 to 9
// one blank, trimmed.
QString normaliseEntrantName(const QString& name);

// The built-in data a template reads (the resources of the application by default).
struct TemplateAssets {
    QString entriesPack = QStringLiteral(":/assets/templates/open_entries.txc");
    QString schedulePack = QStringLiteral(":/assets/templates/state_schedule.txc");
    QString logo = QStringLiteral(":/assets/templates/state_logo.png");
};

// Creates a whole competition from a built-in template, record by record through the repository.
class CompetitionTemplateBuilder
{
public:
    // The web publication of a new competition; none when the application has no publishing.
    using FullSync = std::function<QCoro::Task<>(QString competitionId)>;

    explicit CompetitionTemplateBuilder(
        CompetitionRepository& repository, FullSync syncCompetitionFull = {}, TemplateAssets assets = {});

    // The created competition, or none when the template was not created.
    QCoro::Task<std::optional<Competition>> createFromTemplate(CompetitionTemplate value);

private:
    QCoro::Task<std::optional<Competition>> createDemo45();
    QCoro::Task<std::optional<Competition>> createOpen200();
    QCoro::Task<std::optional<Competition>> createOpenRealEntries();
    QCoro::Task<std::optional<Competition>> createStatePreChampionship();
    QCoro::Task<> publish(QString tag, QString competitionId);

    CompetitionRepository& m_repository;
    FullSync m_sync;
    TemplateAssets m_assets;
};

} // namespace tarvex::competition
