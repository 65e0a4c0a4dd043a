#pragma once

#include "range/controller/lane_state.h"
#include "range/dashboard/lane_card_model.h"
#include "range/dashboard/ui/face_backdrop_cache.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::target
{
class TargetPainter;
} // namespace tarvex::target

namespace tarvex::range
{

// What the dashboard gives a lane card.
struct LaneCardInputs {
    LaneState laneState;
    bool isFocused = false;
    bool isChecked = false;
    bool autoZoom = true;
    std::optional<QString> bibNumber;
    std::optional<QString> shooterClub;
    // The sync chip shows only when the display link has a registry and a sync checker.
    bool syncChipShown = false;
    LaneSyncStatus syncStatus = LaneSyncStatus::none;
    bool zeroReviewPending = false;
    bool blackBoxArmed = false;
    bool canAddShooter = false;
    bool canLongPress = false;
};

struct LaneCardActions {
    std::function<void()> onTap;
    std::function<void()> onToggleCheck;
    std::function<void()> onBlackBoxSync;
    std::function<void()> onSyncChip;
    std::function<void()> onLongPress;
    std::function<void()> onAddShooter;
};

// The tile of one lane: status, signal, sync chip, target face with its
// overlay, progress, shooter. It keeps nothing but what it was last given and
// the face painter made from it; everything is painted in one pass.
class LaneCard : public QWidget
{
    Q_OBJECT
    // The shots (match and sighting) the card was last given, as an outside observer reads them.
    Q_PROPERTY(int shownShots READ shownShots)

public:
    explicit LaneCard(LaneCardActions actions, QWidget* parent = nullptr);
    ~LaneCard() override;

    // What the card shows from now on; repaint false leaves the repaint to the owner, which asks
    // for it once per frame however many changes came.
    void setInputs(LaneCardInputs inputs, bool repaint = true);
    void setSyncStatus(LaneSyncStatus status);
    // Backdrops drawn by any card sharing the cache are taken from it instead of drawn again; without
    // one the card keeps only its own last backdrop.
    void setBackdropCache(std::shared_ptr<FaceBackdropCache> cache);
    const LaneCardInputs& inputs() const { return m_inputs; }
    int lane() const { return static_cast<int>(m_inputs.laneState.lane); }
    int shownShots() const
    {
        return static_cast<int>(
            m_inputs.laneState.matchShots.size() + m_inputs.laneState.sightingShots.size());
    }

    CardStatus status() const { return cardStatus(m_inputs.laneState); }
    QString laneLabel() const;
    QString bibText() const;
    QString shooterText() const;
    QString subtitleText() const;
    // Empty while no progress row shows.
    QString progressText() const;
    QString scoreText() const;
    // "DISCONNECTED", "Add shooter", the DONE score, or empty.
    QString overlayText() const;
    int signalBarCount() const { return signalBars(m_inputs.laneState); }
    bool showsFace() const;

    // Where the small controls sit, for taps and tooltips.
    QRectF checkBoxRect() const;
    QRectF syncChipRect() const;
    QRectF shieldRect() const;
    // The header's marks: the connection-mode badge of a connected target's address, and after the
    // lane label the lock of a target locked to this controller and the gift of a presented one.
    QRectF modeBadgeRect() const;
    QRectF lockRect() const;
    QRectF giftRect() const;
    QRectF faceRect() const;
    // Where the header's status word ("LIVE", "READY", ...) is drawn: a mark set on the header
    // goes to its left, not over it.
    QRectF statusBadgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the parts of the card that a shot leaves alone are drawn from: frame, header, shooter
    // lines and the face's place when there is no face.
    struct ChromeKey {
        QSize size;
        double ratio = 1.0;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        CardStatus status = CardStatus::empty;
        bool focused = false;
        bool checked = false;
        bool connected = false;
        int bars = 0;
        bool syncChip = false;
        LaneSyncStatus sync = LaneSyncStatus::none;
        bool blackBoxArmed = false;
        bool zeroReviewPending = false;
        std::optional<QString> modeAddress;
        bool locked = false;
        bool gift = false;
        QString laneLabel;
        bool hasBib = false;
        QString bib;
        bool hasShooter = false;
        QString shooter;
        QString subtitle;
        bool facePlace = false;
        bool operator==(const ChromeKey&) const = default;
    };
    // What the face's kept backdrop was drawn for.
    using BackdropKey = FaceBackdropCache::Key;

    // The face painter is made again only when the card is painted or asked about it.
    void rebuildFace() const;
    ChromeKey chromeKey() const;
    // The chrome in the order the card is drawn in; none of it overlaps the face or the progress row.
    void paintChrome(QPainter& painter, const ChromeKey& key) const;
    // The face in rect: the backdrop from its kept picture (the face's rounded corners cut out of
    // it), drawn again only when the card's size, the zoom or the face changed, and the shots over it.
    void paintFace(QPainter& painter, const QRectF& rect);
    QString tooltipAt(const QPointF& point) const;
    // The address whose connection mode the header shows: a connected lane's target address.
    std::optional<QString> modeAddress() const;
    std::optional<QString> giftNotice() const;
    double laneLabelX() const;

    LaneCardActions m_actions;
    LaneCardInputs m_inputs;
    mutable std::unique_ptr<target::TargetPainter> m_face;
    // The face's two layers: the backdrop, kept as a picture under its key, and the shots.
    mutable std::unique_ptr<target::TargetPainter> m_faceBackdrop;
    mutable std::unique_ptr<target::TargetPainter> m_faceMarks;
    mutable bool m_faceStale = true;
    mutable double m_faceZoom = 1.0;
    QPixmap m_backdrop;
    std::optional<BackdropKey> m_backdropKey;
    std::shared_ptr<FaceBackdropCache> m_backdrops;
    // The rounded corners' coverage depends on the face's place alone, not on its zoom: kept
    // across the zoom changes of a series, which rebuild the backdrop.
    QImage m_corners;
    QRectF m_cornersRect;
    double m_cornersRatio = 0;
    // The face's shots; all but the newest are settled, drawn once over the backdrop into the
    // face picture and kept there while later shots come.
    mutable QList<training::Shot> m_faceShots;
    mutable qsizetype m_settled = 0;
    QPixmap m_facePicture;
    QList<training::Shot> m_pictureShots;
    // A shot changes the face and the progress row only; the rest is kept as a picture.
    QPixmap m_chrome;
    std::optional<ChromeKey> m_chromeKey;
    QElapsedTimer m_pressed;
};

} // namespace tarvex::range
