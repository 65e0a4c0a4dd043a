#pragma once

#include "modes/historical/historical_queries.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::shell
{
class Navigator;
} // namespace tarvex::shell

namespace tarvex::historical
{

class FavoriteOpponentStore;

// What the launcher gives every lane chooser: the shooter, the event, the lane display's data and
// the stores the choosers read.
struct LaneChooserInputs {
    QString shooterId;
    QString shooterName;
    training::EventType event = training::EventType::airRifle10m;
    bool isMale = true;
    // Only a saved player keeps favourites.
    std::optional<QString> playerId;
    // The lane display's instance; none shows the empty states.
    CompetitionData* data = nullptr;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<FavoriteOpponentStore> favorites;
    RandomIndex random = unseededRandomIndex();
    // The shadow list of a group and level; the data's own file read when unset.
    std::function<QCoro::Task<QList<HistoricalAthleteEntry>>(QString group, QString level)> shadowOpponents;
    // The kept athlete's past runs of the mode, over the chooser; unset for the guest.
    std::function<void(shell::Navigator& navigator)> history;

    QString eventGroup() const { return eventGroupFor(event, isMale); }
};

// The screen every lane chooser shares: a title bar whose back arrow leaves without a choice, a
// scrolling column built anew on every redraw, and a start button at the bottom. The opening
// waits for the lane display's data, starting its load when nothing has.
class LaneChooserFrame : public QWidget
{
    Q_OBJECT

public:
    const LaneChooserInputs& inputs() const { return m_inputs; }
    const QString& shooterNation() const { return m_nation; }
    bool isLoading() const { return m_loading; }
    QPushButton* startButton() const { return m_start; }
    // A painted sign of the kit in the colour (a tier's, a level's, a competition's, a challenge stage's), of
    // the side in pixels, added to the parent's layout when it has one: a pictograph of the text faces would
    // be drawn in its own colours, whatever the row's.
    static QLabel* addSign(QWidget* parent, shell::KitIcon sign, int side, const QColor& colour);

signals:
    // The chooser leaves its navigator, after a choice or without one.
    void left();

protected:
    LaneChooserFrame(LaneChooserInputs inputs, const QString& title, const QString& tag,
        const QString& startText, const QString& startKey, QWidget* trailing = nullptr);

    // Runs the country read beside waitForData; ready() follows once the data is in.
    void open();
    virtual void ready() = 0;
    virtual void build(QVBoxLayout* content) = 0;
    virtual bool canStart() const = 0;
    virtual void start() = 0;

    void redraw();
    // Leaves the chooser (after a choice or the back arrow).
    void leave();
    void setLoading(bool loading) { m_loading = loading; }
    const QString& tag() const { return m_tag; }

    // Building blocks of the content.
    QWidget* addCard(
        QVBoxLayout* content, const QString& key, const QColor& accent, double opacity = 0.35, int width = 1);
    QPushButton* addRow(QVBoxLayout* content, const QString& key, const QColor& accent, bool selected);
    static QLabel* addText(QWidget* parent, const QString& text, int pixelSize, const QColor& colour,
        bool bold = false, const QString& key = {});
    // A row's end: a check mark in the accent on the chosen row, a grey chevron on the others.
    static QLabel* addRowEnd(QWidget* row, bool selected, const QColor& accent);
    // A tinted action button led by a painted sign in its colour.
    static QPushButton* signedButton(
        shell::KitIcon sign, const QString& text, const QColor& colour, QWidget* parent, const QString& key);
    // A plain container inside a card or row, in the card's colour: a bare widget takes the
    // application's page colour and showed as a black box behind its texts.
    static QWidget* addBox(QWidget* parent);
    // The column of texts of a row (or a card laid out as one), taking the row's spare width so its
    // lines wrap only where the row ends; taps go through it to the row.
    static QWidget* addRowTexts(QWidget* row);
    void addLoadingIndicator(QVBoxLayout* content);
    void addError(QVBoxLayout* content, const QString& text, const QString& key);
    // The player's name, "<event>  ·  <group>" and more, and the mode's pitch.
    QWidget* addHeader(QVBoxLayout* content, const QString& key, const QColor& accent,
        const QString& eventLine, const QString& pitch);
    void setStartColour(const QColor& colour) { m_startColour = colour; }

private:
    QCoro::Task<> readCountry();
    QCoro::Task<> waitForData();

    LaneChooserInputs m_inputs;
    QString m_tag;
    QString m_nation;
    bool m_loading = false;
    QVBoxLayout* m_content = nullptr;
    QPushButton* m_start = nullptr;
    QColor m_startColour;
};

// The title bar's history action: the kit's history sign before its words.
QPushButton* laneChooserHistoryButton(const QString& text, const QString& key);

inline const QColor kLaneError { 0xF8, 0x51, 0x49 };
inline const QColor kLaneGrey { 0x8B, 0x94, 0x9E };
inline const QColor kLaneAmber { 0xD2, 0x99, 0x22 };
inline const QColor kLaneBlue { 0x58, 0xA6, 0xFF };
inline const QColor kLaneGreen { 0x3F, 0xB9, 0x50 };
inline const QColor kLanePurple { 0xA3, 0x71, 0xF7 };
inline const QColor kLaneOrange { 0xFF, 0x6B, 0x35 };

} // namespace tarvex::historical
