/*
 * Lets a shooter race a real athlete of a chosen level, loading the opponents in coroutines that
 * the page does not wait for. A level change starts loadShadowMatchOpponents(), which draws a
 * random opponent and then starts loadOpponentFavorites() for the same level. Both compare their
 * number with m_generation after waiting, so the result of an overtaken load is dropped. The
 * picker sheet works on the page's own set of favourites and reports changes through
 * toggleOpponentFavorite(). The coroutines watch the page with a QPointer, as it can be destroyed
 * during any wait.
 */
#include "modes/ui/historical/lane/shadow_match_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/favorite_opponent_store.h"
#include "modes/ui/historical/opponent_picker.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kShadowMatchTag = QStringLiteral("[SoloShadowMatch]");

struct ShadowLevel {
    const char* level;
    shell::KitIcon icon;
    QColor accent;
    const char* description;
};

const ShadowLevel kShadowLevels[]
    = { { "Beginner", shell::KitIcon::walking, kLaneGreen, "Club-level shooters" },
          { "Amateur", shell::KitIcon::running, kLaneOrange, "National-level shooters" },
          { "Pro", shell::KitIcon::targetCross, kLaneBlue, "International competitors" },
          { "Elite", shell::KitIcon::medal, kLanePurple, "World-class athletes" },
          { "Champion", shell::KitIcon::trophy, kLaneAmber, "Olympic medalists & World Champions" } };

// The reference points into the static table and stays valid. An unknown level takes the Beginner
// entry, so build() has an accent to draw with.
const ShadowLevel& shadowLevelOf(const QString& level)
{
    for (const ShadowLevel& option : kShadowLevels) {
        if (level == QLatin1String(option.level)) {
            return option;
        }
    }
    return kShadowLevels[0];
}

// "<year> · <competition>" and ", <city>" when there is one; empty without a competition.
QString competitionLine(const HistoricalAthleteEntry& entry)
{
    if (entry.competition.isEmpty()) {
        return {};
    }
    // The year is the first four characters, so the date has to begin with it: "2019-05-12" with
    // "World Cup" and "Munich" gives "2019 · World Cup, Munich".
    QString line = entry.date.left(4) + QStringLiteral(" · ") + entry.competition;
    if (!entry.city.isEmpty()) {
        line += QStringLiteral(", ") + entry.city;
    }
    return line;
}

} // namespace

ShadowMatchChooser::ShadowMatchChooser(
    LaneChooserInputs inputs, std::function<void(ShadowMatchChoice)> onChosen)
    : LaneChooserFrame(std::move(inputs), QStringLiteral("Vidovu Rizod"), kShadowMatchTag,
        QStringLiteral("START MATCH"), QStringLiteral("solo_shadow_setup_start"))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("ShadowMatchChooser"));
    open();
}

void ShadowMatchChooser::ready()
{
    // Starts the load and returns at its first wait; the task is not kept.
    loadShadowMatchOpponents();
}

QCoro::Task<> ShadowMatchChooser::loadShadowMatchOpponents()
{
    QPointer<ShadowMatchChooser> self(this);
    // Each load takes the next number. If Pro is load 2 and Elite is clicked before it ends, Elite
    // is load 3, and Pro's late list fails the 2 against 3 comparison below.
    const int generation = ++m_generation;
    // Copied before the wait, because m_level can change while the opponents are being read.
    const QString level = m_level;
    const QString group = inputs().eventGroup();
    // Set before the redraw so that build() shows the indicator and canStart() refuses while the
    // old opponents are still held.
    setLoading(true);
    m_error.reset();
    redraw();
    QList<HistoricalAthleteEntry> list;
    try {
        // A supplied opponent source goes before the competition data; with neither, the list
        // stays empty and ends in the error text.
        if (inputs().shadowOpponents) {
            list = co_await inputs().shadowOpponents(group, level);
        } else if (inputs().data != nullptr) {
            QPointer<CompetitionData> data(inputs().data);
            list = co_await data->loadShadowOpponents(group, level);
        }
    } catch (const std::exception& error) {
        // Uses only locals and the file's constant, since the page may already be gone when the
        // exception arrives.
        debugPrint(kShadowMatchTag + QStringLiteral(" opponent load failed for ") + group + QLatin1Char('/')
            + level + QStringLiteral(": ") + errorText(error));
        list.clear();
    }
    // The page is tested first, as m_generation belongs to it. An overtaken load leaves the
    // loading state alone, because that now belongs to the newer load.
    if (!self || generation != m_generation) {
        co_return;
    }
    setLoading(false);
    m_opponents = list;
    // Names of the previous level must not mark opponents of this one while the new favourites are
    // being read.
    m_favorites->clear();
    if (m_opponents.isEmpty()) {
        m_selected.reset();
        m_error = QStringLiteral("No opponents with shot data found for ") + level + QStringLiteral(" level");
    } else {
        m_error.reset();
        // The list is not empty here, so the index range 0 to size - 1 exists.
        m_selected = m_opponents.at(inputs().random(m_opponents.size()));
    }
    redraw();
    // Not awaited: the opponents are already on screen and the favourites follow with a redraw of
    // their own.
    loadOpponentFavorites(generation, level);
}

