/*
 * Draws a player's stored shadow finals as one scrolling page and opens a single race in a sheet
 * laid over it. The constructor and both filter setters start read(), a coroutine that shows a
 * spinner, fetches the statistics and the filtered races, then stores both in members and redraws.
 * rebuild() empties the body and fills it again from those members, so a change to the page is
 * made by changing a member and rebuilding. A click on a row passes its position in the race list
 * to openRace(), which decodes the stage list held as text inside the race.
 */
#include "modes/shadow/ui/shadow_finals_track_record_screen.h"

#include "shell/ui/readable_text.h"

#include "lane_display/ui/lane_page_frame.h"
#include "modes/records/shadow_finals_result.h"
#include "modes/shadow/shadow_finals_store.h"
#include "modes/shadow/ui/shadow_record_parts.h"
#include "platform/debug_log.h"
#include "shell/ui/navigator.h"
#include "training/record_values.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace tarvex::shadow
{

namespace
{

const QColor kTrackRecordBackground { 0x12, 0x12, 0x12 };
// Smallest lead that wins a stage in the detail sheet. Decimal scores summed as doubles can differ
// in their last bits: 0.1 + 0.2 and 0.3 lie about 5.6e-17 apart, far below this limit, so such a
// stage is drawn as level.
constexpr double kStageLevel = 1e-9;

// Adds just the plus; a negative figure brings its minus with its own text. The test runs on the
// unrounded margin and includes zero, so a tied race gets a plus as well.
QString signedMargin(double margin)
{
    return (margin >= 0 ? QStringLiteral("+") : QString()) + rounded(margin, 1);
}

// Highlights, rows and the sheet all take the opponent's text from here, so a race reads the same
// in each place.
QString opponentOf(const Json& race)
{
    return textOf(race, "opponentName") + QStringLiteral(" (") + textOf(race, "opponentNation")
        + QLatin1Char(')');
}

// The word becomes the end of a result chip's object name, so changing it changes the name the
// chip is found by.
QString filterName(ShadowFinalsResultFilter filter)
{
    return filter == ShadowFinalsResultFilter::wins  ? QStringLiteral("wins")
        : filter == ShadowFinalsResultFilter::losses ? QStringLiteral("losses")
                                                     : QStringLiteral("all");
}

// The stored stage list; an absent one is empty, an unreadable one is logged and empty.
QList<mode_records::ShadowFinalsStageResult> storedStages(const Json& race)
{
    // The list is kept as JSON text within the race's own JSON. A value that is not a string, such
    // as null, is replaced by "[]" and so ends as an empty list without a log entry.
    const Json stored = training::member(race, "stageResultsJson");
    const QString text = stored.is_string() ? training::textOf(stored) : QStringLiteral("[]");
    // Parsing with exceptions turned off yields a discarded value for broken text. This parse
    // serves to tell the cases apart; the stages themselves are decoded from the same text further
    // down.
    const Json list = Json::parse(text.toStdString(), nullptr, false);
    // Valid JSON of another kind, for example "{}", counts as no stages and is not logged. Broken
    // text passes this test on purpose of the condition's first half and reaches the logged
    // failure below.
    if (!list.is_discarded() && !list.is_array()) {
        return {};
    }
    const std::optional<QList<mode_records::ShadowFinalsStageResult>> stages
        = mode_records::shadowStageResultsFromJson(text);
    // Two failures end here: text that is no JSON, and an array with a stage that cannot be
    // decoded. The log tells them apart and quotes at most 80 characters of the text.
    if (!stages) {
        debugLog("SoloShadowFinals",
            QStringLiteral("stage decode failed: ")
                + (list.is_discarded() ? QStringLiteral("not JSON: ") : QStringLiteral("unreadable stage: "))
                + text.left(80));
        return {};
    }
    return *stages;
}

// The selected look is fixed when the chip is made, in both its checked state and its style, so a
// new filter shows once rebuild() has made new chips. The chip has no parent until the caller puts
// it in a layout.
QPushButton* recordChip(const QString& text, const QString& key, bool selected)
{
    auto* chip = new QPushButton(text);
    chip->setObjectName(key);
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setStyleSheet(selected ? QStringLiteral("background: %1; color: %2;")
                                       .arg(kHistoryAmber.name(), shell::readableTextOn(kHistoryAmber).name())
                                 : QStringLiteral("color: %1;").arg(kHistoryGrey.name()));
    return chip;
}

} // namespace

ShadowFinalsTrackRecordScreen::ShadowFinalsTrackRecordScreen(
    QString playerId, QString displayName, std::shared_ptr<storage::DatabaseHelper> database, QWidget* parent)
    : QWidget(parent)
    , m_playerId(std::move(playerId))
    , m_displayName(std::move(displayName))
    , m_database(std::move(database))
{
    setObjectName(QStringLiteral("ShadowFinalsTrackRecordScreen"));
    QVBoxLayout* column = lane_display::lanePageColumn(this, kTrackRecordBackground);
    column->addLayout(lane_display::lanePageTitleBar(this, QStringLiteral("Rizuro Vorize · Track Record"),
        QStringLiteral("solo_shadow_finals_track_record_title"),
        QStringLiteral("solo_shadow_finals_track_record_back"), [this] {
            // Outside a navigator there is no page to return to, and the button does nothing.
            if (shell::Navigator* navigator = shell::Navigator::of(this)) {
                navigator->pop();
            }
        }));
    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the viewport, so rows stretch across the page and
    // scrolling is needed for height alone.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    m_body = new QVBoxLayout(content);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    // Has to come last: the coroutine runs at once up to its first suspension and calls rebuild()
    // on the way, which needs m_body.
    read();
}

void ShadowFinalsTrackRecordScreen::setResultFilter(ShadowFinalsResultFilter filter)
{
    if (filter == m_result) {
        return;
    }
    m_result = filter;
    read();
}

// No value stands for every event. Two empty optionals compare equal, so choosing "Every event"
// while no event is set starts no read.
void ShadowFinalsTrackRecordScreen::setEventFilter(std::optional<QString> code)
{
    if (code == m_event) {
        return;
    }
    m_event = std::move(code);
    read();
}

// Fetches with the filters as they stand at the call and applies the answer if no later call has
// been made. With read 1 still waiting when a chip starts read 2, the counter stands at 2; read 1
// finds its ticket 1 outdated and drops its answer, whether it comes first or last.
QCoro::Task<> ShadowFinalsTrackRecordScreen::read()
{
    const int ticket = ++m_reads;
    m_loading = true;
    // Replaces the whole body with the spinner, so no chip or row can be clicked until the answer
    // is in.
    rebuild();
    // The page may be deleted while the coroutine is suspended. The guard reveals that, and the
    // local copies of the database pointer and the player id stay valid in the coroutine's frame,
    // which also keeps the database alive for the store.
    QPointer<ShadowFinalsTrackRecordScreen> self(this);
    const std::shared_ptr<storage::DatabaseHelper> database = m_database;
    const QString playerId = m_playerId;
    ShadowFinalsHistoryFilter filter;
    filter.eventCode = m_event;
    // At most one of the two flags is set; with the filter at "all" both stay false and the result
    // does not narrow the list.
    filter.winsOnly = m_result == ShadowFinalsResultFilter::wins;
    filter.lossesOnly = m_result == ShadowFinalsResultFilter::losses;
    Json stats = Json::object();
    QList<Json> races;
    std::optional<QString> failure;
    try {
        // A missing database is turned into an exception so that it ends in the same error display
        // as a failed query.
        if (!database) {
            throw std::runtime_error("no database");
        }
        ShadowFinalsStore store(*database);
        // The statistics are asked for without the filter. The card therefore keeps the full
        // record while the rows shrink, and the event chips, built from the same statistics, do
        // not disappear once one of them is chosen.
        stats = co_await store.getShadowFinalsStats(playerId);
        races = co_await store.getShadowFinalsHistory(playerId, filter);
    } catch (const std::exception& error) {
        debugLog(
            "SoloShadowFinals", QStringLiteral("history read failed: ") + QString::fromUtf8(error.what()));
        // The statistics may have arrived before the history failed. Both are emptied, so the page
        // never pairs fresh figures with missing races.
        stats = Json::object();
        races.clear();
        failure = QString::fromUtf8(error.what());
    }
    // The guard must be tested first, because m_reads belongs to the page that may be gone. An
    // outdated read leaves m_loading alone; the newer read clears it.
    if (!self || ticket != m_reads) {
        co_return;
    }
    // After a success this is empty, which also removes the error of an earlier read.
    m_error = std::move(failure);
    m_stats = std::move(stats);
    m_races = std::move(races);
    m_loading = false;
    rebuild();
}

QString ShadowFinalsTrackRecordScreen::stageLabel(int stageIndex)
{
    return mode_records::stageLabel(stageIndex);
}

// Draws one of two pages: the spinner alone while loading, or the record card and chips followed
// by an error, an empty note or the race rows. It reads the members and changes none of the data.
void ShadowFinalsTrackRecordScreen::rebuild()
{
    lane_display::dropLayoutContent(m_body);
    if (m_loading) {
        m_body->addWidget(historySign(shell::KitIcon::hourglass, kHistoryAmber, 40,
                              QStringLiteral("solo_shadow_finals_history_spinner")),
            1, Qt::AlignCenter);
        return;
    }

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("solo_shadow_finals_history_record"));
    auto* cardColumn = new QVBoxLayout(card);
    auto* heading = new QHBoxLayout;
    heading->addWidget(historySign(shell::KitIcon::trophy, kHistoryAmber, 22,
        QStringLiteral("solo_shadow_finals_history_heading_sign")));
    auto* name = historyLabel(m_displayName.isEmpty() ? QStringLiteral("Track record")
                                                      : m_displayName + QStringLiteral(" · track record"),
        QStringLiteral("solo_shadow_finals_history_heading"), QStringLiteral("font-weight: bold;"));
    // Together with the ignored size hint this lets a long name give up width, so it cannot push
    // the win rate out of the card or widen the page.
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    heading->addWidget(name, 1);
    // The stored rate is a fraction: 0.75 is shown as "75% won".
    heading->addWidget(
        historyLabel(rounded(numberOf(m_stats, "winRate") * 100.0, 0) + QStringLiteral("% won"),
            QStringLiteral("solo_shadow_finals_history_win_rate"), colour(kHistoryAmber, true)));
    cardColumn->addLayout(heading);
    auto* figures = new QHBoxLayout;
    const std::pair<QString, std::pair<const char*, QColor>> items[] = {
        { QStringLiteral("Finals"), { "total", QColor(Qt::white) } },
        { QStringLiteral("Wins"), { "wins", kHistoryGreen } },
        { QStringLiteral("Ties"), { "ties", kHistoryAmber } },
        { QStringLiteral("Losses"), { "losses", kHistoryRed } },
    };
    // The object name ends in the visible label and not in the statistics key, so the figure read
    // from "total" is named with "Finals".
    for (const auto& [label, value] : items) {
        auto* figure = new QVBoxLayout;
        figure->addWidget(
            historyLabel(QString::number(integerOf(m_stats, value.first)),
                QStringLiteral("solo_shadow_finals_history_figure_") + label, colour(value.second, true)),
            0, Qt::AlignHCenter);
        figure->addWidget(historyLabel(label), 0, Qt::AlignHCenter);
        figures->addLayout(figure, 1);
    }
    cardColumn->addLayout(figures);
    // The codes collected here are used again below for the event chips; without a tally for any
    // event the list stays empty and neither tags nor event chips appear.
    const Json perEvent = training::member(m_stats, "perEvent");
    QStringList codes;
    if (perEvent.is_object() && !perEvent.empty()) {
        auto* tags = new QHBoxLayout;
        // The store keeps each event at the place of its newest race.
        QList<std::string> keys;
        for (auto it = perEvent.begin(); it != perEvent.end(); ++it) {
            keys.append(it.key());
        }
        for (const std::string& key : keys) {
            const QString code = QString::fromStdString(key);
            codes.append(code);
            // Wins come before races: 3 wins in 5 races read "3/5" after the code.
            const Json& tally = perEvent.at(key);
            tags->addWidget(
                historyLabel(code + QStringLiteral("  ") + QString::number(integerOf(tally, "wins"))
                        + QLatin1Char('/') + QString::number(integerOf(tally, "total")),
                    QStringLiteral("solo_shadow_finals_history_tag_") + code));
        }
        tags->addStretch(1);
        cardColumn->addLayout(tags);
    }
    const std::pair<const char*, std::pair<QString, QColor>> highlights[]
        = { { "bestWin", { QStringLiteral("BEST WIN"), kHistoryGreen } },
              { "closestLoss", { QStringLiteral("CLOSEST LOSS"), kHistoryRed } } };
    for (const auto& [key, look] : highlights) {
        // A player without a win or without a loss has no such race, and its line is left out.
        const Json race = training::member(m_stats, key);
        if (!race.is_object()) {
            continue;
        }
        auto* line = new QHBoxLayout;
        line->addWidget(historyLabel(look.first, {}, colour(look.second, true)));
        line->addWidget(historyLabel(opponentOf(race)), 1);
        line->addWidget(historyLabel(signedMargin(numberOf(race, "margin")),
            QStringLiteral("solo_shadow_finals_history_") + QString::fromLatin1(key), colour(look.second)));
        cardColumn->addLayout(line);
    }
    m_body->addWidget(card);

    auto* results = new QHBoxLayout;
    const std::pair<QString, ShadowFinalsResultFilter> resultChips[]
        = { { QStringLiteral("All"), ShadowFinalsResultFilter::all },
              { QStringLiteral("Wins"), ShadowFinalsResultFilter::wins },
              { QStringLiteral("Losses"), ShadowFinalsResultFilter::losses } };
    for (const auto& [text, filter] : resultChips) {
        QPushButton* chip = recordChip(
            text, QStringLiteral("solo_shadow_finals_filter_") + filterName(filter), m_result == filter);
        // The rebuild that follows removes the very chip that was clicked, so it waits until the
        // click has been fully delivered. The timer is tied to the page and does not fire after
        // its deletion. The filter is copied into f because the loop's array is gone by the time
        // of a click.
        connect(chip, &QPushButton::clicked, this,
            [this, f = filter] { QTimer::singleShot(0, this, [this, f] { setResultFilter(f); }); });
        results->addWidget(chip);
    }
    results->addStretch(1);
    m_body->addLayout(results);
    // With a single event the choice would not narrow anything, so the chips need at least two.
    if (codes.size() >= 2) {
        auto* events = new QGridLayout;
        const int perLine = 4;
        QPushButton* every = recordChip(
            QStringLiteral("Every event"), QStringLiteral("solo_shadow_finals_event_all"), !m_event);
        connect(every, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { setEventFilter(std::nullopt); }); });
        events->addWidget(every, 0, 0);
        for (int i = 0; i < codes.size(); ++i) {
            const QString code = codes[i];
            QPushButton* chip
                = recordChip(code, QStringLiteral("solo_shadow_finals_event_") + code, m_event == code);
            connect(chip, &QPushButton::clicked, this,
                [this, code] { QTimer::singleShot(0, this, [this, code] { setEventFilter(code); }); });
            events->addWidget(chip, (i + 1) / perLine, (i + 1) % perLine);
        }
        m_body->addLayout(events);
    }
    if (m_error) {
        // A read that failed is said as such, never shown as a shooter without races.
        auto* failed = historyLabel(QStringLiteral("Could not load your track record"),
            QStringLiteral("solo_shadow_finals_history_error"), colour(kHistoryRed, true));
        failed->setAlignment(Qt::AlignCenter);
        m_body->addWidget(failed);
        auto* reason = historyLabel(*m_error, QStringLiteral("solo_shadow_finals_history_error_text"));
        reason->setAlignment(Qt::AlignCenter);
        m_body->addWidget(reason);
    } else if (m_races.isEmpty()) {
        auto* empty
            = historyLabel(QStringLiteral("No finals raced yet.\nBeat a gold medalist and it lands here."),
                QStringLiteral("solo_shadow_finals_history_empty"), colour(kHistoryGrey));
        empty->setAlignment(Qt::AlignCenter);
        m_body->addWidget(empty);
    }
    // A failed read has emptied the list, so no rows follow its error text.
    for (int i = 0; i < m_races.size(); ++i) {
        const Json& race = m_races[i];
        const QColor tint = colourOf(outcomeOf(race));
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("solo_shadow_finals_row_") + textOf(race, "id"));
        row->setFlat(true);
        row->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; }").arg(tint.name()));
        auto* line = new QHBoxLayout(row);
        const Outcome outcome = outcomeOf(race);
        line->addWidget(historySign(outcome == Outcome::tie ? shell::KitIcon::handshake
                : outcome == Outcome::win                   ? shell::KitIcon::trophy
                                                            : shell::KitIcon::flag,
            tint, 22, QStringLiteral("solo_shadow_finals_row_sign")));
        auto* middle = new QVBoxLayout;
        auto* who = historyLabel(opponentOf(race), QStringLiteral("solo_shadow_finals_row_name"),
            QStringLiteral("font-weight: bold;"));
        // The name yields its width to the totals on the right instead of forcing the row wider.
        who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(who);
        middle->addWidget(historyLabel(
            textOf(race, "competitionName") + QStringLiteral("  ·  ") + textOf(race, "eventCode"),
            QStringLiteral("solo_shadow_finals_row_where"), colour(kHistoryGrey)));
        line->addLayout(middle, 1);
        auto* right = new QVBoxLayout;
        right->addWidget(historyLabel(rounded(numberOf(race, "userTotal"), 1) + QStringLiteral(" - ")
                                 + rounded(numberOf(race, "opponentTotal"), 1),
                             QStringLiteral("solo_shadow_finals_row_totals"), colour(tint, true)),
            0, Qt::AlignRight);
        right->addWidget(historyLabel(signedMargin(numberOf(race, "margin")),
                             QStringLiteral("solo_shadow_finals_row_margin"), colour(kHistoryGrey)),
            0, Qt::AlignRight);
        line->addLayout(right);
        // A push button takes its size from its own text and icon, not from a layout placed inside
        // it. Without this minimum the row would be too low for its two lines of text.
        row->setMinimumHeight(line->sizeHint().height() + 8);
        // The position stays valid because rows and races are replaced together: new races are
        // followed at once by a rebuild.
        connect(row, &QPushButton::clicked, this, [this, i] { openRace(i); });
        m_body->addWidget(row);
    }
    m_body->addStretch(1);
}

