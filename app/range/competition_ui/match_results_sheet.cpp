/*
 * Builds and redraws the sheet with the ranked results of one match. The constructor lays out the
 * fixed parts, from the badge and relay status down to the headings, then draws the waiting state
 * and starts load(). When the rows arrive, load() stores them and calls rebuild(), which is also
 * what a change of category does. rebuild() derives the count line, chips and rows from m_results,
 * m_filter and m_loading, so these have to be set before it is called. The relay counts and the
 * final flag stay as given at construction.
 */
#include "range/competition_ui/match_results_sheet.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/match_views.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// The sheet is drawn in the light theme: a colour of its words is taken as far toward black as it
// takes to read there (the gold, the green and the red read at 1.4 to 3.5 : 1 as they are).
QColor onSheet(const QColor& colour)
{
    return shell::readableInkOn(colour, shell::appLightScheme().surface);
}

// Any place other than 1 or 2 comes out as bronze, including the 0 that resultRanks() gives a
// "dnf" row. rebuild() therefore asks only after it has checked that the place is 1 to 3.
QColor podiumColour(int place)
{
    return place == 1 ? QColor(0xFF, 0xD7, 0x00)
        : place == 2  ? QColor(0xC0, 0xC0, 0xC0)
                      : QColor(0xCD, 0x7F, 0x32);
}

} // namespace