// The level is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could outlast the caller's string.
QCoro::Task<> ShadowMatchChooser::loadOpponentFavorites(int generation, QString level)
{
    // Favourites need both a store and a player; without either the set stays empty.
    if (!inputs().favorites || !inputs().playerId) {
        co_return;
    }
    QPointer<ShadowMatchChooser> self(this);
    // An own shared pointer keeps the store alive until the read ends, even if the page goes
    // first.
    std::shared_ptr<FavoriteOpponentStore> store = inputs().favorites;
    QList<QString> names;
    try {
        names = co_await store->getFavoriteOpponents(*inputs().playerId, inputs().eventGroup(), level);
    } catch (const std::exception&) {
        // Favourites are optional here: a failed read leaves the set empty and the opponents
        // usable.
        co_return;
    }
    if (!self || generation != m_generation) {
        co_return;
    }
    *m_favorites = QSet<QString>(names.cbegin(), names.cend());
    redraw();
}

QCoro::Task<> ShadowMatchChooser::toggleOpponentFavorite(QString name, bool add)
{
    if (!inputs().favorites || !inputs().playerId) {
        co_return;
    }
    QPointer<ShadowMatchChooser> self(this);
    std::shared_ptr<FavoriteOpponentStore> store = inputs().favorites;
    // Player, group and level are copied before the wait, so the store call does not depend on the
    // page staying open.
    const QString playerId = *inputs().playerId;
    const QString group = inputs().eventGroup();
    const QString level = m_level;
    try {
        if (add) {
            co_await store->addFavoriteOpponent(playerId, name, group, level);
        } else {
            co_await store->removeFavoriteOpponent(playerId, name, group, level);
        }
    } catch (const std::exception&) {
        // The set changes only after the store call succeeded, so a failed change leaves the shown
        // favourites as they were.
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (add) {
        m_favorites->insert(name);
    } else {
        m_favorites->remove(name);
    }
    redraw();
}

void ShadowMatchChooser::selectLevel(const QString& level)
{
    // A click on the current level keeps the drawn opponent and starts no load.
    if (level == m_level) {
        return;
    }
    // Has to come before the load, which reads the level from this member.
    m_level = level;
    redraw();
    loadShadowMatchOpponents();
}

QCoro::Task<> ShadowMatchChooser::browse()
{
    QPointer<ShadowMatchChooser> self(this);
    OpponentPickerInputs picker;
    picker.opponents = m_opponents;
    // Hands over the pointer and not a copy of the names, so the sheet and
    // toggleOpponentFavorite() work on one set.
    picker.favoriteNames = m_favorites;
    // Holds the watched pointer instead of this, so a toggle that arrives after the page is gone
    // does nothing.
    picker.onToggleFavorite = [self](QString name, bool add) -> QCoro::Task<> {
        if (self) {
            co_await self->toggleOpponentFavorite(name, add);
        }
    };
    picker.generation = PickerGeneration::laneDisplay;
    const std::optional<HistoricalAthleteEntry> chosen = co_await openOpponentPicker(this, std::move(picker));
    if (self && chosen) {
        m_selected = chosen;
        redraw();
    }
}

void ShadowMatchChooser::build(QVBoxLayout* content)
{
    const ShadowLevel& current = shadowLevelOf(m_level);
    addHeader(content, QStringLiteral("solo_shadow_setup_header"), current.accent,
        training::eventFullName(inputs().event) + QStringLiteral("  ·  ") + inputs().eventGroup(),
        QStringLiteral(
            "Race shot-by-shot against a real athlete from a real ISSF competition. Their shot fires "
            "first — see their score, feel the pressure, then fire yours."));
    content->addWidget(addText(nullptr, QStringLiteral("CHOOSE YOUR OPPOSITION"), 11, kLaneGrey, true));
    for (const ShadowLevel& option : kShadowLevels) {
        const QString level = QLatin1String(option.level);
        const bool selected = level == m_level;
        QPushButton* row
            = addRow(content, QStringLiteral("solo_shadow_tier_") + level, option.accent, selected);
        addSign(row, option.icon, 22, option.accent);
        QWidget* texts = addRowTexts(row);
        addText(texts, level.toUpper(), 15, option.accent, true);
        QString line = QLatin1String(option.description);
        // The count is left out during a load, when m_opponents still holds the previous level's
        // list.
        if (selected && !isLoading()) {
            line += QStringLiteral(" · ") + QString::number(m_opponents.size()) + QStringLiteral(" athletes");
        }
        addText(texts, line, 12, kLaneGrey, false, QStringLiteral("solo_shadow_tier_line"));
        addRowEnd(row, selected, option.accent);
        connect(row, &QPushButton::clicked, this, [this, level] { selectLevel(level); });
    }
    // Checked after the rows are drawn, so another level can be chosen while one is loading.
    if (isLoading()) {
        addLoadingIndicator(content);
        return;
    }
    if (m_error) {
        addError(content, *m_error, QStringLiteral("solo_shadow_setup_error"));
        return;
    }
    if (!m_selected) {
        return;
    }
    QWidget* card = addCard(content, QStringLiteral("solo_shadow_setup_opponent"), current.accent, 1.0);
    addText(card, m_selected->name, 18, lane_display::laneSurface::text, true,
        QStringLiteral("solo_shadow_setup_name"));
    addText(card, m_selected->nation + QStringLiteral("  •  Rank #") + QString::number(m_selected->rank), 13,
        kLaneGrey);
    if (const QString line = competitionLine(*m_selected); !line.isEmpty()) {
        addText(card, line, 12, kLaneGrey, false, QStringLiteral("solo_shadow_setup_competition"));
    }
    addText(card, m_selected->total, 20, current.accent, true, QStringLiteral("solo_shadow_setup_total"));
    QWidget* chips = addBox(card);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (int series : m_selected->series) {
        QLabel* chip = addText(nullptr, QString::number(series), 11, lane_display::laneSurface::text, false,
            QStringLiteral("solo_shadow_setup_series"));
        // A small chip of its own on the card, tinted with the level's colour.
        chip->setWordWrap(false);
        // The three-string arg() fills the places in a single pass, so a percent sign inside a
        // colour's text is not taken for a placeholder.
        chip->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; background: %2; border: 1px solid %3;"
                                           " border-radius: 6px; padding: 2px 6px;")
                                .arg(lane_display::laneCss(lane_display::laneSurface::text),
                                    lane_display::laneCss(current.accent, 0.18),
                                    lane_display::laneCss(current.accent, 0.45)));
        // The chip was made without a parent; adding it to this layout puts it under the box,
        // which then owns it.
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    card->layout()->addWidget(chips);
    addText(card, QString::number(m_selected->numShots) + QStringLiteral(" shots with per-shot coordinates"),
        12, kLaneGrey);
    QWidget* actions = addBox(card);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* shuffle = signedButton(shell::KitIcon::shuffle, QStringLiteral("Random opponent"),
        current.accent, actions, QStringLiteral("solo_shadow_shuffle"));
    QPushButton* browseButton = signedButton(shell::KitIcon::groups, QStringLiteral("Browse opponents"),
        current.accent, actions, QStringLiteral("solo_shadow_browse"));
    browseButton->setEnabled(!m_opponents.isEmpty());
    row->addWidget(shuffle);
    row->addWidget(browseButton);
    card->layout()->addWidget(actions);
    // Draws again from the list already loaded, with no new read; the same opponent can come up
    // again.
    connect(shuffle, &QPushButton::clicked, this, [this] {
        if (!m_opponents.isEmpty()) {
            m_selected = m_opponents.at(inputs().random(m_opponents.size()));
            redraw();
        }
    });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
}

bool ShadowMatchChooser::canStart() const
{
    // Both tests are needed: during a load m_selected is still the previous level's opponent while
    // m_level is already the new one.
    return !isLoading() && m_selected.has_value();
}

void ShadowMatchChooser::start()
{
    // Dereferences the selection, so it relies on what canStart() checks.
    ShadowMatchChoice choice { *m_selected, m_level, inputs().eventGroup(), shooterNation() };
    // Calling an empty std::function would throw, so without a callback the page just leaves.
    if (m_onChosen) {
        m_onChosen(choice);
    }
    leave();
}

} // namespace tarvex::historical

#include "moc_shadow_match_chooser.cpp"
