#pragma once

#include "tv/tv_lane_focus.h"
#include "display_protocol/tv_view_data.h"
#include "tv/ui/tv_single_lane_rules.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::target
{
class TvBioMark;
class TvShotBioRow;
class ZoomableTargetView;
} // namespace tarvex::target

namespace tarvex::tv
{

class TvBioCurveStrip;
class TvLinkBadge;
class TvReconnectOverlay;
class TvWsClient;

// One lane full screen: the target face (or the score when the event is unknown), the summary,
// the shooter's biometrics and the series one by one. Handed each new lane record, it keeps its
// automatic zoom and the focus trend of the lane across them.
class TvSingleLaneView : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        // A new record is a new message; the same one handed again changes nothing.
        std::shared_ptr<const display_protocol::TvLaneFocusData> data;
        std::function<void()> back;
        std::function<void()> mainMenu;
    };

    struct SeriesRow {
        QString label;
        QList<TvSeriesChip> chips;
        QString total;
    };

    explicit TvSingleLaneView(Inputs inputs, QWidget* parent = nullptr);
    ~TvSingleLaneView() override;

    void setInputs(Inputs inputs);

    QString titleText() const;
    // The badges as shown; none when hidden.
    std::optional<QString> positionText() const;
    std::optional<QString> phaseText() const;
    QColor phaseColour() const;
    bool waitingShown() const;
    bool faceShown() const;
    bool scorePanelShown() const;
    QString scorePanelText() const;
    std::optional<QString> zoomCaption() const;
    double laneZoom() const { return m_state.laneZoom(); }
    const QList<int>& focusHistory() const { return m_state.focusHistory(); }
    // The face's shots as handed to the target view, with their label offset and sighting badge.
    QList<training::Shot> faceShots() const;
    int faceEarlierShots() const;
    bool faceSightingBadge() const;
    target::ZoomableTargetView* targetView() const { return m_face; }
    // Score text, then the counts of shots, tens and inner tens.
    QStringList summaryFigures() const;
    bool bioCardShown() const;
    bool liveRowShown() const;
    QString liveFocusText() const;
    QString liveHeartText() const;
    QColor liveHeartColour() const;
    bool sparklineShown() const;
    bool lastShotShown() const;
    // The labels of the curve strips shown, top to bottom.
    QStringList curveStrips() const;
    TvBioCurveStrip* curveStrip(const QString& label) const;
    target::TvShotBioRow* shotBioRow() const { return m_shotRow; }
    bool noSeriesShown() const;
    QList<SeriesRow> seriesRows() const;
    TvLinkBadge* badge() const { return m_badge; }
    TvReconnectOverlay* overlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void applyHeader(const display_protocol::TvLaneFocusData* data);
    void applyTarget(const display_protocol::TvLaneFocusData& data);
    void applySummary(const display_protocol::TvLaneFocusData& data);
    void applyBio(const display_protocol::TvLaneFocusData& data);
    void applySeries(const display_protocol::TvLaneFocusData& data);
    void applySizes();

    Inputs m_inputs;
    TvLaneFocusState m_state;
    QLabel* m_title = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_phase = nullptr;
    QColor m_phaseColour;
    TvLinkBadge* m_badge = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_waiting = nullptr;
    QWidget* m_content = nullptr;
    QStackedWidget* m_targetPanel = nullptr;
    QWidget* m_scorePanel = nullptr;
    QLabel* m_scoreEvent = nullptr;
    QLabel* m_scoreShooter = nullptr;
    QLabel* m_scoreValue = nullptr;
    QLabel* m_scoreLane = nullptr;
    QWidget* m_facePage = nullptr;
    target::ZoomableTargetView* m_face = nullptr;
    QLabel* m_zoomCaption = nullptr;
    QList<training::Shot> m_faceShots;
    int m_faceEarlier = 0;
    bool m_faceSighting = false;
    QLabel* m_summaryEvent = nullptr;
    QLabel* m_summaryScore = nullptr;
    QList<QLabel*> m_counts;
    QList<QLabel*> m_countLabels;
    QWidget* m_bioCard = nullptr;
    QWidget* m_liveRow = nullptr;
    target::TvBioMark* m_focusMark = nullptr;
    QLabel* m_liveFocus = nullptr;
    QWidget* m_sparkline = nullptr;
    target::TvBioMark* m_heartMark = nullptr;
    QLabel* m_liveHeart = nullptr;
    QWidget* m_lastShot = nullptr;
    QLabel* m_lastShotTitle = nullptr;
    TvBioCurveStrip* m_focusStrip = nullptr;
    TvBioCurveStrip* m_heartStrip = nullptr;
    TvBioCurveStrip* m_triggerStrip = nullptr;
    target::TvShotBioRow* m_shotRow = nullptr;
    QLabel* m_seriesTitle = nullptr;
    QStackedWidget* m_seriesBody = nullptr;
    QLabel* m_noSeries = nullptr;
    QScrollArea* m_seriesScroll = nullptr;
    QVBoxLayout* m_seriesLayout = nullptr;
    QList<QWidget*> m_seriesRows;
    TvReconnectOverlay* m_overlay = nullptr;
    QList<QLabel*> m_dimTitles;
};

} // namespace tarvex::tv
