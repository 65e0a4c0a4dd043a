#pragma once

#include "biometrics/analysis/series_windows.h"
#include "biometrics/data/velorin_analysis_load.h"
#include "players/player.h"
#include "training/series.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class BiometricDataReader;
class VelorinAnalysisScreen;

// The "Share PDF report" action of one screen: it makes and shares the session PDF of what the screen
// shows.
using VelorinSessionPdfExport = std::function<QCoro::Task<>(QPointer<VelorinAnalysisScreen> screen)>;

struct VelorinAnalysisArgs {
    QString biometricSessionId;
    QString sessionId;
    QList<training::Series> series;
    std::optional<players::Player> player;
    bool hasHeadbandData = false;
    QPointer<storage::DatabaseHelper> helper;
    std::shared_ptr<BiometricDataReader> reader;
    // Empty: the share button opens a page that says the session PDF is not available yet.
    VelorinSessionPdfExport exportPdf {};
};

// The headband analysis of one recorded session; without headband data it shows what the band would add.
class VelorinAnalysisScreen : public QWidget
{
    Q_OBJECT

public:
    explicit VelorinAnalysisScreen(VelorinAnalysisArgs args, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool viewFull() const { return m_viewFull; }
    const VelorinAnalysisState& state() const { return m_state; }
    // The titles of the sections shown, top to bottom.
    QStringList sectionTitles() const;
    QPushButton* shareButton() const { return m_share; }
    const VelorinAnalysisArgs& args() const { return m_args; }
    // A session PDF is being made; the share button stays off until it ends.
    bool isExporting() const { return m_exporting; }

Q_SIGNALS:
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* page);
    void buildPromotion();
    void rebuildBody();
    void setViewFull(bool full);
    QWidget* buildSeriesCards(QWidget* parent, double titleSize, double caption, int pad);
    void openFocusTrends();
    void openShare();

    VelorinAnalysisArgs m_args;
    VelorinAnalysisState m_state;
    bool m_loading = true;
    bool m_exporting = false;
    bool m_viewFull = true;
    int m_builtWidthClass = -1;
    QPushButton* m_share = nullptr;
    QPushButton* m_fullSegment = nullptr;
    QPushButton* m_trimmedSegment = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_progress = nullptr;
    std::optional<QList<SeriesWindow>> m_seriesWindows;
    // The loaded film data, shared by every review frame's painter.
    std::shared_ptr<const FilmData> m_film;
};

} // namespace tarvex::biometrics
