/*
 * Reads the built-in historical packs into memory and keeps them for the queries.
 * loadCompetitionData runs three steps in turn; each reads its packs through readFile, checks the
 * shape with objectMember or arrayMember, turns rows into records with readRows and catches its
 * own errors, so one bad pack does not stop the other steps. The role then decides whether a
 * partial load counts as done. m_loading and loadFinished let overlapping calls share one load.
 * Shadow lists take the same read path but stay outside this state.
 */
#include "modes/historical/competition_data.h"

#include "modes/academy/academy_stats_loader.h"
#include "platform/app_logger.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QStringList>

#include <chrono>
#include <mutex>

// The resources of a static library are registered by hand, outside any namespace.
static void initCompetitionResources()
{
    // A linker can leave out the resource data of a static library that nothing refers to, and
    // this call makes that reference.
    Q_INIT_RESOURCE(competitions);
}

namespace tarvex::historical
{

namespace
{

const QString kLogTag = QStringLiteral("CompetitionData");
// Used for the finals file names and for the shadow check alike, so a group added here also needs
// a finals pack; without it loadFinalsEntries reports failure.
const char* const kDataGroups[] = { "APM", "APW", "ARM", "ARW" };
const char* const kDataTiers[] = { "Beginner", "Amateur", "Pro", "Elite", "Champion" };

void dataLog(const QString& line, LogLevel level = LogLevel::info)
{
    AppLogger::log(line, kLogTag, level);
}

QString whatOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Returns a reference into the given object, so the caller keeps that object alive while using it.
// A member that is missing, null or of another type throws, and the calling step turns that into a
// log line.
const Json& objectMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        throw HistoricalRowError("the file is not an object");
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) {
        throw HistoricalRowError(std::string("\"") + key + "\" is not an object");
    }
    return *found;
}

const Json& arrayMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        throw HistoricalRowError("the file is not an object");
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        throw HistoricalRowError(std::string("\"") + key + "\" is not a list");
    }
    return *found;
}

} // namespace

CompetitionData::CompetitionData(CompetitionDataRole role, shell::PackBytesLoader loader, QObject* parent)
    : QObject(parent)
    , m_role(role)
    , m_loader(std::move(loader))
{
    if (!m_loader) {
        registerResources();
    }
}

void CompetitionData::registerResources()
{
    static std::once_flag once;
    std::call_once(once, [] { initCompetitionResources(); });
}

QString CompetitionData::shadowFileFor(const QString& group, const QString& tier)
{
    // Group and tier must match the tables exactly: "APM" with "Pro" gives
    // "assets/competitions/10m_shadow_APM_pro.json", while "pro" gives an empty name.
    bool knownGroup = false;
    for (const char* known : kDataGroups) {
        knownGroup = knownGroup || group == QLatin1String(known);
    }
    bool knownTier = false;
    for (const char* known : kDataTiers) {
        knownTier = knownTier || tier == QLatin1String(known);
    }
    if (!knownGroup || !knownTier) {
        return {};
    }
    return QStringLiteral("assets/competitions/10m_shadow_") + group + QLatin1Char('_') + tier.toLower()
        + QStringLiteral(".json");
}

Json CompetitionData::readFile(const QString& fileName) const
{
    QString name = fileName;
    // The training reader turns only a trailing ".json" into the pack name.
    if (m_role == CompetitionDataRole::training && name.endsWith(QStringLiteral(".json"))) {
        // Five is the length of ".json": "10m_finals_APM.json" becomes "10m_finals_APM.txc".
        name.chop(5);
        name += QStringLiteral(".txc");
    }
    const QString text = shell::loadScrambledDataPack(name, m_loader);
    return Json::parse(text.toStdString());
}

void CompetitionData::setLoading(bool loading)
{
    if (m_loading != loading) {
        m_loading = loading;
        emit isLoadingChanged(loading);
    }
}

QCoro::Task<> CompetitionData::loadCompetitionData()
{
    if (m_loaded) {
        co_return;
    }
    // Becomes null if the object is destroyed while the coroutine is suspended; the check after
    // the wait keeps the load from going on without it.
    QPointer<CompetitionData> self(this);
    if (m_loading) {
        // The waiting call returns when the running load ends, whether that succeeded or not, and
        // does not start another.
        co_await qCoro(this, &CompetitionData::loadFinished);
        co_return;
    }
    setLoading(true);
    try {
        // One pass of the event loop, so that listeners see the load under way.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self) {
            co_return;
        }
        // The steps contain no co_await, so each runs to its end without going back to the event
        // loop. A step that returns false does not stop the next one.
        const bool championship = co_await loadChampionshipSimData();
        const bool finals = co_await loadFinalsEntries();
        const bool difficulty = co_await loadDifficultyLevels();
        QStringList failed;
        if (!championship) {
            failed << QStringLiteral("championship sim");
        }
        if (!finals) {
            failed << QStringLiteral("finals");
        }
        if (!difficulty) {
            failed << QStringLiteral("difficulty levels");
        }
        // On the lane display one failed step leaves m_loaded false, so a later call reads
        // everything again. If only the finals fail, loadError is "Failed to load: finals". The
        // training instance counts as loaded whatever the steps answered and does not read again
        // through this method.
        if (m_role == CompetitionDataRole::laneDisplay) {
            m_loaded = failed.isEmpty();
            if (failed.isEmpty()) {
                m_loadError.reset();
                dataLog(QStringLiteral("Competition data loaded successfully"));
            } else {
                m_loadError = QStringLiteral("Failed to load: ") + failed.join(QStringLiteral(", "));
                dataLog(*m_loadError, LogLevel::error);
            }
        } else {
            m_loaded = true;
            dataLog(QStringLiteral("Competition data loaded successfully"));
        }
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Failed to load competition data: ") + whatOf(error);
        if (m_role == CompetitionDataRole::laneDisplay) {
            m_loadError = text;
        }
        dataLog(text, LogLevel::error);
    }
    if (self) {
        // The flag falls before loadFinished is sent, so a resumed waiter already sees isLoading
        // as false.
        setLoading(false);
        emit loadFinished();
    }
}

