#pragma once

#include "shell/app_mode.h"
#include "shell/ui/role_card.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tarvex::shell
{

class LogoMark;
class VersionFooter;

// Takes the range controller role: marks the controller active and starts a
// new navigation stack at the controller set-up.
void chooseRangeController(QWidget* context);
// End the controller session, save a new default settings row with the lane
// (TV) display role, then start a new navigation stack at the role's screen
// while context is still shown. A failed save is logged and the screen shown.
QCoro::Task<void> chooseLaneDisplay(QWidget* context);
QCoro::Task<void> chooseTvDisplay(QWidget* context);

// The range-operations view: one row of five role cards between a brand
// header with a back button and the version footer.
class RoleChooserScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinCardWidth = 100;
    static constexpr int kMaxCardWidth = 500;

    explicit RoleChooserScreen(QWidget* parent = nullptr);

    // The five cards, in their order on screen.
    static QList<RoleCard> cards(QWidget* context);

    QList<RoleCardView*> cardViews() const { return m_cards; }
    QToolButton* backButton() const { return m_back; }
    VersionFooter* footer() const { return m_footer; }
    double scaleFactor() const;
    int cardWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void layoutCards();

    QToolButton* m_back;
    LogoMark* m_logo;
    QLabel* m_brand;
    QLabel* m_pro;
    QWidget* m_cardArea;
    QList<RoleCardView*> m_cards;
    VersionFooter* m_footer;
    bool m_focusGiven = false;
};

} // namespace tarvex::shell
