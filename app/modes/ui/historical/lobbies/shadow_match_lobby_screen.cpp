/*
 * Lets the player pick a real athlete of a difficulty level to race shot by shot. ready() and
 * selectLevel() start a load, which waits first for the level's opponents and then for the
 * favourites, and hands both to settleLoad(); that draws one opponent and redraws. The shuffle and
 * the browser replace the opponent afterwards, and modeOptions() hands it on with level and group.
 * The load, the favourites' scope, the card's colour and the options all go by m_level, so it has
 * to be set before a load begins.
 */
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "modes/ui/historical/lobbies/lobby_drop_down_field.h"
#include "modes/ui/historical/opponent_picker.h"
#include "platform/error_text.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "training/solo_mode_rules.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace tarvex::historical
{

namespace
{

const QColor kShadowMatchAccent { 0x21, 0x96, 0xF3 };
const QColor kShadowMatchError { 0xF4, 0x43, 0x36 };
// The face the lobby frame gives START while it cannot be pressed.
const QColor kShadowMatchClosedStart { 0x30, 0x36, 0x3D };
const QColor kShadowMatchGrey { 0x8B, 0x94, 0x9E };
// In pixels; the opponent button cuts a longer name with an ellipsis, the card below shows it
// whole.
constexpr int kShadowNameWidth = 220;

// The extra rules go in after the colour as they are: the grey with " font-style: italic;" gives
// "color: #8b949e; font-style: italic;".
QString colourStyle(const QColor& colour, const QString& more = {})
{
    return QStringLiteral("color: %1;%2").arg(colour.name(), more);
}

// Compares the exact text, case included, so "pro" finds nothing and answers null. The pointer
// leads into the static table and stays valid while the program runs.
const ShadowLevelRow* shadowRowOf(const QString& level)
{
    for (const ShadowLevelRow& row : shadowLevelTable()) {
        if (row.level == level) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

const QList<ShadowLevelRow>& shadowLevelTable()
{
    // Built at the first call and kept. The order is that of the drop-down, and the level texts
    // are more than labels: selectLevel() stores them, and the opponents' read, the favourites and
    // the start options use them as keys.
    static const QList<ShadowLevelRow> table {
        { QStringLiteral("Beginner"), QColor(0x4C, 0xAF, 0x50), shell::KitIcon::walking,
            QStringLiteral("Club-level shooters") },
        { QStringLiteral("Amateur"), QColor(0xFF, 0x98, 0x00), shell::KitIcon::running,
            QStringLiteral("National-level shooters") },
        { QStringLiteral("Pro"), QColor(0x00, 0xBC, 0xD4), shell::KitIcon::flag,
            QStringLiteral("International competitors") },
        { QStringLiteral("Elite"), QColor(0x9C, 0x27, 0xB0), shell::KitIcon::medal,
            QStringLiteral("World-class athletes") },
        { QStringLiteral("Champion"), QColor(0xFF, 0xC1, 0x07), shell::KitIcon::trophy,
            QStringLiteral("Olympic medalists & World Champions") },
    };
    return table;
}

QColor shadowLevelColour(const QString& level)
{
    const ShadowLevelRow* row = shadowRowOf(level);
    // An unknown level gets the same blue as the lobby's accent.
    return row != nullptr ? row->colour : QColor(0x21, 0x96, 0xF3);
}

// A date under four characters gives no year. Without a competition the city is dropped too and
// only the year is left, which may be empty; addOpponentCard() then adds no line. With "World
// Cup", "Rome" and no year the line is "World Cup, Rome".
QString opponentCompetitionLine(const HistoricalAthleteEntry& entry)
{
    const QString competition = entry.competition.trimmed();
    const QString city = entry.city.trimmed();
    const QString year = entry.date.size() >= 4 ? entry.date.left(4) : QString();
    if (competition.isEmpty()) {
        return year;
    }
    QString line = competition;
    if (!city.isEmpty()) {
        line += QStringLiteral(", ") + city;
    }
    return year.isEmpty() ? line : year + QStringLiteral(" · ") + line;
}

ShadowMatchLobbyScreen::ShadowMatchLobbyScreen(players::Player player, CompetitionData* data,
    OpponentLobbyInputs inputs, const ModeHistoryHooks* history)
    : OpponentLobbyFrame(std::move(player), data, QStringLiteral("Vidovu Rizod"),
        training::MatchMode::shadowMatch, QStringLiteral("START MATCH"),
        QStringLiteral("shadowMatchLobbyStart"), std::move(inputs), history)
{
    setObjectName(QStringLiteral("ShadowMatchLobbyScreen"));
    setAccent(kShadowMatchAccent);
    // The kit's painted play in the ink of START's words on the accent and, while the lobby cannot
    // start yet, in the closed words' grey on the frame's closed panel: the style's stock drawing is
    // dark and all but vanishes on either face.
    const int side = 18;
    QIcon play;
    play.addPixmap(shell::kitIcon(shell::KitIcon::play, shell::readableTextOn(kShadowMatchAccent), side)
                       .pixmap(side, side),
        QIcon::Normal);
    // The disabled face needs a pixmap of its own, as Qt would otherwise derive one by greying the
    // normal face.
    play.addPixmap(shell::kitIcon(shell::KitIcon::play, shell::disabledTextOn(kShadowMatchClosedStart), side)
                       .pixmap(side, side),
        QIcon::Disabled);
    startButton()->setIcon(play);
    startButton()->setIconSize(QSize(side, side));
    startButton()->setProperty("sign", static_cast<int>(shell::KitIcon::play));
    open();
}

void ShadowMatchLobbyScreen::ready()
{
    // The task is not awaited: the load goes on by itself and shows its result through
    // settleLoad().
    reloadShadowOpponents();
}

FavoriteScope ShadowMatchLobbyScreen::favouriteScope() const
{
    return { player().id, eventGroup(), m_level };
}

QCoro::Task<> ShadowMatchLobbyScreen::reloadShadowOpponents()
{
    QPointer<ShadowMatchLobbyScreen> self(this);
    const FavoriteScope scope = favouriteScope();
    // Copied out of the inputs, because the function must outlive the lobby if that is closed
    // while this read waits.
    const auto shadowOpponents = inputs().shadowOpponents;
    // The number is taken before the first wait. If "Pro" starts load 2 while "Amateur" waits as
    // load 1, endLoad(1) answers false and the late "Amateur" list is dropped.
    const int load = beginLoad();
    QList<HistoricalAthleteEntry> list;
    QSet<QString> names;
    std::optional<QString> failure;
    try {
        // A read given with the inputs goes before the data's own. With neither, the list stays
        // empty and settleLoad() says that there are no opponents.
        if (shadowOpponents) {
            list = co_await shadowOpponents(scope.eventGroup, scope.level);
        } else if (data() != nullptr) {
            QPointer<CompetitionData> source(data());
            list = co_await source->loadShadowOpponents(scope.eventGroup, scope.level);
        }
        // The favourites are the lobby's own inputs: a lobby closed during the list's read has none.
        if (!self) {
            co_return;
        }
        names = co_await readFavourites(scope);
    } catch (const std::exception& error) {
        // A failure of either read lands here, so a list whose favourites could not be read is not
        // shown.
        failure = errorText(error);
    }
    // Only the newest level's load is shown, and nothing once the lobby has gone.
    if (!self || !endLoad(load)) {
        co_return;
    }
    settleLoad(m_opponents, m_selected, std::move(list), names, failure,
        QStringLiteral("Failed to load competition data: "),
        QStringLiteral("No opponents with shot data found for ") + scope.level + QStringLiteral(" level"));
}

void ShadowMatchLobbyScreen::selectLevel(const QString& level)
{
    if (level.isEmpty()) {
        return;
    }
    // The present level is not held back: choosing it again reads its list anew and draws again.
    m_level = level;
    reloadShadowOpponents();
}

void ShadowMatchLobbyScreen::pickRandomOpponent()
{
    drawAnew(m_opponents, m_selected);
}

QCoro::Task<> ShadowMatchLobbyScreen::openOpponentBrowser()
{
    QPointer<ShadowMatchLobbyScreen> self(this);
    OpponentPickerInputs picker;
    // The opponents are a copy taken now, the favourites the lobby's shared set that the toggle
    // changes. After the wait the lobby is tested first, and a browser closed without a choice
    // keeps the present opponent.
    picker.opponents = m_opponents;
    picker.favoriteNames = favouriteSet();
    picker.onToggleFavorite = favouriteToggle();
    const std::optional<HistoricalAthleteEntry> chosen = co_await openOpponentPicker(this, std::move(picker));
    if (self && chosen) {
        m_selected = chosen;
        redraw();
    }
}

void ShadowMatchLobbyScreen::build(QVBoxLayout* content)
{
    addHeaderCard(content, shell::KitIcon::groups, QStringLiteral("Vidovu Rizod"),
        QStringLiteral("Race shot-by-shot against a real athlete from a real ISSF competition. Their shot "
                       "fires first  -  see their score, feel the pressure, then fire yours."));
    const bool errorView = m_error.has_value() && !m_selected;
    // START is hidden behind the error view and shown again by the next build without one, as the
    // button is the frame's and is not made anew here.
    startButton()->setVisible(!errorView);
    if (errorView) {
        QLabel* warning = LaneChooserFrame::addSign(nullptr, shell::KitIcon::warning, 48,
            shell::readableInkOn(kShadowMatchError, shell::palette::background));
        warning->setObjectName(QStringLiteral("shadowMatchLobbyErrorSymbol"));
        content->addWidget(warning, 0, Qt::AlignCenter);
        QLabel* text = lobbyLabel(*m_error, QStringLiteral("shadowMatchLobbyError"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        content->addWidget(text);
        return;
    }
    addLevelField(content);
    if (!m_opponents.isEmpty()) {
        content->addWidget(new QLabel(QStringLiteral("Opponent")));
        // A widget, not a bare layout: the frame's redraw removes the body's widgets.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        auto* field = new QPushButton;
        field->setObjectName(QStringLiteral("shadowMatchLobbyOpponent"));
        if (m_selected) {
            const QString name
                = field->fontMetrics().elidedText(m_selected->name, Qt::ElideRight, kShadowNameWidth);
            field->setText(
                m_selected->nation + QStringLiteral("  ") + name + QStringLiteral("  ") + m_selected->total);
            // The kit's group sign in the words' own ink on the orange face: the browser's sign.
            field->setIcon(
                shell::kitIcon(shell::KitIcon::groups, shell::readableTextOn(shell::palette::primary), 20));
            field->setIconSize(QSize(20, 20));
        } else {
            field->setText(QStringLiteral("Tap to browse opponents"));
        }
        connect(field, &QPushButton::clicked, this, [this] { openOpponentBrowser(); });
        row->addWidget(field, 1);
        row->addWidget(
            shuffleButton(QStringLiteral("shadowMatchLobbyShuffle"), [this] { pickRandomOpponent(); }));
        content->addWidget(holder);
    }
    if (m_selected) {
        addOpponentCard(content);
    }
}

// Only the present level's list is loaded, so its row alone carries a count: 12 opponents at "Pro"
// give "International competitors (12 athletes)" in the list and "Pro (12)" on the closed field.
void ShadowMatchLobbyScreen::addLevelField(QVBoxLayout* content)
{
    content->addWidget(new QLabel(QStringLiteral("Difficulty")));
    const QString count = QString::number(m_opponents.size());
    const ShadowLevelRow* current = shadowRowOf(m_level);
    QList<LobbyDropDownRow> rows;
    for (const ShadowLevelRow& level : shadowLevelTable()) {
        QString description = level.description;
        if (level.level == m_level) {
            description += QStringLiteral(" (") + count + QStringLiteral(" athletes)");
        }
        rows.append({ level.level, level.sign, level.colour, level.level, description, kShadowMatchGrey });
    }
    content->addWidget(lobbyDropDownField(QStringLiteral("shadowMatchLobbyLevel"),
        current != nullptr ? std::optional(current->sign) : std::nullopt, shadowLevelColour(m_level),
        m_level + QStringLiteral(" (") + count + QLatin1Char(')'), rows,
        [this](const QString& level) { selectLevel(level); }));
}

// Needs m_selected to be set, which build() tests. The card takes its colour from m_level, not
// from the opponent.
void ShadowMatchLobbyScreen::addOpponentCard(QVBoxLayout* content)
{
    const HistoricalAthleteEntry& opponent = *m_selected;
    const QColor colour = shadowLevelColour(m_level);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("shadowMatchLobbyCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // HexArgb keeps the alpha that plain name() would drop: 40 is hex 28, so Elite's #9c27b0
    // becomes "#289c27b0", a faint tint inside the full-colour border.
    QColor tint = colour;
    tint.setAlpha(40);
    card->setStyleSheet(QStringLiteral("#shadowMatchLobbyCard { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(tint.name(QColor::HexArgb), colour.name()));
    auto* column = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(lobbyLabel(
        opponent.name, QStringLiteral("shadowMatchLobbyName"), QStringLiteral("font-weight: bold;")));
    left->addWidget(
        lobbyLabel(opponent.nation + QStringLiteral("  •  Rank #") + QString::number(opponent.rank),
            QStringLiteral("shadowMatchLobbyNationRank"), colourStyle(kShadowMatchGrey)));
    if (const QString line = opponentCompetitionLine(opponent); !line.isEmpty()) {
        left->addWidget(
            lobbyLabel(line, QStringLiteral("shadowMatchLobbyCompetition"), colourStyle(kShadowMatchGrey)));
    }
    top->addLayout(left, 1);
    top->addWidget(lobbyLabel(opponent.total, QStringLiteral("shadowMatchLobbyTotal"),
        colourStyle(colour, QStringLiteral(" font-size: 22px; font-weight: bold;"))));
    column->addLayout(top);
    auto* series = new QHBoxLayout;
    // In the event's scoring, so that the six add up to the total above them.
    const int decimals = training::fieldModeScoresWholeRings(players::primaryEventType(player())) ? 0 : 1;
    // With whole rings 98 reads "98", with decimals "98.0". The boxes share one object name.
    for (double total : opponent.series) {
        QLabel* box
            = lobbyLabel(QString::number(total, 'f', decimals), QStringLiteral("shadowMatchLobbySeries"),
                QStringLiteral("border: 1px solid %1; border-radius: 4px; padding: 4px;").arg(colour.name()));
        box->setAlignment(Qt::AlignCenter);
        series->addWidget(box, 1);
    }
    column->addLayout(series);
    column->addWidget(
        lobbyLabel(QString::number(opponent.numShots) + QStringLiteral(" shots with per-shot coordinates"),
            QStringLiteral("shadowMatchLobbyShots"),
            colourStyle(kShadowMatchGrey, QStringLiteral(" font-style: italic;"))));
    content->addWidget(card);
}

// selectLevel() changes m_level at once, while the former opponent stays until the load settles;
// the loading test keeps START from sending that opponent with the new level.
bool ShadowMatchLobbyScreen::canStart() const
{
    return !isLoading() && m_selected.has_value();
}

QVariantMap ShadowMatchLobbyScreen::modeOptions() const
{
    // The opponent travels in its record's map form, empty without a choice; the level goes out
    // just as m_level holds it.
    return { { QStringLiteral("shadowOpponent"),
                 m_selected ? lobbyOptionMap(historicalAthleteEntryToMap(*m_selected)) : QVariantMap {} },
        { QStringLiteral("difficultyLevel"), m_level }, { QStringLiteral("eventGroup"), eventGroup() } };
}

} // namespace tarvex::historical

#include "moc_shadow_match_lobby_screen.cpp"
