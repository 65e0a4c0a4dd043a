/*
 * Lets the player pick a gold medalist of one finals tier to race. ready() counts the medalists
 * per tier, takes the first tier that has some and starts its load; a tier chip starts another. A
 * load reads the medalists at once and waits for the favourites, and its result goes through
 * settleLoad(), which draws one medalist and redraws. The shuffle and the browser then replace the
 * drawn one, and modeOptions() hands it on with tier and group. A load's number, taken before the
 * wait, decides whether its result may still be shown.
 */
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"

#include "modes/historical/chooser_loads.h"
#include "modes/ui/historical/gold_medalist_picker.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "platform/error_text.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QColor kShadowFinalsAccent { 0xFF, 0xB3, 0x00 };
const QColor kShadowFinalsError { 0xF4, 0x43, 0x36 };
const QColor kShadowFinalsDim { 0x8B, 0x94, 0x9E };
// In pixels; a longer name is cut with an ellipsis and stands whole in the tooltip.
constexpr int kMedalistNameWidth = 260;

// Fixed notation with one digit after the point, rounded: 10 gives "10.0" and 9.96 does too.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString shadowFinalsTierLabel(FinalsCompetitionTier tier)
{
    return tier == FinalsCompetitionTier::nationalOpen ? QStringLiteral("National") : finalsTierLabel(tier);
}

ShadowFinalsLobbyScreen::ShadowFinalsLobbyScreen(
    players::Player player, CompetitionData* data, OpponentLobbyInputs inputs, const ModeHistoryHooks* history)
    : OpponentLobbyFrame(std::move(player), data, QStringLiteral("Rizuro Vorize"), training::MatchMode::shadowFinals,
        QStringLiteral("PICK A GOLD MEDALIST"), QStringLiteral("shadowFinalsLobbyStart"), std::move(inputs), history)
{
    setObjectName(QStringLiteral("ShadowFinalsLobbyScreen"));
    setAccent(kShadowFinalsAccent);
    open();
}

int ShadowFinalsLobbyScreen::countOf(FinalsCompetitionTier tier) const
{
    // A tier without an entry counts as 0; find() leaves the map unchanged, where operator[] would
    // add one.
    const auto found = m_counts.find(tier);
    return found == m_counts.end() ? 0 : found->second;
}

void ShadowFinalsLobbyScreen::ready()
{
    try {
        m_counts = data() != nullptr ? goldMedalistCountsByTier(*data(), eventGroup())
                                     : std::map<FinalsCompetitionTier, int> {};
    } catch (const std::exception& error) {
        // A failed count leaves no tier to choose: with the map empty each chip is disabled,
        // selectFinalsTierChip() refuses each tier, and no load is started.
        m_counts.clear();
        m_error = QStringLiteral("Failed to load finals data: ") + errorText(error);
        return;
    }
    // The tier must be set before the load, which takes its scope from m_tier.
    m_tier = firstTierWithGoldMedalists(m_counts);
    reloadGoldMedalists();
}

FavoriteScope ShadowFinalsLobbyScreen::favouriteScope() const
{
    return { player().id, eventGroup(), shadowFinalsKey(m_tier) };
}

