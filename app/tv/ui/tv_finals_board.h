#pragma once

#include "display_protocol/tv_view_data.h"
#include "tv/ui/tv_finals_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::tv
{

class TvFinalsTileGrid;
class TvIconChip;
class TvReconnectOverlay;
class TvWsClient;

// The finals board full screen: the waiting screen, the live board (header, command line,
// shoot-off banner, tiles, duel or standings), the final results and the champion reveal.
class TvFinalsBoard : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::optional<display_protocol::TvFinalsState> state;
        std::function<void()> back;
        std::function<void()> mainMenu;
        std::optional<FinalsHold> hold;
    };

    explicit TvFinalsBoard(Inputs inputs, QWidget* parent = nullptr);
    ~TvFinalsBoard() override;

    void setInputs(Inputs inputs);

    FinalsScreen screen() const { return m_screen; }
    // Every text now shown on the board, top to bottom (for a glance in tests and logs).
    QStringList shownTexts() const;
    std::optional<QString> countdownText() const;
    QColor countdownColour() const { return m_countdownColour; }
    std::optional<QString> bannerText() const;
    QString stageChipText() const;
    QString shotChipText() const;
    QString titleText() const;
    TvFinalsTileGrid* tiles() const { return m_tiles; }
    TvReconnectOverlay* overlay() const { return m_overlay; }
    // The back button of the live board: asks first while the final runs.
    void pressBack();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildTitle(QWidget* parent, bool spaced) const;
    void rebuildStandings();
    void rebuildDuel();
    void rebuildResults();
    void rebuildReveal();
    void clearPage(QWidget* page);

    Inputs m_inputs;
    FinalsScreen m_screen = FinalsScreen::waiting;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_waiting = nullptr;
    QWidget* m_live = nullptr;
    QWidget* m_titleSlot = nullptr;
    QLabel* m_stageChip = nullptr;
    QLabel* m_shotChip = nullptr;
    TvIconChip* m_countdown = nullptr;
    QLabel* m_command = nullptr;
    // The shoot-off banner: the kit's lightning sign and the text on the orange face.
    QWidget* m_bannerRow = nullptr;
    QLabel* m_banner = nullptr;
    QStackedWidget* m_content = nullptr;
    TvFinalsTileGrid* m_tiles = nullptr;
    QWidget* m_standings = nullptr;
    QWidget* m_duel = nullptr;
    QWidget* m_results = nullptr;
    QWidget* m_reveal = nullptr;
    TvReconnectOverlay* m_overlay = nullptr;
    QColor m_countdownColour;
};

} // namespace tarvex::tv
