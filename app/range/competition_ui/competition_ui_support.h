#pragma once

#include "competition/competition_records.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <exception>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
class ServiceLocator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range
{
class UsbBackupService;
class UsbResumeService;
}

namespace tarvex::competition
{
class CompetitionDocuments;
class CompetitionRepository;
class FirebaseCompetitionSyncService;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

struct CompetitionScreens;

// What the competition screens read and write through; a screen hands it to the screens it opens.
struct CompetitionUiServices {
    std::shared_ptr<competition::CompetitionRepository> repository;
    std::shared_ptr<competition::FirebaseCompetitionSyncService> publisher;
    std::shared_ptr<range::UsbBackupService> usbBackup;
    std::shared_ptr<competition::CompetitionDocuments> documents;
    std::shared_ptr<shell::SystemActions> actions;
    // The drive backup's resume, found when a resume starts: building it reaches the cloud's secret
    // store. None when nothing registered it.
    std::function<std::shared_ptr<range::UsbResumeService>()> usbResume;
    // The pages other modules build (day planner, relays, finals, ...); the application owns them.
    // None: every such page is the shell's not-available page.
    const CompetitionScreens* screens = nullptr;

    // The registry's services; defaults for the seams nothing has registered.
    static CompetitionUiServices registered(
        shell::ServiceLocator& locator, const CompetitionScreens* screens = nullptr);
};

// The snack bar colours of the competition screens.
namespace snackColours
{
inline const QColor success { 0x3F, 0xB9, 0x50 };
inline const QColor failure { 0xF8, 0x51, 0x49 };
inline const QColor notice { 0xFF, 0x98, 0x00 };
} // namespace snackColours

// 8/6/2026: day, month and four-digit year without leading zeros.
QString formatDayMonthYear(const QDateTime& time);

// A pushed competition screen that hands back whether it changed something: true from finish(),
// false when it is left in any other way.
class CompetitionResultScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CompetitionResultScreen(QWidget* parent = nullptr);

    bool isFinished() const { return m_finished; }
    // Hands true back and pops the screen.
    void finish();

Q_SIGNALS:
    void finished(bool changed);

private:
    bool m_finished = false;
};

// Pushes the screen on the navigator of context and waits until it is closed; for a result screen
// its answer, else false.
QCoro::Task<bool> pushAndWait(QWidget* context, QWidget* screen);

// Shows the message on the window of the screen while the screen is still shown.
void showSnack(QWidget* screen, const QString& text, const QColor& colour, int durationMs = 4000);
bool isStillShown(const QPointer<QWidget>& screen);
// Takes a rebuilt part out of its screen at once and deletes it later: it may hold the sender of
// the click that led to the rebuild.
void retire(QWidget* widget);
// Retires every item of the layout but the last keepLast ones (a closing stretch, say).
void retireItems(QLayout* layout, int keepLast = 0);

struct ConfirmQuestion {
    QString title;
    QString text;
    QString noLabel = QStringLiteral("Cancel");
    QString yesLabel;
    QColor yesColour;
};
// The dialog's closing row: a flat no button (confirmNo) closing with false and a yes button
// (confirmYes) closing with true.
void addNoYesButtons(QVBoxLayout* layout, QWidget* content, shell::ModalOverlay* overlay,
    const QString& noLabel, const QString& yesLabel, const QColor& yesColour);
// The text of a caught error.
QString caughtErrorText(const std::exception_ptr& error);

// True only for the yes button (confirmYes); Cancel (confirmNo) and a tap outside are no.
QCoro::Task<bool> askQuestion(QWidget* context, ConfirmQuestion question);

// The title bar of a competition screen: back button, title and the actions added to it.
class CompetitionTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CompetitionTitleBar(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* backButton() const { return m_back; }
    // The back button as the way out of a selection: the kit's painted close in the bar's ink (the
    // range machine's fonts draw the cross character in colour or as an empty box), else its arrow.
    void showBackAsClose(bool close);
    // Adds an action at the right end; the button takes the object name.
    QToolButton* addAction(const QString& objectName, const QString& text, const QString& toolTip);
    // The same with a kit icon in place of a text, in the bar's text colour unless given an ink of
    // its own (a red delete); its tooltip names it.
    QToolButton* addIconAction(
        const QString& objectName, shell::KitIcon icon, const QString& toolTip, const QColor& ink = QColor());
    // A worded action on a face of its colour (the green way to the live relays), its icon beside
    // its words, both in the ink that reads on that face.
    QToolButton* addFilledAction(
        const QString& objectName, shell::KitIcon icon, const QString& text, const QColor& face);
    // Draws an action's icon anew, for one whose sign follows a state.
    void setActionIcon(QToolButton* button, shell::KitIcon icon, const QColor& ink = QColor()) const;
    // The USB backup entry: a green plug and "USB Backup Active" while a backup runs, the plug crossed
    // out and "Setup USB Backup" while none is set up.
    void showUsbBackupState(QToolButton* button, bool active) const;
    void addWidget(QWidget* widget);

Q_SIGNALS:
    void backRequested();

private:
    QToolButton* m_back;
    // Shortened to the bar's room, whole in its tooltip: a long title at its size would push the
    // bar's actions, and the window, wider.
    shell::ElidedLinesLabel* m_title;
};

// A card that runs its action when tapped and, when given one, another after a long press.
class TapCard : public QFrame
{
    Q_OBJECT

public:
    TapCard(std::function<void()> onTap, QWidget* parent, std::function<void()> onLongPress = {});

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    QTimer m_hold;
    bool m_held = false;
};

// The screen's column with the title bar on top; back pops the screen unless told otherwise.
QVBoxLayout* layOutScreen(QWidget* screen, CompetitionTitleBar* bar, bool backPops = true);

// A label with the role text style; object name as given.
QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent, int pointSize = 0,
    bool bold = false, const QColor& colour = {});
QPushButton* makeButton(
    const QString& objectName, const QString& text, QWidget* parent, const QColor& colour = {});
// A label showing the kit's sign, side pixels square, in ink (the parent's faint placeholder ink
// when none is given): an empty list's sign. The range machine's fonts draw picture characters in
// colour or as empty boxes.
QLabel* makeSignLabel(
    const QString& objectName, shell::KitIcon icon, QWidget* parent, int side, const QColor& ink = {});
// A line of words led by the kit's sign in the theme's text colour (a card's venue, its date): the
// words' label takes the object name, the sign's the same name with "Sign" after it.
QWidget* makeSignedLine(const QString& objectName, shell::KitIcon icon, const QString& text, QWidget* parent);
// Draws the kit's sign anew on such a label, for one whose sign follows a state.
void showSign(QLabel* label, shell::KitIcon icon, int side, const QColor& ink = {});
// A small flat button showing a kit icon in ink (a card's edit, its red delete); its tooltip names it.
QPushButton* makeIconButton(const QString& objectName, shell::KitIcon icon, const QString& toolTip,
    QWidget* parent, const QColor& ink);

// A scrolling list of rows, a stretch kept last; *list receives the rows' parent. A height of 0
// lets the list take the column's spare room.
QVBoxLayout* addScrollingRows(QVBoxLayout* layout, QWidget* owner, int height, QWidget** list);
// A sheet's Cancel, which dismisses the overlay, and its confirming button, which runs
// onConfirm and closes the overlay with true.
QPushButton* addCancelAndConfirm(QVBoxLayout* layout, QWidget* owner, shell::ModalOverlay* overlay,
    const QString& confirmName, std::function<void()> onConfirm);

} // namespace tarvex::range::contest
