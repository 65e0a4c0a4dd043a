#pragma once

#include "modes/academy/academy_tour_pages.h"
#include "modes/academy/ui/academy_ui_services.h"
#include "lane_display/academy_session_context.h"
#include "players/player.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace tarvex::academy
{

class AcademyDialogFrame;
class AcademyTourPageCard;

// The guided tour of the eight modes: ten pages in a pager with dots, Previous and Next, and the
// two ways out: closing (which dismisses the tour only from "Skip tour" or "Got it, let's go" with
// the box ticked) and opening a mode from its page.
class AcademyTourDialog : public QWidget
{
    Q_OBJECT

public:
    struct Desktop {
        players::Player player;
        std::optional<QString> startKey;
        std::function<void(const players::Player&)> onClosed;
    };
    struct Lane {
        lane_display::AcademySessionContext context;
        std::function<void(const std::optional<players::Player>&)> onClosed;
        std::function<void(const QString& modeKey)> openMode;
    };

    AcademyTourDialog(AcademyUiServicesPtr services, Desktop desktop, QWidget* parent = nullptr);
    AcademyTourDialog(AcademyUiServicesPtr services, Lane lane, QWidget* parent = nullptr);

    // The dialog in its frame: pushed as a page on the desktop, over the window on the lane display.
    static AcademyDialogFrame* desktopPage(AcademyUiServicesPtr services, Desktop desktop);
    static AcademyDialogFrame* openOverLane(QWidget* context, AcademyUiServicesPtr services, Lane lane);

    int position() const { return m_position; }
    bool dontShowAgain() const { return m_dontShowAgain; }
    AcademyTourPageCard* currentCard() const;
    void goTo(int position);

    QCoro::Task<> closeAcademyTour(bool commit);
    QCoro::Task<> openModeFromTour(QString modeKey);

private:
    void build(int startPosition);
    void refreshNavigation();
    AcademyDialogFrame* frame() const;
    bool isOpen() const;
    void handClosed();
    // The dismissal through the host's route; the record becomes what it answered.
    QCoro::Task<> storeDismissal();

    AcademyUiServicesPtr m_services;
    AcademyHost m_host;
    std::optional<Desktop> m_desktop;
    std::optional<Lane> m_lane;
    std::optional<players::Player> m_player;
    AcademyStats m_stats;
    int m_position = 0;
    bool m_dontShowAgain = false;
    bool m_leaving = false;
    QStackedWidget* m_pager = nullptr;
    QList<AcademyTourPageCard*> m_cards;
    QList<QLabel*> m_dots;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
};

// Pushes the desktop page of a mode for the player, out of the pages handed in; false, without
// navigation, for a key that has none.
bool openAcademyModePage(QWidget* context, const players::PlayerPages* pages, const QString& modeKey,
    const players::Player& player);

} // namespace tarvex::academy