MatchResultsSheet::MatchResultsSheet(competition::CompEvent event, competition::Competition competition,
    std::shared_ptr<competition::CompetitionRepository> repository, int totalRelays, int completedRelays, bool isFinal,
    QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_competition(std::move(competition))
    , m_repository(std::move(repository))
    , m_totalRelays(totalRelays)
    , m_completedRelays(completedRelays)
    , m_isFinal(isFinal)
{
    setObjectName(QStringLiteral("matchResultsSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        makeLabel(QStringLiteral("dragHandle"), QStringLiteral("\u2501"), this), 0, Qt::AlignCenter);
    auto* badge = new QHBoxLayout;
    badge->addWidget(makeLabel(
        QStringLiteral("matchBadge"), m_event.matchNumber.value_or(QStringLiteral("--")), this, 14, true));
    auto* title = makeLabel(QStringLiteral("matchTitle"), competition::compEventTitle(m_event), this, 13, true);
    title->setWordWrap(true);
    badge->addWidget(title, 1);
    layout->addLayout(badge);
    // The green of a final match is used again for its check sign and FINAL badge; otherwise the
    // line is grey and the clock sign takes its own blue.
    const QColor statusColour = onSheet(m_isFinal ? QColor(0x4C, 0xAF, 0x50) : QColor(Qt::gray));
    auto* status = new QHBoxLayout;
    // The kit's painted check or clock: the range machine's fonts draw those characters in colour or
    // as empty boxes.
    status->addWidget(makeSignLabel(QStringLiteral("statusIcon"),
        m_isFinal ? shell::KitIcon::check : shell::KitIcon::history, this, 16,
        m_isFinal ? statusColour : onSheet(QColor(0x21, 0x96, 0xF3))));
    status->addWidget(makeLabel(QStringLiteral("statusLine"),
        m_totalRelays < 1
            ? QStringLiteral("No relays configured")
            : QStringLiteral("%1 of %2 relays completed").arg(m_completedRelays).arg(m_totalRelays),
        this, 0, false, statusColour));
    if (m_isFinal) {
        status->addWidget(
            makeLabel(QStringLiteral("finalBadge"), QStringLiteral("FINAL"), this, 9, true, statusColour));
    }
    status->addStretch(1);
    layout->addLayout(status);
    // Empty for now, as rebuild() writes the text once it knows how many rows are shown.
    m_countLine = makeLabel(QStringLiteral("countLine"), QString(), this);
    layout->addWidget(m_countLine);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    // The layout installs itself on m_chips. rebuild() fetches it back through m_chips->layout(),
    // which would be null without this line.
    new QHBoxLayout(m_chips);
    layout->addWidget(m_chips);
    auto* headings = new QHBoxLayout;
    for (const char* heading : { "Rank", "BIB", "Name / Club", "Score", "X", "Rly" }) {
        // The name column takes the spare width here, and the names in each result row get the
        // same stretch of 1, so both give way at the same place.
        headings->addWidget(
            makeLabel(QStringLiteral("heading"), QString::fromLatin1(heading), this, 10, true),
            QLatin1String(heading) == QLatin1String("Name / Club") ? 1 : 0);
    }
    layout->addLayout(headings);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_rowsHost);
    scroll->setWidget(m_rowsHost);
    layout->addWidget(scroll, 1);
    // The count line, chips and row layout must exist by now, since rebuild() uses them unchecked.
    // With m_loading still true this first call draws the busy bar, and load() replaces it later.
    rebuild();
    load();
}

QCoro::Task<> MatchResultsSheet::load()
{
    // The sheet can be closed while the repository is still answering. The guard is tested after
    // the wait, before any member is written.
    QPointer<MatchResultsSheet> self(this);
    const QString eventId = m_event.id;
    // A shared copy held by the coroutine, so the repository lives through the wait even if the
    // sheet and its own pointer are gone.
    const auto repository = m_repository;
    const QList<Json> rows = co_await repository->getMatchResults(eventId);
    if (!self) {
        co_return;
    }
    m_results = rows;
    m_loading = false;
    rebuild();
}

QString MatchResultsSheet::categoryOf(const Json& row) const
{
    // A row without a "dob" has the empty category. resultCategories() leaves that out, so such a
    // row has no chip of its own and is seen under "All".
    return competition::rowHas(row, "dob") ? competition::ageCategoryOptions(m_competition, row["dob"]) : QString();
}

QStringList MatchResultsSheet::resultCategories() const
{
    QStringList categories;
    for (const Json& row : m_results) {
        const QString category = categoryOf(row);
        if (!category.isEmpty() && !categories.contains(category)) {
            categories << category;
        }
    }
    // Sorted as text, so the chips keep the same order however the shooters are placed.
    std::sort(categories.begin(), categories.end());
    return categories;
}

QList<Json> MatchResultsSheet::shownRows() const
{
    // "All" is a marker compared literally, not a category. The same word is the start value of
    // m_filter and the first chip, so the three must stay equal.
    if (m_filter == QLatin1String("All")) {
        return m_results;
    }
    QList<Json> shown;
    for (const Json& row : m_results) {
        // Matching rows keep their order from m_results, and the ranks depend on it, because
        // resultRanks() simply counts down the list.
        if (categoryOf(row) == m_filter) {
            shown << row;
        }
    }
    return shown;
}

void MatchResultsSheet::setCategoryFilter(const QString& filter)
{
    m_filter = filter;
    rebuild();
}

void MatchResultsSheet::rebuild()
{
    const QList<Json> shown = shownRows();
    const int n = int(shown.size());
    QString count = QStringLiteral("%1 shooter%2").arg(n).arg(n == 1 ? "" : "s");
    if (m_filter != QLatin1String("All")) {
        count += QStringLiteral(" (%1)").arg(m_filter);
    }
    m_countLine->setText(count);
    auto* chipLayout = m_chips->layout();
    // rebuild() runs again on each load and filter change, so the old chips have to go or a second
    // set would be added. This can happen inside the clicked signal of one of these very chips, so
    // the sender has to outlive the call.
    retireItems(chipLayout);
    const QStringList categories = resultCategories();
    // One category alone leaves nothing to choose between, so chips appear from two on.
    m_chips->setVisible(categories.size() >= 2);
    if (categories.size() >= 2) {
        for (const QString& category : QStringList { QStringLiteral("All") } + categories) {
            auto* chip = makeButton(QStringLiteral("chip_") + category, category, m_chips);
            chip->setCheckable(true);
            chip->setChecked(category == m_filter);
            // The category is captured by value, as the loop variable is gone by the time of a
            // click.
            connect(chip, &QPushButton::clicked, this, [this, category] { setCategoryFilter(category); });
            chipLayout->addWidget(chip);
        }
    }
    retireItems(m_rows);
    if (m_loading) {
        auto* spinner = new QProgressBar(m_rowsHost);
        // A range of 0 to 0 turns the bar into a moving busy indicator without a percentage.
        spinner->setRange(0, 0);
        m_rows->addWidget(spinner);
        return;
    }
    if (shown.isEmpty()) {
        m_rows->addWidget(
            makeLabel(QStringLiteral("noResults"), QStringLiteral("No results yet."), m_rowsHost), 0,
            Qt::AlignCenter);
        m_rows->addWidget(
            makeLabel(QStringLiteral("noResultsNote"),
                QStringLiteral("Shooters will appear here once relays are completed."), m_rowsHost),
            0, Qt::AlignCenter);
        m_rows->addStretch(1);
        return;
    }
    // Ranks are counted over the shown rows, not the whole match. If a filter keeps only the
    // shooters placed 2nd and 3rd overall, they are shown as 1 and 2, and the podium colours
    // follow those numbers.
    const QList<int> ranks = resultRanks(shown);
    const bool decimal = competition::usesDecimalOnly(m_competition, m_event);
    for (int i = 0; i < shown.size(); ++i) {
        const Json& row = shown.at(i);
        const int place = ranks.at(i);
        const bool dnf = competition::rowText(row, "status") == QLatin1String("dnf");
        // Podium marks wait for the final result. The lower bound keeps out "dnf" rows, whose
        // place is 0.
        const bool podium = m_isFinal && place >= 1 && place <= 3;
        auto* line = new QWidget(m_rowsHost);
        line->setObjectName(QStringLiteral("resultRow"));
        if (podium) {
            QColor tint = podiumColour(place);
            tint.setAlphaF(0.05f);
            // HexArgb writes the faint alpha into the colour, which the plain name would drop. The
            // selector names the row itself, so the tint is not applied again to the labels inside
            // it.
            line->setStyleSheet(QStringLiteral("QWidget#resultRow { background-color: %1; }")
                                    .arg(tint.name(QColor::HexArgb)));
        }
        auto* layout = new QHBoxLayout(line);
        const QColor rankInk = podium ? onSheet(podiumColour(place)) : QColor();
        if (podium) {
            layout->addWidget(
                makeSignLabel(QStringLiteral("rankSign"), shell::KitIcon::trophy, line, 16, rankInk));
        }
        // The first three places are bold even before the match is final; only the colour and the
        // trophy depend on podium. A "dnf" row needs its own test because its place 0 is also
        // below 3.
        layout->addWidget(makeLabel(QStringLiteral("rankCell"), dnf ? QString() : QString::number(place),
            line, 0, !dnf && place <= 3, rankInk));
        QString bib = QStringLiteral("--");
        // The row's own "bibNumber" wins over "playerBib", and "--" is left when neither is there.
        // The cast writes the number without decimals.
        if (competition::rowHas(row, "bibNumber")) {
            bib = QString::number(qint64(competition::rowNumber(row, "bibNumber")));
        } else if (competition::rowHas(row, "playerBib")) {
            bib = QString::number(qint64(competition::rowNumber(row, "playerBib")));
        }
        layout->addWidget(makeLabel(QStringLiteral("bibCell"), bib, line));
        auto* names = new QVBoxLayout;
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(makeLabel(QStringLiteral("nameCell"),
            competition::rowHas(row, "name") ? competition::rowText(row, "name") : QStringLiteral("Unknown"),
            line, 0, false, dnf ? onSheet(QColor(Qt::gray)) : QColor()));
        if (dnf) {
            nameRow->addWidget(makeLabel(QStringLiteral("dnfBadge"), QStringLiteral("DNF"), line, 9, true,
                onSheet(QColor(0xF4, 0x43, 0x36))));
        }
        nameRow->addStretch(1);
        names->addLayout(nameRow);
        QStringList club;
        for (const char* key : { "club", "district" }) {
            if (!competition::rowText(row, key).isEmpty()) {
                club << competition::rowText(row, key);
            }
        }
        // The state only fills a gap. Club and district together give "club / district" without
        // it, while a club alone gives "club / state".
        if (club.size() < 2 && !competition::rowText(row, "state").isEmpty()) {
            club << competition::rowText(row, "state");
        }
        if (!club.isEmpty()) {
            names->addWidget(
                makeLabel(QStringLiteral("clubCell"), club.join(QStringLiteral(" / ")), line, 10));
        }
        layout->addLayout(names, 1);
        QString score = QStringLiteral("--");
        if (!dnf) {
            // The same two forms as scoreText(): the decimal total alone, or the integer total
            // with the decimal one in brackets.
            score = decimal ? QString::number(competition::rowNumber(row, "totalDecimalScore"), 'f', 1)
                            : QStringLiteral("%1 (%2)")
                                  .arg(qint64(competition::rowNumber(row, "totalScore")))
                                  .arg(QString::number(competition::rowNumber(row, "totalDecimalScore"), 'f', 1));
        }
        layout->addWidget(makeLabel(QStringLiteral("scoreCell"), score, line), 0, Qt::AlignRight);
        layout->addWidget(
            makeLabel(QStringLiteral("xCell"),
                dnf ? QString() : QStringLiteral("%1x").arg(qint64(competition::rowNumber(row, "innerTens"))), line),
            0, Qt::AlignRight);
        // A number below 1 is no relay, so the cell stays blank instead of showing 0.
        const qint64 relay = qint64(competition::rowNumber(row, "relayNumber"));
        layout->addWidget(
            makeLabel(QStringLiteral("relayCell"), relay >= 1 ? QString::number(relay) : QString(), line), 0,
            Qt::AlignRight);
        m_rows->addWidget(line);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_rows->addStretch(1);
}

} // namespace tarvex::range::contest

#include "moc_match_results_sheet.cpp"
