#pragma once

#include "players/ui/match_mode_cards.h"
#include "training/match_mode.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

class AcademyEntryCard;
class MatchModeCard;

// Lays out the session cards of the solo trainer home: the leading card (the
// Academy, else Practice) beside or above the group of Practice and the
// shorter match and the group of the full match and finals.
class MatchModeCardPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kGap = 10.0;

    using CardDataProvider = std::function<MatchModeCardData(training::MatchMode mode)>;

    struct Callbacks {
        std::function<void(training::MatchMode mode)> select;
        std::function<void()> enterAcademy;
        std::function<void(const QString& key)> academyMode;
        // How many competitions the Academy's data hold; empty: the Academy card keeps its own figure.
        std::function<int()> academyCompetitionCount;
    };

    MatchModeCardPanel(QList<training::MatchMode> modes, std::optional<training::MatchMode> selected,
        const CardDataProvider& cardData, bool academyAvailable, Callbacks callbacks,
        shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    // Wide (columns) when the width exceeds 1.1 times the height; else stacked.
    static bool isWide(QSizeF size);
    // Where each listed mode's card goes within a panel of that size.
    static QHash<training::MatchMode, QRectF> layoutFor(const QList<training::MatchMode>& modes, QSizeF size);

    void setSelectedMode(std::optional<training::MatchMode> selected);
    std::optional<training::MatchMode> selectedMode() const { return m_selected; }
    bool isAcademyAvailable() const { return m_academyAvailable; }

    MatchModeCard* card(training::MatchMode mode) const;
    AcademyEntryCard* academyCard() const { return m_academy; }
    QList<training::MatchMode> modes() const { return m_modes; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QList<training::MatchMode> m_modes;
    std::optional<training::MatchMode> m_selected;
    bool m_academyAvailable;
    QHash<training::MatchMode, MatchModeCard*> m_cards;
    AcademyEntryCard* m_academy = nullptr;
};

} // namespace tarvex::players::ui
