#pragma once

#include "shell/ui/range_use_card.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tarvex::shell
{

// The sizes of the range-use chooser for one window size.
struct RangeUseLayout {
    double factor = 1.0;
    double margin = 0;
    double gap = 0;
    double headerHeight = 0;
    double bottomGap = 0;
    double cardMaxWidth = 0;
    double cardMaxHeight = 0;
    double questionFontSize = 0;
    // The three cards, each centred in its column.
    QList<QRectF> cards;

    static RangeUseLayout forSize(const QSizeF& size);
};

// The first screen of range operations once the controller is set up: how
// the range is used (practice, competition, or a race against a historical
// field), or Home to leave range operations.
class RangeUseChooser : public QWidget
{
    Q_OBJECT

public:
    explicit RangeUseChooser(QWidget* parent = nullptr);

    // The three choices, in their order on screen.
    static QList<RangeUseChoice> choices(QWidget* context);

    QToolButton* homeButton() const { return m_home; }
    QLabel* question() const { return m_question; }
    QList<RangeUseCard*> cards() const { return m_cards; }
    RangeUseLayout currentLayout() const { return RangeUseLayout::forSize(QSizeF(size())); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void goHome();

    QToolButton* m_home;
    QLabel* m_question;
    QList<RangeUseCard*> m_cards;
};

} // namespace tarvex::shell
