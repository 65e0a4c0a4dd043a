/*
 * Shows one player's past races: a card with the overall record, filter chips, a card per race and
 * a bottom sheet with the details of a chosen race. Loading fills the statistics and the full list
 * once; filtering derives the visible list from the full one without asking the database again.
 * Each of these changes ends in a complete rebuild of the page body from the members, so no widget
 * is updated in place. The race cards know their race by its index in the visible list, so that
 * list must not change without a rebuild.
 */
#include "modes/shadow/ui/shadow_finals_history_screen.h"

#include "modes/historical/chooser_loads.h"
#include "shell/ui/readable_text.h"

#include "lane_display/ui/lane_page_frame.h"
#include "modes/records/shadow_finals_result.h"
#include "modes/shadow/shadow_finals_store.h"
#include "modes/shadow/ui/shadow_record_parts.h"
#include "platform/app_logger.h"
#include "players/shadow_finals_tally.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/share_sheet.h"
#include "training/record_values.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <set>

namespace tarvex::shadow
{

namespace
{

// The separators are added in any case, also around a part that is empty.
QString competitionLine(const Json& race)
{
    return historical::englishCompetitionTitle(textOf(race, "competitionName")) + QStringLiteral("  ·  ")
        + textOf(race, "competitionCity") + QStringLiteral("  ·  ") + textOf(race, "competitionDate");
}

// The medals of the last two stages.
const QColor kSheetBronze(0xCD, 0x7F, 0x32);
const QColor kSheetGold(0xFF, 0xD5, 0x4F);

} // namespace

ShadowFinalsHistoryScreen::ShadowFinalsHistoryScreen(
    QString playerId, std::shared_ptr<storage::DatabaseHelper> database, QWidget* parent)
    : QWidget(parent)
    , m_playerId(std::move(playerId))
    , m_database(std::move(database))
{
    setObjectName(QStringLiteral("ShadowFinalsHistoryScreen"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("shadowHistoryBack"));
    back->setText(QStringLiteral("←"));
    // The navigator is looked up on the click and not here, since the page may not be placed under
    // one yet while it is being built. Without a navigator the button does nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* navigator = shell::Navigator::of(this)) {
            navigator->pop();
        }
    });
    bar->addWidget(back);
    bar->addWidget(
        historyLabel(QStringLiteral("Rizuro Vorize History"), QStringLiteral("shadowHistoryTitle")), 1);
    column->addLayout(bar);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    // rebuild fills this layout, so it has to exist before the first call below.
    m_body = new QVBoxLayout(content);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    // Draws the page once before any data is there. load is not awaited: the coroutine starts at
    // once and runs on after the returned task is dropped, which is why it watches for the page's
    // end itself.
    rebuild();
    load();
}