QCoro::Task<bool> CompetitionData::loadChampionshipSimData()
{
    try {
        const Json data = readFile(QStringLiteral("assets/competitions/10m_championship_sim.json"));
        QList<ChampSimCompetition> competitions
            = readRows<ChampSimCompetition>(arrayMember(data, "competitions"), "\"competitions\"");
        const Json& entries = objectMember(data, "entries");
        // Everything is read into locals first: a bad row throws before m_competitions or
        // m_entries change, so the earlier data stays whole.
        std::map<QString, QList<ChampSimEntry>> read;
        for (const auto& [event, rows] : entries.items()) {
            read[QString::fromStdString(event)] = readRows<ChampSimEntry>(rows, "an entry list");
        }
        m_competitions = std::move(competitions);
        qsizetype count = 0;
        for (auto& [event, rows] : read) {
            m_entries[event] = std::move(rows);
        }
        for (const auto& [event, rows] : m_entries) {
            count += rows.size();
        }
        dataLog(QStringLiteral("Loaded %1 competitions, %2 entries").arg(m_competitions.size()).arg(count));
        co_return true;
    } catch (const std::exception& error) {
        dataLog(QStringLiteral("Failed to load championship sim data: ") + whatOf(error), LogLevel::error);
    }
    co_return false;
}

QCoro::Task<bool> CompetitionData::loadFinalsEntries()
{
    bool allRead = true;
    for (const char* group : kDataGroups) {
        const QString file = QStringLiteral("assets/competitions/10m_finals_") + QLatin1String(group)
            + QStringLiteral(".json");
        try {
            // The parsed file is a temporary that lives to the end of this statement, long enough
            // for readRows to use the reference from arrayMember.
            QList<HistoricalFinalist> rows
                = readRows<HistoricalFinalist>(arrayMember(readFile(file), "entries"), "\"entries\"");
            const auto count = rows.size();
            m_finalists[QLatin1String(group)] = std::move(rows);
            dataLog(QStringLiteral("Loaded %1 finals entries for %2").arg(count).arg(QLatin1String(group)));
        } catch (const std::exception& error) {
            // One failed group makes the answer false, but the loop goes on and the other groups
            // are still filled.
            allRead = false;
            dataLog(
                QStringLiteral("Failed to load finals file ") + file + QStringLiteral(": ") + whatOf(error),
                LogLevel::error);
        }
    }
    co_return allRead;
}

QCoro::Task<bool> CompetitionData::loadDifficultyLevels()
{
    try {
        const Json data = readFile(QStringLiteral("assets/competitions/difficulty_levels.json"));
        for (const auto& [group, rows] : objectMember(data, "levels").items()) {
            m_levels[QString::fromStdString(group)] = readRows<DifficultyLevel>(rows, "a level list");
        }
        QStringList groups;
        for (const auto& [group, tiers] : objectMember(data, "events").items()) {
            // Unlike the championship step, this fills the members as it reads. Clearing first
            // drops tiers that the file no longer has, and an error further on leaves the groups
            // already read in place.
            auto& held = m_tierAthletes[QString::fromStdString(group)];
            held.clear();
            if (!tiers.is_object()) {
                throw HistoricalRowError("an event's tiers are not an object");
            }
            for (const auto& [tier, level] : tiers.items()) {
                held[QString::fromStdString(tier)]
                    = readRows<TierAthlete>(arrayMember(level, "athletes"), "\"athletes\"");
            }
            groups << QString::fromStdString(group);
        }
        dataLog(QStringLiteral("Loaded difficulty levels for ") + groups.join(QStringLiteral(", ")));
        co_return true;
    } catch (const std::exception& error) {
        dataLog(QStringLiteral("Failed to load difficulty levels: ") + whatOf(error), LogLevel::error);
    }
    co_return false;
}

QCoro::Task<QList<HistoricalAthleteEntry>> CompetitionData::loadShadowOpponents(QString group, QString tier)
{
    const QString file = shadowFileFor(group, tier);
    if (file.isEmpty()) {
        co_return {};
    }
    try {
        QList<HistoricalAthleteEntry> rows
            = readRows<HistoricalAthleteEntry>(arrayMember(readFile(file), "entries"), "\"entries\"");
        dataLog(QStringLiteral("Loaded %1 shadow opponents for %2 %3").arg(rows.size()).arg(group, tier));
        co_return rows;
    } catch (const std::exception& error) {
        dataLog(QStringLiteral("Failed to load shadow file ") + file + QStringLiteral(": ") + whatOf(error),
            LogLevel::error);
    }
    // A failed read gives the same empty list as an unknown pair or a pack without entries; only
    // the log shows the failure.
    co_return {};
}

QString latestDataMonth(const Json& championshipData)
{
    return academy::latestCompetitionMonth(championshipData);
}

} // namespace tarvex::historical

#include "moc_competition_data.cpp"
