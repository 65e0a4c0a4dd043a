/*
 * Creates one child card per listed mode and places them in weighted groups. layoutFor works out
 * the geometry without touching a widget, and relayout applies it at construction and on each
 * resize. A tap only calls back to the owner: the marked card changes when the owner calls
 * setSelectedMode. The Academy card is kept apart from the others in m_academy, so code that walks
 * m_cards has to handle it separately.
 */
#include "players/ui/match_mode_card_panel.h"

#include "players/ui/academy_entry_card.h"
#include "players/ui/match_mode_card.h"

#include <numeric>

namespace tarvex::players::ui
{

using training::MatchMode;

namespace
{

// modes and parts run in parallel: layoutFor finds a card's share by the index of its mode, so
// both lists must grow together.
struct Group {
    QList<MatchMode> modes;
    // Share of each card along the group's own direction.
    QList<double> parts;
    // Share of the group along the panel's main direction.
    double weight = 1.0;
};

// Splits length into pieces by parts with gaps between them.
QList<double> split(double length, const QList<double>& parts, double gap)
{
    // The gaps come off first and the rest is shared out: 320 with parts 5, 4, 3 and a gap of 10
    // leaves 300, giving 125, 100 and 75. A length smaller than its gaps gives zero-sized pieces,
    // not negative ones.
    const double total = std::accumulate(parts.begin(), parts.end(), 0.0);
    const double free = std::max(0.0, length - gap * (parts.size() - 1));
    QList<double> pieces;
    for (double part : parts) {
        pieces << (total > 0 ? free * part / total : 0.0);
    }
    return pieces;
}

} // namespace

bool MatchModeCardPanel::isWide(QSizeF size)
{
    return size.width() > 1.1 * size.height();
}

QHash<MatchMode, QRectF> MatchModeCardPanel::layoutFor(const QList<MatchMode>& modes, QSizeF size)
{
    // Groups become columns when wide and rows when stacked. With all five modes in 620 x 410 the
    // columns are 250, 200 and 150 wide, starting at 0, 260 and 470. The middle one splits its
    // height 2 : 1, so match40 gets 133.3 of the 400 left after the gap.
    const bool wide = isWide(size);
    const bool academy = modes.contains(MatchMode::txAcademy);
    const MatchMode leadMode = academy ? MatchMode::txAcademy : MatchMode::practice;

    QList<Group> groups;
    if (modes.contains(leadMode)) {
        groups << Group { { leadMode }, { 1.0 }, 5.0 };
    }
    Group middle;
    middle.weight = wide ? 4.0 : 3.0;
    // Without the Academy, Practice is already the lead card and must not be placed a second time.
    if (academy && modes.contains(MatchMode::practice)) {
        middle.modes << MatchMode::practice;
        middle.parts << (wide ? 2.0 : 3.0);
    }
    if (modes.contains(MatchMode::match40)) {
        middle.modes << MatchMode::match40;
        middle.parts << (wide ? 1.0 : 2.0);
    }
    Group last;
    last.weight = 3.0;
    for (MatchMode mode : { MatchMode::match60, MatchMode::finals }) {
        if (modes.contains(mode)) {
            last.modes << mode;
            last.parts << 1.0;
        }
    }
    // Empty groups are left out, so they take neither a share nor a gap. Practice alone fills the
    // whole panel.
    for (const Group& group : { middle, last }) {
        if (!group.modes.isEmpty()) {
            groups << group;
        }
    }

    QList<double> weights;
    for (const Group& group : groups) {
        weights << group.weight;
    }
    const QList<double> spans = split(wide ? size.width() : size.height(), weights, kGap);

    QHash<MatchMode, QRectF> rects;
    double along = 0.0;
    for (int g = 0; g < groups.size(); ++g) {
        const Group& group = groups.at(g);
        const QList<double> pieces = split(wide ? size.height() : size.width(), group.parts, kGap);
        double across = 0.0;
        for (int i = 0; i < group.modes.size(); ++i) {
            // The same two lengths swap axes: spans run along the panel's main direction, pieces
            // across it.
            const QRectF rect = wide ? QRectF(along, across, spans.at(g), pieces.at(i))
                                     : QRectF(across, along, pieces.at(i), spans.at(g));
            rects.insert(group.modes.at(i), rect);
            across += pieces.at(i) + kGap;
        }
        along += spans.at(g) + kGap;
    }
    return rects;
}

MatchModeCardPanel::MatchModeCardPanel(QList<MatchMode> modes, std::optional<MatchMode> selected,
    const CardDataProvider& cardData, bool academyAvailable, Callbacks callbacks, shell::FrameTicker* ticker,
    QWidget* parent)
    : QWidget(parent)
    , m_modes(std::move(modes))
    , m_selected(selected)
    , m_academyAvailable(academyAvailable)
{
    setObjectName(QStringLiteral("matchModeCardPanel"));
    const bool hasAcademy = m_modes.contains(MatchMode::txAcademy);
    for (int i = 0; i < m_modes.size(); ++i) {
        const MatchMode mode = m_modes.at(i);
        const MatchModeCardData data = cardData ? cardData(mode) : matchModeCardData(mode, {});
        if (mode == MatchMode::txAcademy) {
            m_academy = new AcademyEntryCard(data, ticker, this);
            m_academy->setLocked(!academyAvailable);
            m_academy->setSelected(selected == MatchMode::txAcademy);
            m_academy->setFirst(i == 0);
            if (callbacks.academyCompetitionCount) {
                m_academy->setCompetitionCount(callbacks.academyCompetitionCount());
            }
            if (academyAvailable) {
                m_academy->setOnTap(callbacks.enterAcademy);
                m_academy->setOnAcademyMode(callbacks.academyMode);
            } else {
                // A locked Academy reports a selection instead of entering. The lambda copies the
                // callback because the constructor's callbacks argument is gone by the time of a
                // tap.
                m_academy->setOnTap([select = callbacks.select] {
                    if (select) {
                        select(MatchMode::txAcademy);
                    }
                });
            }
            continue;
        }
        auto* card = new MatchModeCard(mode, data, ticker, this);
        card->setSelected(selected == mode);
        // Has to agree with the lead mode in layoutFor, so that the card given the largest group
        // also uses the large proportions.
        card->setLead(!hasAcademy && mode == MatchMode::practice);
        card->setFirst(i == 0);
        card->setOnTap([select = callbacks.select, mode] {
            if (select) {
                select(mode);
            }
        });
        m_cards.insert(mode, card);
    }
    relayout();
}

void MatchModeCardPanel::setSelectedMode(std::optional<MatchMode> selected)
{
    m_selected = selected;
    // An empty selection equals no key, so it clears the mark on every card.
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        it.value()->setSelected(selected == it.key());
    }
    if (m_academy != nullptr) {
        m_academy->setSelected(selected == MatchMode::txAcademy);
    }
}

MatchModeCard* MatchModeCardPanel::card(MatchMode mode) const
{
    // Gives null for a mode without a card here, and for txAcademy, whose card comes from
    // academyCard().
    return m_cards.value(mode, nullptr);
}

void MatchModeCardPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MatchModeCardPanel::relayout()
{
    const QHash<MatchMode, QRectF> rects = layoutFor(m_modes, QSizeF(size()));
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        // Rectangles are found by mode; one without a matching widget is skipped.
        QWidget* view = it.key() == MatchMode::txAcademy ? static_cast<QWidget*>(m_academy) : card(it.key());
        if (view != nullptr) {
            view->setGeometry(it.value().toRect());
        }
    }
}

} // namespace tarvex::players::ui

#include "moc_match_mode_card_panel.cpp"
