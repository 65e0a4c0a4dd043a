#pragma once

#include "shell/ui/icon_kit.h"

#include "platform/json.h"
#include "display_protocol/tv_role.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::tv
{

class TvWsClient;

// Lanes a TV can be asked to show.
inline constexpr int kTvLowestLane = 1;
inline constexpr int kTvHighestLane = 999;

// A lane field's value: its whole number, the default when it holds none; an error line for a lane
// outside 1..999.
struct TvLaneFieldValue {
    int lane = 1;
    QString error;
};
TvLaneFieldValue tvLaneFieldValue(const QString& text, int fallback);
// The lane range dialog: both fields read, a "To Lane" below "From Lane" refused under that field.
struct TvLaneRangeValue {
    int first = 1;
    int last = 10;
    QString fromError;
    QString toError;
    bool ok() const { return fromError.isEmpty() && toError.isEmpty(); }
};
TvLaneRangeValue tvLaneRangeValue(const QString& fromText, const QString& toText);

// One card of the chooser: its role, title, subtitle, the kit's sign it shows and its accent.
struct TvChooserCardText {
    display_protocol::TvDisplayRole role;
    QString title;
    QString subtitle;
    shell::KitIcon sign;
    QColor accent;
};
const QList<TvChooserCardText>& tvChooserCards();

// "What do you want to show?": the nine views as cards; the controller's role_assigned switches
// the screen, not the chooser.
class TvViewChooser : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::function<void()> backToSetup;
        std::function<void()> leaveTvRole;
        std::function<void()> openRotationEditor;
    };

    explicit TvViewChooser(Inputs inputs, QWidget* parent = nullptr);

    // A card's action, as a tap or the select key runs it.
    void activate(display_protocol::TvDisplayRole role);
    QWidget* card(display_protocol::TvDisplayRole role) const;
    void requestRole(display_protocol::TvDisplayRole role, std::optional<Json> filter = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLaneDialog();
    void openLaneRangeDialog();
    void paintFocus();

    Inputs m_inputs;
    QList<std::pair<display_protocol::TvDisplayRole, QWidget*>> m_cards;
};

} // namespace tarvex::tv
