/*
 * Shows a final on the TV as one of four stacked pages: waiting, live, results or reveal. New data
 * comes in through setInputs, which stores it and calls rebuild; rebuild picks the screen from the
 * state and the hold, then refills the page it is about to show. The live page keeps its header,
 * command line and banner, and switches an inner stack between tiles, standings and duel.
 * Standings, duel, results and reveal are emptied and built anew each time, so no pointer into
 * them may be kept across a rebuild. The text getters read back what the widgets hold.
 */
#include "tv/ui/tv_finals_board.h"

#include "shell/ui/readable_text.h"

#include "shell/bundled_pictures.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/app_dialog.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_finals_pieces.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_ui_kit.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::tv
{

namespace
{

// One decimal is kept even for whole values, so 10 reads 10.0; a missing value becomes a dash.
QString finalsDecimal(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'f', 1) : QStringLiteral("—");
}

QLabel* finalsChip(const QString& name, double size, QWidget* parent)
{
    QLabel* chip = tvLabel(QString(), Qt::white, tvTextFont(size, QFont::Bold), name, parent);
    tvSetExtra(chip, QStringLiteral("background: #161B22; border-radius: 8px; padding: 6px 14px;"));
    return chip;
}

QLabel* finalsTotalBox(double value, double size, QWidget* parent)
{
    QLabel* box = tvLabel(QString::number(value, 'f', 1), Qt::white, tvFiguresFont(size),
        QStringLiteral("tv_total_box"), parent);
    tvSetExtra(box, QStringLiteral("background: #5B2D8E; border-radius: 8px; padding: 4px 12px;"));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// The zero offset spreads the shadow evenly round the widget, which makes it a glow. The widget
// owns the effect and can hold only one: setting another graphics effect on it later deletes this
// one.
void finalsGlow(QWidget* widget, const QColor& colour, double blur)
{
    auto* glow = new QGraphicsDropShadowEffect(widget);
    glow->setColor(colour);
    glow->setBlurRadius(blur);
    glow->setOffset(0, 0);
    widget->setGraphicsEffect(glow);
}

// A medal duel tile, also the reveal duel's: target, then last shot, name and lane, total.
QWidget* finalsDuelTile(const display_protocol::TvFinalsEntry* entry, const QColor& frame, double frameWidth,
    training::EventType event, const shell::ResponsiveMetrics& m, QWidget* parent, std::optional<double> gap,
    bool bio)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("tv_duel_tile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(
        QStringLiteral("#tv_duel_tile { background: #161B22; border: %1px solid %2; border-radius: 12px; }")
            .arg(frameWidth)
            .arg(tvCss(frame)));
    // Without an entry the framed tile stays empty but is still returned, so the duel keeps its
    // two columns of equal width when fewer than two finalists are known.
    if (entry == nullptr) {
        return tile;
    }
    auto* column = new QVBoxLayout(tile);
    const int pad = qRound(m.cardPadding());
    column->setContentsMargins(pad, pad, pad, pad);
    auto* target = new TvFinalsTarget(tile);
    target->setShots(event, finalsDrawableShots(entry->seriesShots),
        finalsTileZoom(finalsPointsOf(entry->seriesShots), event));
    target->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(target, 1);
    auto* row = new QHBoxLayout;
    // rebuildReveal looks up this label, the name and the total by their object names to recolour
    // them and change the score. A name altered here alone would make those lookups return null,
    // and the reveal would skip the change without any error.
    row->addWidget(tvLabel(finalsDecimal(entry->lastShot), tv_colours::cyan,
        tvFiguresFont(m.displaySize() * 1.2), QStringLiteral("tv_duel_last"), tile));
    auto* who = new QVBoxLayout;
    QLabel* name = tvLabel(entry->name, Qt::white, tvTextFont(m.displaySize(), QFont::Bold),
        QStringLiteral("tv_duel_name"), tile);
    name->setWordWrap(true);
    who->addWidget(name);
    who->addWidget(tvLabel(QStringLiteral("Lane %1 · %2/24").arg(entry->lane).arg(entry->shotsFired),
        tvFaded(Qt::white, tv_shades::muted), tvTextFont(m.bodyFontSize()), {}, tile));
    (void)bio;
    row->addLayout(who, 1);
    auto* totals = new QVBoxLayout;
    QLabel* total = tvLabel(QString::number(entry->cumulative, 'f', 1), frame,
        tvFiguresFont(m.displaySize() * 1.5), QStringLiteral("tv_duel_total"), tile);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(total);
    // A tie or a negative gap shows no label. The threshold also drops the tiny remainder that
    // subtracting decimal totals in floating point can leave: 231.4 against 230.9 shows -0.5,
    // while two equal sums that differ by a rounding error show nothing.
    if (gap && *gap > 0.0001) {
        QLabel* behind = tvLabel(QStringLiteral("-") + QString::number(*gap, 'f', 1), tv_colours::accent,
            tvTextFont(m.bodyFontSize() * 1.2, QFont::Bold), QStringLiteral("tv_duel_gap"), tile);
        behind->setAlignment(Qt::AlignRight);
        totals->addWidget(behind);
    }
    row->addLayout(totals);
    column->addLayout(row);
    return tile;
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned,
// when references would dangle. The board may be destroyed while the dialog is open, so it is held
// by a QPointer and tested again after the co_await. back is a copy of its own, so it still works
// if the board has received new inputs meanwhile.
QCoro::Task<void> askToLeaveFinal(QPointer<TvFinalsBoard> board, std::function<void()> back)
{
    const shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("tv_leave_final_dialog"));
        auto* column = new QVBoxLayout(content);
        auto* title = new QLabel(QStringLiteral("Leave the finals view?"), content);
        title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
        column->addWidget(title);
        column->addWidget(new QLabel(QStringLiteral("The final is still running."), content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* stay = new QPushButton(QStringLiteral("STAY"), content);
        auto* leave = new QPushButton(QStringLiteral("LEAVE"), content);
        stay->setFlat(true);
        leave->setFlat(true);
        // Each button ends the dialog through the overlay, whose close value becomes the answer
        // awaited below: false to stay, true to leave.
        QObject::connect(stay, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(leave, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        buttons->addWidget(stay);
        buttons->addWidget(leave);
        column->addLayout(buttons);
        return content;
    };
    QWidget* context = board.data();
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, builder);
    if (!board) {
        co_return;
    }
    // No answer at all counts as staying; only an explicit true leaves the final.
    if (answer && answer->toBool() && back) {
        back();
    }
}

} // namespace

TvFinalsBoard::TvFinalsBoard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("tv_finals_board"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    // The header, the banner row and the tiles set it for the same reason.
    setAttribute(Qt::WA_StyledBackground);
    // The application's sheet fills every widget; inside the board only the board and its panels are filled.
    setStyleSheet(
        QStringLiteral("#tv_finals_board { background: #0D1117; } QWidget { background: transparent; }"));
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    // The waiting page is complete once built here and is never refilled, so rebuild only has to
    // switch to it.
    m_waiting = new QWidget(m_pages);
    auto* waitColumn = new QVBoxLayout(m_waiting);
    waitColumn->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(tvSignLabel(shell::KitIcon::trophy, tv_colours::gold, qRound(m.largeIconSize() * 3),
                              QStringLiteral("tv_finals_waiting_sign"), m_waiting),
        0, Qt::AlignHCenter);
    QLabel* waitText
        = tvLabel(QStringLiteral("Waiting for the final to begin…"), tvFaded(Qt::white, tv_shades::muted),
            tvTextFont(m.displaySize()), QStringLiteral("tv_finals_waiting"), m_waiting);
    waitText->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(waitText);
    waitColumn->addWidget(tvFlatButton(
                              QStringLiteral("Back"), tv_colours::accent,
                              [this] {
                                  if (m_inputs.back) {
                                      // The callback is copied before the call because it may lead
                                      // to setInputs or to the end of the board, either of which
                                      // would destroy the stored function while it is still
                                      // running. Nothing of the board is touched after it returns.
                                      const auto back = m_inputs.back;
                                      back();
                                  }
                              },
                              QStringLiteral("tv_finals_waiting_back"), m_waiting),
        0, Qt::AlignHCenter);
    m_pages->addWidget(m_waiting);

    m_live = new QWidget(m_pages);
    auto* liveColumn = new QVBoxLayout(m_live);
    liveColumn->setContentsMargins(0, 0, 0, 0);
    liveColumn->setSpacing(0);
    auto* header = new QWidget(m_live);
    header->setObjectName(QStringLiteral("tv_finals_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#tv_finals_header { background: #21262D; }"));
    auto* headerColumn = new QVBoxLayout(header);
    const int pad = qRound(m.cardPadding());
    // The right margin leaves the corner to the TV's gear button.
    headerColumn->setContentsMargins(pad, pad / 2, pad + 48, pad / 2);
    auto* top = new QHBoxLayout;
    top->addWidget(tvFlatButton(
        QStringLiteral("←"), tvFaded(Qt::white, tv_shades::dim), [this] { pressBack(); },
        QStringLiteral("tv_finals_back"), header));
    // Only an empty holder with a stretch of 1; rebuild puts a fresh title into it on each live
    // update, while the chips beside it are kept and just get new text.
    m_titleSlot = new QWidget(header);
    new QHBoxLayout(m_titleSlot);
    m_titleSlot->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_titleSlot, 1);
    m_stageChip = finalsChip(QStringLiteral("tv_stage_chip"), m.bodyFontSize(), header);
    m_shotChip = finalsChip(QStringLiteral("tv_shot_chip"), m.bodyFontSize(), header);
    m_countdown = new TvIconChip(QStringLiteral("tv_countdown_chip"), header);
    top->addWidget(m_stageChip);
    top->addWidget(m_shotChip);
    top->addWidget(m_countdown);
    headerColumn->addLayout(top);
    m_command = tvLabel(QString(), Qt::white, tvTextFont(m.bodyFontSize() * 1.2, QFont::DemiBold),
        QStringLiteral("tv_command_line"), header);
    tvSetExtra(m_command,
        QStringLiteral(
            "background: #161B22; border: 1.5px solid #FF6B35; border-radius: 8px; padding: 8px 14px;"));
    // Keeps the line's height while no command is given, so the content below does not jump when
    // one arrives. A body size of 14 gives 33.6, rounded to 34 px.
    m_command->setMinimumHeight(qRound(m.bodyFontSize() * 2.4));
    headerColumn->addWidget(m_command);
    liveColumn->addWidget(header);
    m_bannerRow = new QWidget(m_live);
    m_bannerRow->setObjectName(QStringLiteral("tv_shootoff_banner_row"));
    m_bannerRow->setAttribute(Qt::WA_StyledBackground);
    m_bannerRow->setStyleSheet(QStringLiteral("#tv_shootoff_banner_row { background: #FF6B35; }"));
    auto* bannerLine = new QHBoxLayout(m_bannerRow);
    bannerLine->setContentsMargins(8, 8, 8, 8);
    bannerLine->addStretch(1);
    const int boltSize = qRound(m.displaySize());
    bannerLine->addWidget(
        tvSignLabel(shell::KitIcon::lightning, shell::readableInkOn(QColor(Qt::black), tv_colours::accent),
            boltSize, QStringLiteral("tv_shootoff_sign"), m_bannerRow));
    bannerLine->addSpacing(qRound(m.displaySize() * 0.3));
    m_banner = tvLabel(QString(), Qt::black, tvTextFont(m.displaySize(), QFont::Bold),
        QStringLiteral("tv_shootoff_banner"), m_bannerRow);
    bannerLine->addWidget(m_banner);
    bannerLine->addStretch(1);
    liveColumn->addWidget(m_bannerRow);
    // The inner stack of the live page. The tile grid lasts as long as the board and is updated
    // through setState, while the standings and duel pages are bare holders that their rebuild
    // methods fill.
    m_content = new QStackedWidget(m_live);
    m_tiles = new TvFinalsTileGrid(m_content);
    m_standings = new QWidget(m_content);
    m_duel = new QWidget(m_content);
    m_content->addWidget(m_tiles);
    m_content->addWidget(m_standings);
    m_content->addWidget(m_duel);
    auto* contentBox = new QWidget(m_live);
    auto* contentColumn = new QVBoxLayout(contentBox);
    contentColumn->setContentsMargins(pad, pad, pad, pad);
    contentColumn->addWidget(m_content);
    liveColumn->addWidget(contentBox, 1);
    m_pages->addWidget(m_live);

    // Results and reveal start as bare widgets without a layout; rebuildResults and rebuildReveal
    // give them one whenever they are shown.
    m_results = new QWidget(m_pages);
    m_pages->addWidget(m_results);
    m_reveal = new QWidget(m_pages);
    m_pages->addWidget(m_reveal);

    // Created after the page stack, so as a later sibling it lies above the pages. rebuild has to
    // come last, since it uses the widgets made above.
    m_overlay = new TvReconnectOverlay(m_inputs.client, m_inputs.mainMenu, this);
    rebuild();
}

TvFinalsBoard::~TvFinalsBoard() = default;

void TvFinalsBoard::setInputs(Inputs inputs)
{
    // The inputs must be stored first, because the overlay calls and rebuild below read m_inputs
    // and not the parameter, which is empty after the move.
    m_inputs = std::move(inputs);
    m_overlay->setClient(m_inputs.client);
    m_overlay->setMainMenu(m_inputs.mainMenu);
    rebuild();
}

void TvFinalsBoard::pressBack()
{
    // Leaves at once when no final is running or the champion is being revealed. Otherwise the
    // viewer is asked first, so a stray press does not drop a final in progress. m_screen is the
    // choice of the latest rebuild.
    if (!finalsRunning(m_inputs.state) || m_screen == FinalsScreen::reveal) {
        if (m_inputs.back) {
            const auto back = m_inputs.back;
            back();
        }
        return;
    }
    // The task is not awaited: pressBack returns while the dialog is still open, and the answer is
    // handled later inside the coroutine.
    askToLeaveFinal(QPointer<TvFinalsBoard>(this), m_inputs.back);
}

// Reads the state without a check, so it may be called only when one is present; rebuild and
// rebuildReveal call it on such screens. spaced affects only the plain FINAL title used when the
// competition has no name. Both forms carry the same object name, by which titleText finds them.
QWidget* TvFinalsBoard::buildTitle(QWidget* parent, bool spaced) const
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    const auto trophy = [&] {
        return tvSignLabel(shell::KitIcon::trophy, tv_colours::gold, qRound(m.largeIconSize()),
            QStringLiteral("tv_finals_title_sign"), title);
    };
    if (!state.competitionName.isEmpty()) {
        const QPixmap logo(shell::bundledPicturePath(QStringLiteral("assets/logotransparent.png")));
        // A picture that cannot be loaded gives a null pixmap; the trophy sign then takes its
        // place, so the title still starts with a mark.
        if (logo.isNull()) {
            row->addWidget(trophy());
        } else {
            auto* image = new QLabel(title);
            image->setPixmap(logo.scaledToHeight(qRound(m.largeIconSize()), Qt::SmoothTransformation));
            row->addWidget(image);
        }
        // The names go into rich text, so they are escaped: a name such as A & B <Cup> would
        // otherwise be read as markup and lose its last word. Passing both to one arg call
        // replaces the two places together, so a %2 inside the competition name is left as it is.
        QLabel* text = tvLabel(
            QStringLiteral("<b>%1</b>  ·  <span style=\"font-weight:500\">%2</span>")
                .arg(state.competitionName.toHtmlEscaped(), finalsEventTitle(state.weapon).toHtmlEscaped()),
            tv_colours::gold, tvTextFont(m.displaySize()), QStringLiteral("tv_finals_title"), title);
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        // The label's own text holds markup, so the readable form is kept beside it, built from
        // the unescaped names, for titleText and shownTexts.
        text->setProperty(
            "plainText", state.competitionName + QStringLiteral("  ·  ") + finalsEventTitle(state.weapon));
        row->addWidget(text, 1);
    } else {
        row->addWidget(trophy());
        QFont font = tvTextFont(m.displaySize(), QFont::Bold);
        if (spaced) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        }
        QLabel* text = tvLabel(
            QStringLiteral("FINAL"), tv_colours::gold, font, QStringLiteral("tv_finals_title"), title);
        text->setProperty("plainText", QStringLiteral("FINAL"));
        row->addWidget(text, 1);
    }
    return title;
}