QCoro::Task<> ShadowFinalsLobbyScreen::reloadGoldMedalists()
{
    // Tier and scope are copied before the wait, as a chip may change m_tier meanwhile. If tier
    // A's load 1 is still reading when tier B starts load 2, endLoad(1) answers false and A's
    // result is dropped, even when it arrives last.
    QPointer<ShadowFinalsLobbyScreen> self(this);
    const FinalsCompetitionTier tier = m_tier;
    const FavoriteScope scope = favouriteScope();
    const int load = beginLoad();
    QList<HistoricalFinalist> list;
    QSet<QString> names;
    std::optional<QString> failure;
    try {
        if (data() != nullptr) {
            list = goldMedalists(*data(), scope.eventGroup, tier);
        }
        // A failed favourites read fails the load as a whole: the medalists already read are not
        // shown.
        names = co_await readFavourites(scope);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // Only the newest tier's load is shown, and nothing once the lobby has gone.
    if (!self || !endLoad(load)) {
        co_return;
    }
    settleLoad(m_medalists, m_selected, std::move(list), names, failure, QStringLiteral("Failed to load finals data: "),
        QStringLiteral("No gold medalists in ") + shadowFinalsTierLabel(tier) + QStringLiteral(" for ")
            + scope.eventGroup);
}

void ShadowFinalsLobbyScreen::selectFinalsTierChip(FinalsCompetitionTier tier)
{
    if (tier == m_tier || countOf(tier) == 0) {
        return;
    }
    m_tier = tier;
    reloadGoldMedalists();
}

void ShadowFinalsLobbyScreen::pickRandomMedalist()
{
    // The medalist shown is not left out of the draw, so the same one can come again.
    drawAnew(m_medalists, m_selected);
}

QCoro::Task<> ShadowFinalsLobbyScreen::openGoldMedalistBrowser()
{
    // The lobby may be destroyed while the browser is open, so self is tested after the wait
    // before a member is touched.
    QPointer<ShadowFinalsLobbyScreen> self(this);
    GoldMedalistPickerInputs picker;
    // The entries are a copy of the list, while favouriteSet() shares the lobby's own set, so the
    // browser sees a star changed through the toggle in the same object. Closing without a choice
    // keeps the present medalist.
    picker.entries = m_medalists;
    picker.subtitle = shadowFinalsTierLabel(m_tier).toUpper();
    picker.favoriteNames = favouriteSet();
    picker.onToggleFavorite = favouriteToggle();
    picker.englishTitle = &englishCompetitionTitle;
    const std::optional<HistoricalFinalist> chosen = co_await openGoldMedalistPicker(this, std::move(picker));
    if (self && chosen) {
        m_selected = chosen;
        redraw();
    }
}

// Adds the chips in each case, then either the error card alone or the browse row with the chosen
// medalist's card below it.
void ShadowFinalsLobbyScreen::build(QVBoxLayout* content)
{
    addHeaderCard(content, shell::KitIcon::trophy, QStringLiteral("Rizuro Vorize"),
        QStringLiteral("Race a real ISSF gold medalist shot-by-shot under the exact finals timer. 2×5 first "
                       "stage + 7 elimination pairs. Decimal scoring. Every tenth matters."));
    // Widgets, not bare layouts: the frame's redraw removes the body's widgets.
    auto* chipRow = new QWidget;
    auto* chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        const int count = countOf(tier);
        auto* chip = new QPushButton(shadowFinalsTierLabel(tier) + QStringLiteral("  ") + QString::number(count));
        chip->setObjectName(QStringLiteral("shadowFinalsLobbyTier_") + toStoredName(tier));
        chip->setCheckable(true);
        chip->setChecked(tier == m_tier);
        chip->setEnabled(count > 0);
        // Faces of their own: white on the amber, or grey on the window's default button face, did not read.
        chip->setStyleSheet(tier == m_tier
                ? QStringLiteral("QPushButton { background: %1; color: #0d1117; font-weight: bold; border: 1px solid %1;"
                                 " border-radius: 6px; padding: 4px 8px; }")
                      .arg(kShadowFinalsAccent.name())
                : QStringLiteral("QPushButton { background: #161b22; color: #c9d1d9; border: 1px solid %1;"
                                 " border-radius: 6px; padding: 4px 8px; } QPushButton:disabled { color: %2; }")
                      .arg(kShadowFinalsDim.name(), kShadowFinalsDim.name()));
        // The tier is captured by value, as the loop's variable is gone by the time a chip is
        // clicked.
        connect(chip, &QPushButton::clicked, this, [this, tier] { selectFinalsTierChip(tier); });
        chips->addWidget(chip, 1);
    }
    content->addWidget(chipRow);
    // The button belongs to the frame and not to the body built here, so both texts are set at
    // each build; otherwise the start text would stay after a load has cleared the choice.
    startButton()->setText(m_selected ? QStringLiteral("START RIZURO VORIZE") : QStringLiteral("PICK A GOLD MEDALIST"));
    if (m_error) {
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("shadowFinalsLobbyErrorCard"));
        auto* row = new QHBoxLayout(card);
        QLabel* warning = LaneChooserFrame::addSign(nullptr, shell::KitIcon::warning, 22,
            shell::readableInkOn(kShadowFinalsError, shell::palette::background));
        warning->setObjectName(QStringLiteral("shadowFinalsLobbyErrorSymbol"));
        row->addWidget(warning);
        QLabel* text = lobbyLabel(*m_error, QStringLiteral("shadowFinalsLobbyError"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        content->addWidget(card);
        return;
    }
    auto* actionRow = new QWidget;
    auto* actions = new QHBoxLayout(actionRow);
    actions->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(
        QStringLiteral("Browse ") + QString::number(m_medalists.size()) + QStringLiteral(" Gold Medalists"));
    browse->setObjectName(QStringLiteral("shadowFinalsLobbyBrowse"));
    browse->setStyleSheet(shell::primaryButtonTextStyle());
    // The kit's group sign in the words' own ink on the orange face.
    browse->setIcon(
        shell::kitIcon(shell::KitIcon::groups, shell::readableTextOn(shell::palette::primary), 20));
    browse->setIconSize(QSize(20, 20));
    connect(browse, &QPushButton::clicked, this, [this] { openGoldMedalistBrowser(); });
    actions->addWidget(browse, 1);
    actions->addWidget(shuffleButton(QStringLiteral("shadowFinalsLobbyShuffle"), [this] { pickRandomMedalist(); }));
    content->addWidget(actionRow);
    if (m_selected) {
        addMedalistCard(content);
    }
}

// Needs a chosen medalist: m_selected is dereferenced without a test here, and build() makes that
// test first.
void ShadowFinalsLobbyScreen::addMedalistCard(QVBoxLayout* content)
{
    const HistoricalFinalist& medalist = *m_selected;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("shadowFinalsLobbyCard"));
    auto* column = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    QLabel* cup = LaneChooserFrame::addSign(nullptr, shell::KitIcon::trophy, 22,
        shell::readableInkOn(kShadowFinalsAccent, shell::palette::background));
    cup->setObjectName(QStringLiteral("shadowFinalsLobbyTrophy"));
    top->addWidget(cup);
    // Made empty first, so that the label's own font metrics can cut the name to the width.
    QLabel* name = lobbyLabel(QString(), QStringLiteral("shadowFinalsLobbyName"), QStringLiteral("font-weight: bold;"));
    name->setText(name->fontMetrics().elidedText(medalist.name, Qt::ElideRight, kMedalistNameWidth));
    name->setToolTip(medalist.name);
    top->addWidget(name, 1);
    top->addWidget(lobbyLabel(medalist.nation, QStringLiteral("shadowFinalsLobbyNation")));
    column->addLayout(top);
    QStringList series;
    for (double value : medalist.series) {
        series << oneDecimal(value);
    }
    // A total of 45.2 with the series 22.4 and 22.8 reads "45.2  ·  22.4 · 22.8".
    column->addWidget(lobbyLabel(oneDecimal(medalist.totalNumeric) + QStringLiteral("  ·  ")
            + series.join(QStringLiteral(" · ")),
        QStringLiteral("shadowFinalsLobbyScore")));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(
        lobbyLabel(englishCompetitionTitle(medalist.competition), QStringLiteral("shadowFinalsLobbyCompetition")));
    column->addWidget(lobbyLabel(medalist.city + QStringLiteral(", ") + medalist.country + QStringLiteral("  ·  ")
            + medalist.date,
        QStringLiteral("shadowFinalsLobbyPlace"), QStringLiteral("color: %1;").arg(kShadowFinalsDim.name())));
    content->addWidget(card);
}

// A new tier's load leaves the former medalist in m_selected until it settles; without the loading
// test START could pair that medalist with the new tier.
bool ShadowFinalsLobbyScreen::canStart() const
{
    return !isLoading() && m_selected.has_value();
}

QVariantMap ShadowFinalsLobbyScreen::modeOptions() const
{
    // Without a choice the opponent is an empty map. The tier goes out under its stored name, the
    // one that ends the chips' object names, not under the label shown.
    return { { QStringLiteral("shadowFinalsOpponent"),
                 m_selected ? lobbyOptionMap(historicalFinalistToMap(*m_selected)) : QVariantMap {} },
        { QStringLiteral("shadowFinalsTier"), toStoredName(m_tier) },
        { QStringLiteral("eventGroup"), eventGroup() } };
}

} // namespace tarvex::historical

#include "moc_shadow_finals_lobby_screen.cpp"