void ShadowFinalsTrackRecordScreen::openRace(int index)
{
    // The method is public, so the position is checked; one outside the list leaves the page as it
    // is.
    if (index < 0 || index >= m_races.size()) {
        return;
    }
    delete m_sheet;
    const Json race = m_races[index];
    auto* sheet = new QFrame(this);
    m_sheet = sheet;
    sheet->setObjectName(QStringLiteral("solo_shadow_finals_detail"));
    sheet->setAutoFillBackground(true);
    // The selector names the sheet itself, which keeps the background and the rounded corners off
    // the labels and buttons inside it.
    sheet->setStyleSheet(QStringLiteral("QFrame#solo_shadow_finals_detail { background: %1; "
                                        "border-top-left-radius: 16px; border-top-right-radius: 16px; }")
                             .arg(kTrackRecordBackground.name()));
    auto* column = new QVBoxLayout(sheet);
    auto* close = new QPushButton(QStringLiteral("—"));
    close->setObjectName(QStringLiteral("solo_shadow_finals_detail_close"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, sheet, &QWidget::deleteLater);
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addWidget(historyLabel(opponentOf(race), QStringLiteral("solo_shadow_finals_detail_name"),
        QStringLiteral("font-weight: bold;")));
    column->addWidget(historyLabel(textOf(race, "competitionName") + QStringLiteral("  ·  ")
            + textOf(race, "competitionCity") + QStringLiteral("  ·  ") + textOf(race, "competitionDate"),
        QStringLiteral("solo_shadow_finals_detail_where"), colour(kHistoryGrey)));
    // Stages are decoded when a sheet opens and not while the rows are drawn, so an unreadable
    // list costs the breakdown but not the race's row.
    const QList<mode_records::ShadowFinalsStageResult> stages = storedStages(race);
    if (stages.isEmpty()) {
        column->addWidget(historyLabel(QStringLiteral("No stage breakdown recorded."),
            QStringLiteral("solo_shadow_finals_detail_no_stages"), colour(kHistoryGrey)));
    } else {
        auto* table = new QWidget;
        table->setObjectName(QStringLiteral("solo_shadow_finals_detail_stages"));
        auto* grid = new QGridLayout(table);
        grid->setColumnMinimumWidth(0, 110);
        int row = 0;
        for (const mode_records::ShadowFinalsStageResult& stage : stages) {
            // At most one of the two is true. A stage of 20.4 to 20.1 gives a green left score and
            // a grey right one; a level stage leaves both grey.
            const bool userWon = stage.userScore - stage.opponentScore >= kStageLevel;
            const bool opponentWon = stage.opponentScore - stage.userScore >= kStageLevel;
            grid->addWidget(
                historyLabel(stageLabel(stage.stageIndex), QStringLiteral("solo_shadow_finals_stage_label")),
                row, 0);
            grid->addWidget(
                historyLabel(rounded(stage.userScore, 1), QStringLiteral("solo_shadow_finals_stage_user"),
                    userWon ? colour(kHistoryGreen, true) : colour(kHistoryGrey)),
                row, 1);
            grid->addWidget(historyLabel(rounded(stage.opponentScore, 1),
                                QStringLiteral("solo_shadow_finals_stage_opponent"),
                                opponentWon ? colour(kHistoryRed, true) : colour(kHistoryGrey)),
                row, 2);
            ++row;
        }
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(table);
        column->addWidget(scroll, 1);
    }
    // The sheet lies outside the page's layout and is placed by hand at the bottom edge. On a page
    // 800 high, content of 300 gives a height of 340 starting at 460. Taller content is cut to the
    // page's height, and the stage table scrolls.
    const int wanted = std::min(height(), column->sizeHint().height() + 40);
    sheet->setGeometry(0, height() - wanted, width(), wanted);
    // A child added to a page already on screen stays hidden until shown; raising it puts it over
    // the scroll area.
    sheet->show();
    sheet->raise();
}

} // namespace tarvex::shadow

#include "moc_shadow_finals_track_record_screen.cpp"