// Empties a page so that it can be filled again. The layout goes first: Qt refuses a second layout
// on a widget that still has one, and deleting a layout leaves its widgets alive. Then the direct
// children are deleted, taking their own children with them. This happens at once and not later in
// the event loop, so lookups by object name after a rebuild cannot meet old widgets. On first use
// the layout is null, which delete accepts.
void TvFinalsBoard::clearPage(QWidget* page)
{
    delete page->layout();
    qDeleteAll(page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TvFinalsBoard::resizeEvent(QResizeEvent* event)
{
    // A change of width alone needs no rebuild, since the row heights are worked out from height()
    // and the layouts follow the width by themselves.
    QWidget::resizeEvent(event);
    // The standings and the results size their rows from the board's height: a board laid out after
    // its state came, or put full screen, fits them again at once rather than at the next message.
    if (event->size().height() != event->oldSize().height()
        && (m_screen == FinalsScreen::standings || m_screen == FinalsScreen::results)) {
        rebuild();
    }
}

void TvFinalsBoard::rebuild()
{
    // The choice is stored first because resizeEvent, pressBack and countdownText depend on it.
    // The waiting case returns before the state is read; the code after the switch reads it
    // without a check and so relies on finalsScreenFor choosing waiting when there is no state.
    // Each page is filled before it becomes current, so old content is not shown in between.
    m_screen = finalsScreenFor(m_inputs.state, m_inputs.hold.has_value());
    switch (m_screen) {
    case FinalsScreen::waiting:
        m_pages->setCurrentWidget(m_waiting);
        return;
    case FinalsScreen::reveal:
        rebuildReveal();
        m_pages->setCurrentWidget(m_reveal);
        return;
    case FinalsScreen::results:
        rebuildResults();
        m_pages->setCurrentWidget(m_results);
        return;
    default:
        break;
    }
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    // clearPage removes the slot's layout together with the old title, so a new layout without
    // margins must be set before the new title goes in.
    clearPage(m_titleSlot);
    new QHBoxLayout(m_titleSlot);
    m_titleSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_titleSlot->layout()->addWidget(buildTitle(m_titleSlot, true));
    m_stageChip->setText(finalsStageLabel(state.stage));
    m_shotChip->setText(QStringLiteral("Shot %1 / 24").arg(state.shotNumber));
    // A negative countdown means none and hides the chip; 0 is still shown. The hidden flag set
    // here is also what countdownText tests.
    m_countdown->setVisible(state.countdown >= 0);
    if (state.countdown >= 0) {
        m_countdownColour = countdownIsUrgent(state.countdown) ? tv_colours::alarm : tv_colours::purple;
        m_countdown->setContent(TvIconChip::Symbol::timer, formatCountdown(state.countdown), Qt::white,
            m_countdownColour, tvFiguresFont(m.displaySize()));
    }
    m_command->setText(state.commandLine);
    // The row is shown only while lanes are in a shoot-off. The text is set in either case, so
    // bannerText checks whether the row is hidden before it reads the text.
    m_bannerRow->setVisible(!state.shootOffLanes.isEmpty());
    m_banner->setText(shootOffBannerText(state.shootOffLanes));
    m_banner->setProperty("plainText", shootOffBannerText(state.shootOffLanes));
    if (m_screen == FinalsScreen::tiles) {
        m_tiles->setState(state);
        m_content->setCurrentWidget(m_tiles);
    } else if (m_screen == FinalsScreen::duel) {
        rebuildDuel();
        // The screens with a page of their own have returned above, so after tiles and duel what
        // is left is handled as standings.
        m_content->setCurrentWidget(m_duel);
    } else {
        rebuildStandings();
        m_content->setCurrentWidget(m_standings);
    }
    m_pages->setCurrentWidget(m_live);
}

// Builds the list in two passes: first it splits the ranking and works out one row height and
// scale for the whole list, then it makes a row for each finalist. The shared scale keeps fonts,
// circles and badges in proportion when many rows must fit.
void TvFinalsBoard::rebuildStandings()
{
    clearPage(m_standings);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    auto* column = new QVBoxLayout(m_standings);
    column->setContentsMargins(0, 0, 0, 0);
    const double gap = m.cardPadding() / 2;
    QLabel* title
        = tvLabel(state.shotNumber < 1 ? QStringLiteral("Start list")
                                       : QStringLiteral("Standings after %1 shots").arg(state.shotNumber),
            Qt::white, tvTextFont(m.displaySize(), QFont::DemiBold), QStringLiteral("tv_standings_title"),
            m_standings);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QList<display_protocol::TvFinalsEntry> active;
    QList<display_protocol::TvFinalsEntry> out;
    // Finalists still in come before the eliminated ones, and within each group the order of the
    // ranking is kept.
    for (const display_protocol::TvFinalsEntry& entry : state.ranking) {
        (entry.eliminated ? out : active).append(entry);
    }
    const int n = static_cast<int>(active.size() + out.size());
    // An empty ranking stops here, before the height is divided by the number of rows.
    if (n == 0) {
        column->addStretch(1);
        return;
    }
    // The full height of a row: a name line, a lane line and the gaps. With a display size of 24,
    // a caption size of 12 and a gap of 8, base is 30 + 15 + 16 = 61. If 430 px are available, 8
    // rows get 430 / 8 - 8 = 45.75 each and a scale of 0.75, while 4 rows would get 99.5 and are
    // held at 61 with a scale of 1. The scale stops at 0.4 however small the rows become.
    const double base = 1.25 * m.displaySize() + 1.25 * m.captionFontSize() + 2 * gap;
    const double available = std::max(0.0, height() - title->sizeHint().height() - 40.0);
    const double rowHeight = std::clamp(available / n - gap, 0.0, base);
    const double scale = base > 0 ? std::clamp(rowHeight / base, 0.4, 1.0) : 1.0;
    const QList<display_protocol::TvFinalsEntry> rows = active + out;
    for (int i = 0; i < rows.size(); ++i) {
        const display_protocol::TvFinalsEntry& entry = rows.at(i);
        // Works only because rows is active followed by out: with 5 still in, index 5 is the first
        // eliminated finalist.
        const bool eliminated = i >= active.size();
        const int rank = i + 1;
        const QColor main = eliminated
            ? tvFaded(Qt::white, tv_shades::dim)
            : (rank == 1 ? tv_colours::gold : (rank == 2 ? tv_colours::silver : QColor(Qt::white)));
        auto* row = new QWidget(m_standings);
        row->setObjectName(QStringLiteral("tv_standings_row"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(eliminated
                ? QStringLiteral("#tv_standings_row { background: rgba(22,27,34,0.4); border-radius: 10px; }")
                : QStringLiteral(
                    "#tv_standings_row { background: #161B22; border: 1px solid %1; border-radius: 10px; }")
                      .arg(tvCss(tvFaded(main, 0.4))));
        row->setFixedHeight(std::max(24, qRound(rowHeight)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(qRound(gap), 2, qRound(gap), 2);
        // A final rank from the state wins over the position in the list. The gold and silver
        // colours above still follow the position.
        const QString rankText = entry.finalRank ? QString::number(*entry.finalRank) : QString::number(rank);
        QLabel* circle = tvLabel(rankText, Qt::white, tvTextFont(m.displaySize() * 0.8 * scale, QFont::Bold),
            QStringLiteral("tv_standings_rank"), row);
        const int side = qRound(m.largeIconSize() * 1.6 * scale);
        circle->setFixedSize(side, side);
        circle->setAlignment(Qt::AlignCenter);
        // Half the side as corner radius turns the square label into a disc, so the label must
        // keep its equal width and height.
        tvSetExtra(circle, QStringLiteral("background: #5B2D8E; border-radius: %1px;").arg(side / 2));
        line->addWidget(circle);
        auto* who = new QVBoxLayout;
        // Half the row height limits the name, so it still fits when rows shrink: at 45.75 px a
        // display size of 24 becomes about 22.9.
        QFont nameFont = tvTextFont(std::min(m.displaySize(), rowHeight * 0.5), QFont::DemiBold);
        nameFont.setStrikeOut(eliminated);
        QLabel* name = tvLabel(entry.name, main, nameFont, QStringLiteral("tv_standings_name"), row);
        who->addWidget(name);
        // Short rows have no room for a second line, so lane and club are left out below this
        // scale. With a base of 61 that is under about 33.5 px.
        if (scale >= 0.55) {
            QString lane = QStringLiteral("L%1").arg(entry.lane);
            if (entry.club && !entry.club->isEmpty()) {
                lane += QStringLiteral(" · ") + *entry.club;
            }
            who->addWidget(tvLabel(lane, tvFaded(Qt::white, tv_shades::dim),
                tvTextFont(std::min(m.captionFontSize(), rowHeight * 0.3)), {}, row));
        }
        line->addLayout(who, 1);
        if (entry.bio) {
            line->addWidget(new TvBioChip(entry.bio, m.captionFontSize(), row));
        }
        if (entry.s1) {
            QString series = QStringLiteral("S1 ") + QString::number(*entry.s1, 'f', 1);
            // The second series is shown only together with the first, never by itself.
            if (entry.s2) {
                series += QStringLiteral("   S2 ") + QString::number(*entry.s2, 'f', 1);
            }
            line->addWidget(tvLabel(series, tvFaded(Qt::white, tv_shades::muted),
                tvFiguresFont(m.bodyFontSize() * scale, false), {}, row));
        }
        line->addWidget(finalsTotalBox(entry.cumulative, m.displaySize() * scale, row));
        // The badge marks a finalist who has been in a shoot-off; the score of the latest one is
        // in the tooltip, with a question mark while it has none.
        if (const auto so = lastShootOff(entry)) {
            QLabel* badge = tvLabel(QStringLiteral("SO"), tv_colours::alarm,
                tvTextFont(m.captionFontSize() * 0.9, QFont::Bold), QStringLiteral("tv_so_badge"), row);
            tvSetExtra(badge,
                QStringLiteral("background: rgba(248,81,73,0.15); border: 1px solid #F85149; border-radius: "
                               "6px; padding: 2px 6px;"));
            badge->setToolTip(QStringLiteral("SO ")
                + (so->score ? QString::number(*so->score, 'f', 1) : QStringLiteral("?")));
            line->addWidget(badge);
        }
        // The column has a fixed width and is added even when it stays empty, as for the leader,
        // so that the totals to its left line up across the rows.
        auto* trailing = new QWidget(row);
        trailing->setFixedWidth(qRound(m.largeIconSize() * 4.5));
        auto* trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, 0, 0);
        trailingRow->addStretch(1);
        if (eliminated && entry.finalRank) {
            trailingRow->addWidget(new TvMedalBadge(*entry.finalRank, scale, trailing));
        } else if (!eliminated && i > 0) {
            // Only finalists still in get here, so i is a valid index into active and i - 1 is the
            // one ranked just above. With totals of 150.0, 149.2 and 148.7 the third row reads
            // -0.5 (-1.3): first to the previous row, then to the leader. Someone level with the
            // leader gets no gap.
            const double toPrevious = active.at(i - 1).cumulative - entry.cumulative;
            const double toLeader = active.first().cumulative - entry.cumulative;
            if (toLeader > 0.0001) {
                trailingRow->addWidget(
                    tvLabel(QStringLiteral("-%1 (-%2)").arg(toPrevious, 0, 'f', 1).arg(toLeader, 0, 'f', 1),
                        tv_colours::cyan, tvFiguresFont(m.bodyFontSize() * scale, false),
                        QStringLiteral("tv_standings_gap"), trailing));
            }
        }
        line->addWidget(trailing);
        column->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // page.
    column->addStretch(1);
}

void TvFinalsBoard::rebuildDuel()
{
    clearPage(m_duel);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    const QList<display_protocol::TvFinalsEntry> pair = finalsDuelPair(state);
    const training::EventType event = finalsEventType(state.weapon);
    auto* row = new QHBoxLayout(m_duel);
    row->setContentsMargins(0, 0, 0, 0);
    // How far the second of the pair is behind the first, for example 231.4 and 230.9 give 0.5. It
    // goes to the second tile only; with fewer than two finalists it is 0, which the tile does not
    // show.
    const double gap = pair.size() == 2 ? pair.at(0).cumulative - pair.at(1).cumulative : 0.0;
    // The tile gets a pointer into pair and uses it only during the call, so the local list may
    // end with this method. A missing finalist is passed as null and leaves an empty frame.
    row->addWidget(finalsDuelTile(pair.size() > 0 ? &pair.at(0) : nullptr, tv_colours::gold, 2, event, m,
                       m_duel, std::nullopt, true),
        1);
    row->addWidget(finalsDuelTile(pair.size() > 1 ? &pair.at(1) : nullptr, tv_colours::silver, 2, event, m,
                       m_duel, gap, true),
        1);
}

void TvFinalsBoard::rebuildResults()
{
    clearPage(m_results);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    auto* column = new QVBoxLayout(m_results);
    const int pad = qRound(m.pagePadding());
    column->setContentsMargins(pad, pad, pad, pad);
    column->addWidget(tvSignLabel(shell::KitIcon::trophy, tv_colours::gold, qRound(m.largeIconSize() * 2),
                          QStringLiteral("tv_finals_results_sign"), m_results),
        0, Qt::AlignHCenter);
    QFont headFont = tvTextFont(m.displaySize(), QFont::Bold);
    headFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QLabel* head = tvLabel(QStringLiteral("TOTAL RESULT"), tv_colours::gold, headFont,
        QStringLiteral("tv_results_title"), m_results);
    head->setAlignment(Qt::AlignCenter);
    column->addWidget(head);
    // Needs a champion in the state, as the name is read without a check; this page must therefore
    // be chosen only once one is set.
    QLabel* champion = tvLabel(QStringLiteral("Champion — ") + state.champion->goldName, Qt::white,
        tvTextFont(m.displaySize() * 1.2, QFont::Bold), QStringLiteral("tv_results_champion"), m_results);
    champion->setAlignment(Qt::AlignCenter);
    column->addWidget(champion);
    const QList<display_protocol::TvFinalsEntry> rows = finalsResultOrder(state);
    const double gap = m.cardPadding() / 2;
    // Rows hold one line of text here, so the lane line of the standings is not counted. The rows
    // share 62 % of the board's height and the rest is left to the trophy and the headings. An
    // empty list gives a height of 0 instead of a division by zero.
    const double base = 1.25 * m.displaySize() + 2 * gap;
    const double available = std::max(0.0, height() * 0.62);
    const double rowHeight = rows.isEmpty() ? 0.0 : std::clamp(available / rows.size() - gap, 0.0, base);
    const double scale = base > 0 ? std::clamp(rowHeight / base, 0.4, 1.0) : 1.0;
    // Fits the text to what is left of a row inside its gaps. With a display size of 24 and a gap
    // of 8, a full row of 46 px gives 30 * 0.72 / 30 = 0.72, and a row of 30.75 px gives about
    // 0.48. For rows lower than their gaps the result would be negative; the limit of 0.05 keeps
    // the font size above zero.
    const double textScale
        = std::clamp((rowHeight - 2 * gap * scale) * 0.72 / (1.25 * m.displaySize()), 0.05, 1.0);
    for (int i = 0; i < rows.size(); ++i) {
        const display_protocol::TvFinalsEntry& entry = rows.at(i);
        // The final rank decides where it is known, otherwise the position in the result order.
        // Number, colour and badge all use this value, so they cannot disagree within a row.
        const int place = entry.finalRank.value_or(i + 1);
        const QColor colour = place == 1 ? tv_colours::gold
            : place == 2                 ? tv_colours::silver
            : place == 3                 ? tv_colours::bronze
                                         : QColor(Qt::white);
        auto* row = new QWidget(m_results);
        row->setObjectName(QStringLiteral("tv_results_row"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral(
            "#tv_results_row { background: #161B22; border: 1px solid %1; border-radius: 10px; }")
                               .arg(tvCss(tvFaded(colour, 0.4))));
        row->setFixedHeight(std::max(20, qRound(rowHeight)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(qRound(gap), 1, qRound(gap), 1);
        QLabel* number = tvLabel(
            QString::number(place), colour, tvTextFont(m.displaySize() * textScale, QFont::Bold), {}, row);
        number->setFixedWidth(qRound(m.largeIconSize() * 1.6 * scale));
        line->addWidget(number);
        line->addWidget(tvLabel(entry.name, colour, tvTextFont(m.displaySize() * textScale, QFont::DemiBold),
                            QStringLiteral("tv_results_name"), row),
            1);
        if (entry.club && !entry.club->isEmpty()) {
            line->addWidget(tvLabel(*entry.club, tvFaded(Qt::white, tv_shades::dim),
                tvTextFont(m.bodyFontSize() * textScale), {}, row));
        }
        line->addWidget(finalsTotalBox(entry.cumulative, m.displaySize() * scale, row));
        auto* badge = new TvMedalBadge(place, scale, row);
        // An equal badge width in all rows keeps the totals before it in one column.
        badge->setFixedWidth(qRound(m.largeIconSize() * 4 * scale));
        line->addWidget(badge);
        column->addWidget(row);
    }
    column->addStretch(1);
}

void TvFinalsBoard::rebuildReveal()
{
    clearPage(m_reveal);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const display_protocol::TvFinalsState& state = *m_inputs.state;
    // Both the state and the hold must be present. The hold names the winner by lane, name and
    // perhaps score; the state supplies the finalists shown around them.
    const FinalsHold& hold = *m_inputs.hold;
    const training::EventType event = finalsEventType(state.weapon);
    auto* column = new QVBoxLayout(m_reveal);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(m_reveal);
    header->setObjectName(QStringLiteral("tv_reveal_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#tv_reveal_header { background: #21262D; }"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 6, 60, 6);
    headerRow->addWidget(buildTitle(header, false), 1);
    QPushButton* back = tvFlatButton(
        QStringLiteral("←"), tvFaded(Qt::white, tv_shades::dim), [this] { pressBack(); },
        QStringLiteral("tv_reveal_back"), header);
    back->setToolTip(QStringLiteral("Back"));
    headerRow->addWidget(back);
    column->addWidget(header);

    QFont crownFont = tvTextFont(m.displaySize() * 2.2, QFont::Bold);
    crownFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QLabel* crown = tvLabel(QStringLiteral("CHAMPION"), tv_colours::gold, crownFont,
        QStringLiteral("tv_reveal_champion"), m_reveal);
    crown->setAlignment(Qt::AlignCenter);
    finalsGlow(crown, tvFaded(tv_colours::gold, 0.6), 24);
    column->addWidget(crown);
    QLabel* name = tvLabel(hold.name, Qt::white, tvTextFont(m.displaySize() * 1.4, QFont::Bold),
        QStringLiteral("tv_reveal_name"), m_reveal);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);

    // The score kept in the hold comes before the entry's last shot, which is used only when the
    // hold has none.
    const auto winningScore = [&hold](const display_protocol::TvFinalsEntry& entry) {
        return hold.score ? QString::number(*hold.score, 'f', 1) : finalsDecimal(entry.lastShot);
    };
    auto* body = new QWidget(m_reveal);
    const int pad = qRound(m.cardPadding());
    // A medal duel of exactly two gets two large tiles; in any other case the reveal falls back to
    // the grid of all lanes.
    if (state.medalDuel && state.medalDuel->size() == 2) {
        const QList<display_protocol::TvFinalsEntry> pair = finalsDuelPair(state);
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(pad, pad, pad, pad);
        for (const display_protocol::TvFinalsEntry& entry : pair) {
            const bool winning = entry.lane == hold.lane;
            QWidget* tile
                = finalsDuelTile(&entry, winning ? tv_colours::gold : tvFaded(tv_colours::silver, 0.3),
                    winning ? 3 : 1, event, m, body, std::nullopt, false);
            // finalsDuelTile fills the tile as for a running duel, and its labels are adjusted
            // afterwards here. The winner is recognised by lane, and only that tile takes the
            // score from the hold; the other keeps its own last shot.
            if (auto* last = tile->findChild<QLabel*>(QStringLiteral("tv_duel_last"))) {
                last->setText(winning ? winningScore(entry) : finalsDecimal(entry.lastShot));
                tvSetColour(last, winning ? tv_colours::gold : tv_colours::cyan);
            }
            if (auto* total = tile->findChild<QLabel*>(QStringLiteral("tv_duel_total"))) {
                // The tile paints the total in the colour of its frame, which for the loser is
                // silver faded to 0.3. Setting it again gives the figure full silver while the
                // frame stays faint.
                tvSetColour(total, winning ? tv_colours::gold : tv_colours::silver);
            }
            if (winning) {
                if (auto* who = tile->findChild<QLabel*>(QStringLiteral("tv_duel_name"))) {
                    tvSetColour(who, tv_colours::gold);
                }
                finalsGlow(tile, tvFaded(tv_colours::gold, 0.35), 28);
            } else {
                tvDimTile(tile, tv_colours::panel);
            }
            row->addWidget(tile, 1);
        }
    } else {
        auto* grid = new TvFinalsTileGrid(body);
        // The shoot-off lanes and the stage are changed on a copy that goes to the grid alone; the
        // state in m_inputs keeps its values for the other methods and the next rebuild.
        display_protocol::TvFinalsState shown = state;
        shown.shootOffLanes.clear();
        shown.stage = QStringLiteral("complete");
        grid->setState(shown);
        // Comes after setState, so the tiles asked for are those of the finalists just passed in.
        for (TvFinalsLaneTile* tile : grid->tiles()) {
            tile->showAsReveal(tile->entry().lane == hold.lane, winningScore(tile->entry()));
        }
        auto* fill = new QVBoxLayout(body);
        fill->setContentsMargins(pad, pad, pad, pad);
        fill->addWidget(grid);
    }
    column->addWidget(body, 1);
}

std::optional<QString> TvFinalsBoard::countdownText() const
{
    // The waiting test comes first because there may be no state then, and the last line reads it
    // without a check. isHidden looks only at the chip's own flag, so the answer does not depend
    // on whether the board itself is on screen yet.
    if (m_screen == FinalsScreen::waiting || m_countdown->isHidden()) {
        return std::nullopt;
    }
    return formatCountdown(m_inputs.state->countdown);
}

std::optional<QString> TvFinalsBoard::bannerText() const
{
    // The banner belongs to the live page and keeps its old text and flag while another page is
    // current, so the page is tested as well as the row.
    if (m_pages->currentWidget() != m_live || m_bannerRow->isHidden()) {
        return std::nullopt;
    }
    return m_banner->property("plainText").toString();
}

// Set only when the live page is rebuilt, so on the other pages this and the shot chip still
// return their latest live text.
QString TvFinalsBoard::stageChipText() const
{
    return m_stageChip->text();
}

QString TvFinalsBoard::shotChipText() const
{
    return m_shotChip->text();
}

QString TvFinalsBoard::titleText() const
{
    // Searches the current page alone, because live and reveal can each hold a title of this name
    // and the one on the hidden page may be out of date. Waiting and results have no such label
    // and give an empty text.
    const QWidget* page = m_pages->currentWidget();
    if (auto* title = page->findChild<QLabel*>(QStringLiteral("tv_finals_title"))) {
        return title->property("plainText").toString();
    }
    return {};
}

QStringList TvFinalsBoard::shownTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_pages->currentWidget()->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the page did, so this also works before
        // the board is on screen. It leaves out labels in a hidden banner row and on the inner
        // pages that are not current.
        if (label->isVisibleTo(m_pages->currentWidget()) && !label->text().isEmpty()) {
            const QVariant plain = label->property("plainText");
            // Where a label carries the plainText property it is used instead of the label's text,
            // so the title is listed without its markup.
            texts.append(plain.isValid() ? plain.toString() : label->text());
        }
    }
    return texts;
}

} // namespace tarvex::tv

#include "moc_tv_finals_board.cpp"
