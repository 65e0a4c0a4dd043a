#pragma once

#include "shell/ui/shell_icon.h"
#include "shell/ui/tappable_card.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace tarvex::shell
{

// One way of using the range, offered by the range-use chooser.
struct RangeUseChoice {
    QString title;
    QString tagline;
    QString description;
    ShellIcon icon = ShellIcon::targetCross;
    QColor accent;
    std::function<void()> action;
};

// A choice card: the icon in a rounded box tinted with the accent, the title
// in large bold white (at most four lines, shrunk to fit), the tagline in the
// accent (at most two lines) and the description in grey, faded out where it
// overflows. The whole card can be tapped.
class RangeUseCard : public TappableCard
{
    Q_OBJECT

public:
    explicit RangeUseCard(RangeUseChoice choice, QWidget* parent = nullptr);

    const RangeUseChoice& choice() const { return m_choice; }
    // Inner sizes follow the largest width a card may take.
    void setMaxWidth(double maxWidth);
    void activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RangeUseChoice m_choice;
    double m_maxWidth = 300;
};

} // namespace tarvex::shell
