#pragma once

#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::tv
{

class TvBioChip;
class TvIconChip;
class TvLinkBadge;
class TvReconnectOverlay;
class TvWsClient;

// 7 gives "007".
QString tvBibText(int bib);
// A present series score in its row's form; "-" for a series the row does not have.
QString tvSeriesText(const display_protocol::TvRankingEntry& row, int series);
// "4:05"; none under a second.
std::optional<QString> tvSeriesDuration(const display_protocol::TvSeriesScore& score);
// The last column: "—" for the leader and "-1.3" behind it in a final, the inner tens otherwise.
QString tvExtraText(const display_protocol::TvLeaderboardData& data, int index);
// Whether the GAP or X column shows.
bool tvShowsExtraColumn(const display_protocol::TvLeaderboardData& data);

// The auto-scroll's pace; tests run it faster.
struct TvAutoScrollTiming {
    int tickMs = 60;
    double step = 1.2;
    int pauseMs = 2500;
    int returnMs = 1200;
};

// The relay leaderboard full screen: header, the table (or the waiting panel), and the reconnect
// overlay over everything. Rows scroll by themselves when the table is longer than the screen.
class TvLeaderboardView : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::optional<display_protocol::TvLeaderboardData> data;
        std::optional<display_protocol::TvTimerUpdate> timer;
        std::function<void()> back;
        std::function<void()> mainMenu;
        QString rotationTag;
        // Changes with every new leaderboard: the rows are built again only then.
        quint64 dataSerial = 0;
    };

    explicit TvLeaderboardView(Inputs inputs, TvAutoScrollTiming timing = {}, QWidget* parent = nullptr);
    ~TvLeaderboardView() override;

    void setInputs(Inputs inputs);

    QString titleText() const;
    bool waitingShown() const;
    QStringList waitingLines() const;
    std::optional<QString> clockText() const;
    QColor clockColour() const;
    bool clockPaused() const;
    QString rotationTagText() const;
    QStringList headerLabels() const;
    // The cells of a row as shown, by column name ("rank", "lane", "bib", "name", "s1", "total", "extra").
    QString cell(int row, const QString& column) const;
    QColor cellColour(int row, const QString& column) const;
    int rowCount() const;
    // The figures of a row's biometric chip; none without a chip.
    std::optional<QStringList> bioFigures(int row) const;
    // The widget a row is drawn in; a shooter keeps it from message to message.
    QWidget* rowWidget(int row) const;
    double scrollOffset() const { return m_offset; }
    double maxScrollOffset() const;
    bool scrollPaused() const { return m_paused; }
    TvLinkBadge* badge() const { return m_badge; }
    TvReconnectOverlay* overlay() const { return m_overlay; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What a row's widgets are built for; a row whose shape changes is built again, any other
    // change only sets the texts and colours that differ.
    struct RowShape {
        bool bib = false;
        bool club = false;
        bool bio = false;
        // Per series column: whether a duration line is under the score.
        QList<bool> durations;
        bool extra = false;
        bool large = false;
        double body = 0.0;
        bool operator==(const RowShape&) const = default;
    };
    // One shooter's row, kept across messages under the shooter's identity.
    struct Row {
        QString key;
        QWidget* widget = nullptr;
        RowShape shape;
        QHash<QString, QLabel*> cells;
        TvBioChip* chip = nullptr;
        std::optional<display_protocol::LaneBioStatus> bio;
        int tint = -1;
    };

    void rebuild();
    void rebuildHeader(int series, bool extra);
    void updateRows();
    void updateRow(Row& slot, int index, int series);
    RowShape shapeOf(const display_protocol::TvRankingEntry& row, int series, bool extra) const;
    void buildRow(Row& slot, const display_protocol::TvRankingEntry& row, int index, int series, bool extra);
    void tick();
    void applyOffset(double offset);

    Inputs m_inputs;
    TvAutoScrollTiming m_timing;
    QLabel* m_title = nullptr;
    QLabel* m_tag = nullptr;
    TvIconChip* m_clock = nullptr;
    TvLinkBadge* m_badge = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_waiting = nullptr;
    QLabel* m_waitFirst = nullptr;
    QLabel* m_waitSecond = nullptr;
    QWidget* m_tablePage = nullptr;
    QLabel* m_relay = nullptr;
    QWidget* m_columns = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    TvReconnectOverlay* m_overlay = nullptr;
    QStringList m_headerLabels;
    QString m_headerSignature;
    QList<Row> m_rowSlots;
    std::optional<quint64> m_builtSerial;
    QTimer m_scrollTimer;
    QTimer m_returnDelay;
    QVariantAnimation m_return;
    double m_offset = 0.0;
    bool m_paused = false;
    QColor m_clockColour;
    bool m_clockPaused = false;
};

} // namespace tarvex::tv