// Gathers everything in local variables and hands it to the members in one go at the end, so the
// page never shows statistics without their races. The page can be closed during either wait, so
// self is checked after each before a member is touched.
QCoro::Task<> ShadowFinalsHistoryScreen::load()
{
    QPointer<ShadowFinalsHistoryScreen> self(this);
    Json stats = Json::object();
    QList<Json> races;
    std::optional<QString> error;
    try {
        if (!m_database) {
            // Sends a missing database down the same path as a failed query, so the page shows one
            // kind of error.
            throw std::runtime_error("no database");
        }
        // The store lives in the coroutine's frame and so lasts across both waits.
        ShadowFinalsStore store(*m_database);
        stats = co_await store.getShadowFinalsStats(m_playerId);
        // The next query reads m_playerId, a member, so the page has to be still there.
        if (!self) {
            co_return;
        }
        races = co_await store.getShadowFinalsHistory(m_playerId);
    } catch (const std::exception& e) {
        // Keeps the text, because the exception ends with this block. No member is touched here: a
        // wait may have failed after the page was closed, and the check for that follows below.
        error = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (error) {
        AppLogger::log(QStringLiteral("Could not load the Rizuro Vorize track record: ") + *error,
            QStringLiteral("ShadowFinals"), LogLevel::error);
    }
    // After a failure the statistics may be filled while the races are empty. That does not show,
    // because rebuild looks at the error before either of them.
    m_loading = false;
    m_error = error;
    m_stats = stats;
    m_all = races;
    applyFilters();
}

void ShadowFinalsHistoryScreen::setResultFilter(ResultFilter filter)
{
    // Can be called while loading too: the choice is kept, and applyFilters at the end of load
    // uses it.
    m_result = filter;
    applyFilters();
}

void ShadowFinalsHistoryScreen::setEventFilter(std::optional<QString> code)
{
    // No value means all events. The event and the result filter both have to match, so "wins"
    // with an event shows the wins of that event.
    m_event = std::move(code);
    applyFilters();
}

// Keeps the order of the full list. A tie passes neither the wins nor the losses filter, so it
// appears only under "All".
void ShadowFinalsHistoryScreen::applyFilters()
{
    m_visible.clear();
    for (const Json& race : m_all) {
        const Outcome outcome = outcomeOf(race);
        if ((m_result == ResultFilter::wins && outcome != Outcome::win)
            || (m_result == ResultFilter::losses && outcome != Outcome::loss)
            || (m_event && textOf(race, "eventCode") != *m_event)) {
            continue;
        }
        m_visible.append(race);
    }
    rebuild();
}

QString ShadowFinalsHistoryScreen::sheetStageLabel(int stageIndex)
{
    // The first two stages take the shared label. From index 2 on the label is a short number
    // counted from 1, so index 2 reads "S3" and index 8 reads "S9".
    if (stageIndex <= 1) {
        return mode_records::stageLabel(stageIndex);
    }
    return QStringLiteral("S") + QString::number(stageIndex + 1);
}

// Builds the page body anew for the present state. Loading, error and an empty history each draw
// their own content and return, in this order; what follows can rely on at least one loaded race.
void ShadowFinalsHistoryScreen::rebuild()
{
    // Clears the last state's widgets, the chips and race cards among them. Code that runs inside
    // a click on one of them must therefore not get here directly.
    lane_display::dropLayoutContent(m_body);
    if (m_loading) {
        m_body->addWidget(historyLabel(QStringLiteral("Loading…"), QStringLiteral("shadowHistorySpinner"),
                              colour(kHistoryAmber)),
            0, Qt::AlignCenter);
        return;
    }
    if (m_error) {
        m_body->addWidget(historyLabel(QStringLiteral("Could not load your track record"),
                              QStringLiteral("shadowHistoryError"), colour(kHistoryRed, true)),
            0, Qt::AlignCenter);
        m_body->addWidget(
            historyLabel(*m_error, QStringLiteral("shadowHistoryErrorText")), 0, Qt::AlignCenter);
        m_body->addStretch(1);
        return;
    }
    // Looks at all races and not at the visible ones. A filter without a match has to keep its
    // chips on the page, or the user could not change it back.
    if (m_all.isEmpty()) {
        m_body->addWidget(
            historySign(shell::KitIcon::trophy, kHistoryAmber, 48, QStringLiteral("shadowHistoryEmptySign")),
            0, Qt::AlignCenter);
        m_body->addWidget(historyLabel(QStringLiteral("No Rizuro Vorize matches yet"),
                              QStringLiteral("shadowHistoryEmpty"), QStringLiteral("font-weight: bold;")),
            0, Qt::AlignCenter);
        auto* hint = historyLabel(QStringLiteral(
            "Race a gold medalist from the Rizuro Vorize screen to start building your track record."));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        m_body->addWidget(hint);
        m_body->addStretch(1);
        return;
    }

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("shadowHistoryRecord"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->addWidget(signedLine(
        historySign(shell::KitIcon::trophy, kHistoryAmber, 20, QStringLiteral("shadowHistoryRecordSign")),
        historyLabel(QStringLiteral("Track Record"), {}, QStringLiteral("font-weight: bold;"))));
    auto* figures = new QHBoxLayout;
    const int total = integerOf(m_stats, "total");
    // The stored rate is a fraction: 0.4 is shown as "40%". Without races a dash stands in its
    // place, since 0% would read as losing them all.
    const QString winRate = total == 0
        ? QStringLiteral("—")
        : rounded(numberOf(m_stats, "winRate") * 100.0, 0) + QStringLiteral("%");
    // The name is both the caption and the end of the object name, as in shadowHistoryFigure_Wins,
    // so a changed caption also changes the name the label is found by.
    const std::pair<QString, std::pair<QString, QColor>> items[] = {
        { QStringLiteral("Total"), { QString::number(total), QColor(Qt::white) } },
        { QStringLiteral("Wins"), { QString::number(integerOf(m_stats, "wins")), kHistoryGreen } },
        { QStringLiteral("Ties"), { QString::number(integerOf(m_stats, "ties")), kHistoryAmber } },
        { QStringLiteral("Losses"), { QString::number(integerOf(m_stats, "losses")), kHistoryRed } },
        { QStringLiteral("Win %"), { winRate, kHistoryAmber } },
    };
    for (const auto& [name, value] : items) {
        auto* figure = new QVBoxLayout;
        figure->addWidget(historyLabel(value.first, QStringLiteral("shadowHistoryFigure_") + name,
                              colour(value.second, true)),
            0, Qt::AlignHCenter);
        figure->addWidget(historyLabel(name), 0, Qt::AlignHCenter);
        figures->addLayout(figure, 1);
    }
    cardColumn->addLayout(figures);
    // The store writes null when the player has no win yet; the line is then left out. The figures
    // of this card cover all races, whatever filter is set.
    if (const Json best = training::member(m_stats, "bestWin"); best.is_object()) {
        cardColumn->addWidget(signedLine(
            historySign(shell::KitIcon::medal, kHistoryGreen, 18, QStringLiteral("shadowHistoryBestWinSign")),
            historyLabel(QStringLiteral("Best win: vs ") + textOf(best, "opponentName")
                    + QStringLiteral(" by ") + rounded(std::abs(numberOf(best, "margin")), 1),
                QStringLiteral("shadowHistoryBestWin"), colour(kHistoryGreen))));
    }
    // A loss has a negative margin. The sign is dropped because the words already say who lost:
    // -0.3 reads "by 0.3".
    if (const Json closest = training::member(m_stats, "closestLoss"); closest.is_object()) {
        cardColumn->addWidget(signedLine(historySign(shell::KitIcon::lightning, kHistoryRed, 18,
                                             QStringLiteral("shadowHistoryClosestLossSign")),
            historyLabel(QStringLiteral("Closest loss: vs ") + textOf(closest, "opponentName")
                    + QStringLiteral(" by ") + rounded(std::abs(numberOf(closest, "margin")), 1),
                QStringLiteral("shadowHistoryClosestLoss"), colour(kHistoryRed))));
    }
    m_body->addWidget(card);

    // Makes one filter button from the present filter state. A click flips the checked state, but
    // the rebuild that follows replaces the button, so a second click on the selected chip leaves
    // it selected.
    auto chip = [this](const QString& text, const QString& key, bool selected, std::function<void()> action) {
        auto* button = new QPushButton(text);
        button->setObjectName(key);
        button->setCheckable(true);
        button->setChecked(selected);
        button->setStyleSheet(selected
                ? QStringLiteral("background: %1; color: %2;")
                      .arg(kHistoryAmber.name(), shell::readableTextOn(kHistoryAmber).name())
                : QStringLiteral("color: #BDBDBD;"));
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        return button;
    };
    auto* results = new QHBoxLayout;
    const std::pair<QString, ResultFilter> resultChips[] = { { QStringLiteral("All"), ResultFilter::all },
        { QStringLiteral("Wins"), ResultFilter::wins }, { QStringLiteral("Losses"), ResultFilter::losses } };
    for (const auto& [text, filter] : resultChips) {
        // Changing the filter rebuilds the page and drops the clicked button while its click is
        // still being handled. The zero timer puts the change off until the handler has returned,
        // and with this as its context it does not fire once the page is gone. The copy f is there
        // because C++17 does not let a lambda capture a structured binding by name.
        results->addWidget(chip(text, QStringLiteral("shadowHistoryResult_") + text, m_result == filter,
            [this, f = filter] { QTimer::singleShot(0, this, [this, f] { setResultFilter(f); }); }));
    }
    results->addStretch(1);
    m_body->addLayout(results);
    // A set gives each code once and in sorted order. It is filled from all races, so the other
    // events stay on offer after one has been chosen.
    std::set<QString> codes;
    for (const Json& race : m_all) {
        codes.insert(textOf(race, "eventCode"));
    }
    // With a single event the choice would change nothing, so the row is left out.
    if (codes.size() >= 2) {
        auto* events = new QHBoxLayout;
        events->addWidget(chip(QStringLiteral("All Events"), QStringLiteral("shadowHistoryEvent_all"),
            !m_event, [this] { QTimer::singleShot(0, this, [this] { setEventFilter(std::nullopt); }); }));
        for (const QString& code : codes) {
            // Comparing the optional with a code is false while no event is chosen, so "All
            // Events" is then the one selected chip.
            events->addWidget(chip(code, QStringLiteral("shadowHistoryEvent_") + code, m_event == code,
                [this, code] { QTimer::singleShot(0, this, [this, code] { setEventFilter(code); }); }));
        }
        events->addStretch(1);
        m_body->addLayout(events);
    }
    // There is no return here: the loop below has nothing to do and the closing stretch is still
    // added.
    if (m_visible.isEmpty()) {
        m_body->addWidget(historyLabel(
            QStringLiteral("No matches for this filter"), QStringLiteral("shadowHistoryNoMatch")));
    }
    for (int i = 0; i < m_visible.size(); ++i) {
        const Json& race = m_visible[i];
        const Outcome outcome = outcomeOf(race);
        const QColor tint = colourOf(outcome);
        auto* raceCard = new QPushButton;
        raceCard->setObjectName(QStringLiteral("shadowHistoryRace_%1").arg(i));
        raceCard->setFlat(true);
        // The card is a button with a layout inside, so the whole area takes the click.
        auto* lines = new QVBoxLayout(raceCard);
        const QString word = outcome == Outcome::win ? QStringLiteral("WIN")
            : outcome == Outcome::tie                ? QStringLiteral("TIE")
                                                     : QStringLiteral("LOSS");
        // The outcome badge on a faint fill of its colour, the name cut to the room it has, the nation.
        auto* head = new QHBoxLayout;
        // The fill is the outcome's colour at 40 of 255 opacity. It needs the name form with
        // alpha, because the plain one would drop the opacity and hide the text in its own colour.
        QColor faint = tint;
        faint.setAlpha(40);
        head->addWidget(historyLabel(word, QStringLiteral("shadowHistoryRaceBadge"),
            QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 1px 6px; font-weight: bold;")
                .arg(tint.name(), faint.name(QColor::HexArgb))));
        auto* name = new shell::ElidedLinesLabel(textOf(race, "opponentName"), 1);
        name->setObjectName(QStringLiteral("shadowHistoryRaceName"));
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        head->addWidget(name, 1);
        head->addWidget(historyLabel(textOf(race, "opponentNation"), QStringLiteral("shadowHistoryRaceNation")));
        lines->addLayout(head);
        // The two totals in the colours of who won, the margin at the right end in the outcome's.
        const double margin = numberOf(race, "margin");
        auto* score = new QHBoxLayout;
        // On a tie neither condition holds and both totals stay grey.
        score->addWidget(historyLabel(rounded(numberOf(race, "userTotal"), 1),
            QStringLiteral("shadowHistoryRaceUser"),
            colour(outcome == Outcome::win ? kHistoryGreen : kHistoryGrey)));
        score->addWidget(historyLabel(QStringLiteral("  vs  "), {}, colour(kHistoryGrey)));
        score->addWidget(historyLabel(rounded(numberOf(race, "opponentTotal"), 1),
            QStringLiteral("shadowHistoryRaceOpponent"),
            colour(outcome == Outcome::loss ? kHistoryRed : kHistoryGrey)));
        score->addStretch(1);
        // The plus is added by hand, the minus comes with the number: 1.5 reads "+1.5" and -0.3
        // reads "-0.3". Zero takes the plus as well.
        score->addWidget(historyLabel((margin >= 0 ? QStringLiteral("+") : QString()) + rounded(margin, 1),
            QStringLiteral("shadowHistoryRaceMargin"), colour(tint, true)));
        lines->addLayout(score);
        auto* where = new shell::ElidedLinesLabel(competitionLine(race), 2);
        where->setObjectName(QStringLiteral("shadowHistoryRaceWhere"));
        where->setStyleSheet(colour(kHistoryGrey));
        lines->addWidget(where);
        raceCard->setProperty(shell::kRowBaseHeight, 0);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it, so without this the card would be too low for its lines. It has to come after the
        // last line is added, or the hint would miss some.
        raceCard->setMinimumHeight(lines->sizeHint().height() + 8);
        // The index is good for as long as this card exists, because a new visible list always
        // brings new cards. No timer is needed as for the chips, since opening a race does not
        // rebuild the page.
        connect(raceCard, &QPushButton::clicked, this, [this, i] { openRace(i); });
        m_body->addWidget(raceCard);
    }
    m_body->addStretch(1);
}

void ShadowFinalsHistoryScreen::openRace(int visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= m_visible.size()) {
        return;
    }
    // An open sheet is dismissed before the next one is shown, so m_sheet stands for one sheet at
    // a time.
    if (m_sheet) {
        m_sheet->dismiss();
    }
    // A copy and not a reference: the sheet outlasts this call, and a filter change or a finished
    // load may replace the visible list meanwhile.
    const Json race = m_visible[visibleIndex];
    // The window's own bottom sheet: modal over the page, 70 % of its height, dragged between 40 % and
    // 95 %; a tap outside or a drag to the bottom closes it.
    [](QPointer<ShadowFinalsHistoryScreen> self, Json race) -> QCoro::Task<> {
        // The enclosing lambda captures nothing and gets the page and the race as parameters. The
        // lambda object is gone at the end of the statement, while the coroutine runs on; its
        // parameters are kept in the coroutine's frame, captures would not be.
        co_await shell::showShareSheet(
            self,
            [self, race](shell::ModalOverlay* overlay) -> QWidget* {
                // The page may be gone by the time the sheet is built. raceSheet is called without
                // a page object, so the content can be made either way; what falls away is the
                // note of which overlay is open.
                if (self) {
                    self->m_sheet = overlay;
                }
                return raceSheet(race);
            },
            shell::SheetShares { 0.7, 0.4, 0.95 });
    }(this, race);
}

// Builds the content of the sheet from the race alone and returns a frame without a parent, which
// the caller has to place. The widgets inside belong to the frame and go with it.
QWidget* ShadowFinalsHistoryScreen::raceSheet(const Json& race)
{
    auto* sheet = new QFrame;
    sheet->setObjectName(QStringLiteral("shadowHistorySheet"));
    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QVBoxLayout(sheet);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->addWidget(historyLabel(QStringLiteral("vs ") + textOf(race, "opponentName") + QStringLiteral(" (")
                              + textOf(race, "opponentNation") + QLatin1Char(')'),
                          QStringLiteral("shadowHistorySheetTitle"), QStringLiteral("font-weight: bold;")),
        0, Qt::AlignHCenter);
    column->addWidget(historyLabel(historical::englishCompetitionTitle(textOf(race, "competitionName"))), 0,
        Qt::AlignHCenter);
    column->addWidget(historyLabel(textOf(race, "competitionCity") + QStringLiteral("  ·  ")
                          + textOf(race, "competitionDate")),
        0, Qt::AlignHCenter);
    // Each total in the colour of who won it: the user's green on a win, the opponent's red on a loss.
    const Outcome outcome = outcomeOf(race);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(historyLabel(rounded(numberOf(race, "userTotal"), 1),
        QStringLiteral("shadowHistorySheetUser"),
        colour(outcome == Outcome::win ? kHistoryGreen : QColor(Qt::white), true)));
    totals->addWidget(historyLabel(QStringLiteral("vs"), {}, colour(Qt::white)));
    totals->addWidget(historyLabel(rounded(numberOf(race, "opponentTotal"), 1),
        QStringLiteral("shadowHistorySheetOpponent"),
        colour(outcome == Outcome::loss ? kHistoryRed : QColor(Qt::white), true)));
    totals->addStretch(1);
    column->addLayout(totals);
    // The stages are stored as JSON text within the row. A value that is not text is read as an
    // empty list; an empty list and a text that can't be read both leave the table out.
    const Json stored = training::member(race, "stageResultsJson");
    const std::optional<QList<mode_records::ShadowFinalsStageResult>> stages
        = mode_records::shadowStageResultsFromJson(
            stored.is_string() ? training::textOf(stored) : QStringLiteral("[]"));
    if (stages && !stages->isEmpty()) {
        auto* table = new QFrame;
        table->setObjectName(QStringLiteral("shadowHistoryStageTable"));
        table->setFrameShape(QFrame::Box);
        auto* grid = new QGridLayout(table);
        // Rows count the entries and not the stage index, so a race whose stages have gaps gets no
        // empty lines.
        int row = 0;
        for (const mode_records::ShadowFinalsStageResult& stage : *stages) {
            // Half a tenth is the limit, so a lead of 0.1 counts, as 10.4 against 10.3, while
            // rounding noise between equal scores does not. The two flags can't both be true; when
            // neither is, both scores are grey.
            const bool userWon = stage.userScore - stage.opponentScore > 0.05;
            const bool opponentWon = stage.opponentScore - stage.userScore > 0.05;
            QLabel* stageName = historyLabel(sheetStageLabel(stage.stageIndex));
            // The bronze and the gold medal stages carry their medal.
            if (stage.stageIndex == 7 || stage.stageIndex == 8) {
                // Within this branch the index is 7 or 8, so anything but 7 is the gold medal
                // stage. Their labels read "S8" and "S9".
                const QColor medal = stage.stageIndex == 7 ? kSheetBronze : kSheetGold;
                // The label and the medal share one cell of the first column, so they go into a
                // small widget of their own. The zero margins keep the label in line with the
                // plain ones in the other rows.
                auto* cell = new QWidget;
                auto* pair = new QHBoxLayout(cell);
                pair->setContentsMargins(0, 0, 0, 0);
                pair->addWidget(stageName);
                pair->addWidget(
                    historySign(shell::KitIcon::medal, medal, 16, QStringLiteral("shadowHistoryStageMedal")));
                pair->addStretch(1);
                grid->addWidget(cell, row, 0);
            } else {
                grid->addWidget(stageName, row, 0);
            }
            grid->addWidget(historyLabel(rounded(stage.userScore, 1), {},
                                userWon ? colour(kHistoryGreen, true) : colour(kHistoryGrey)),
                row, 1);
            grid->addWidget(historyLabel(rounded(stage.opponentScore, 1), {},
                                opponentWon ? colour(kHistoryRed, true) : colour(kHistoryGrey)),
                row, 2);
            ++row;
        }
        column->addWidget(table);
    }
    // Takes up the spare height, so a short sheet keeps its lines together at the top.
    column->addStretch(1);
    return sheet;
}

} // namespace tarvex::shadow

#include "moc_shadow_finals_history_screen.cpp"
