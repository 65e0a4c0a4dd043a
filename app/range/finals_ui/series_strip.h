#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"
#include "training/shot.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvex::range::finals_ui
{

struct StripRow {
    enum class Tone { grey, white, red };
    QString number;
    QString value;
    Tone tone = Tone::white;
    bool operator==(const StripRow&) const = default;
};

struct StripCard {
    enum class Kind { sighter, match, shootOff };
    Kind kind = Kind::match;
    QString label;
    QList<StripRow> rows;
    QString total;
    bool current = false;
    bool operator==(const StripCard&) const = default;
};

// The cards of the strip in their order: sighter blocks, match blocks each followed by the shoot-off
// held in it, then a shoot-off of unknown place. currentCard is a match card's index.
QList<StripCard> seriesStripCards(const QList<training::Shot>& sighters, const QList<finals::FinalsLaneShot>& shots,
    std::optional<int> currentCard, const QList<Json>& shootOffRows);

// A finalist's whole final as small score cards, one per five shots; "No shots yet" while there is
// nothing to show.
class SeriesStrip : public QWidget
{
    Q_OBJECT

public:
    SeriesStrip(const QList<training::Shot>& sighters, const QList<finals::FinalsLaneShot>& shots,
        std::optional<int> currentCard, const QList<Json>& shootOffRows, QWidget* parent = nullptr);

    const QList<StripCard>& cards() const { return m_cards; }

private:
    QWidget* makeCard(const StripCard& card, int index);

    QList<StripCard> m_cards;
};

} // namespace tarvex::range::finals_ui
