#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tarvex::tv
{

// A rounded chip with a drawn timer or pause symbol before its text: the TV clocks.
class TvIconChip : public QWidget
{
public:
    enum class Symbol { timer, pause };

    explicit TvIconChip(const QString& name, QWidget* parent = nullptr);

    void setContent(Symbol symbol, const QString& text, const QColor& foreground, const QColor& background,
        const QFont& font);
    const QString& text() const { return m_text; }
    Symbol symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol = Symbol::timer;
    QString m_text;
    QColor m_foreground;
    QColor m_background;
    QFont m_font;
};

namespace tv_colours
{
inline const QColor background { 0x0D, 0x11, 0x17 };
inline const QColor surface { 0x21, 0x26, 0x2D };
inline const QColor panel { 0x16, 0x1B, 0x22 };
inline const QColor accent { 0xFF, 0x6B, 0x35 };
inline const QColor gold { 0xFF, 0xD7, 0x00 };
inline const QColor silver { 0xC0, 0xC0, 0xC0 };
inline const QColor bronze { 0xCD, 0x7F, 0x32 };
inline const QColor green { 0x3F, 0xB9, 0x50 };
inline const QColor red { 0xF4, 0x43, 0x36 };
inline const QColor alarm { 0xF8, 0x51, 0x49 };
inline const QColor blue { 0x58, 0xA6, 0xFF };
inline const QColor cyan { 0x35, 0xC3, 0xE8 };
inline const QColor orange { 0xFF, 0x98, 0x00 };
inline const QColor purple { 0x5B, 0x2D, 0x8E };
} // namespace tv_colours

// White's opacities for the TV's dimmer texts and signs, brighter first, all under the 70 % of its
// series figures. Each reads at 4.5 : 1 from across the room on the faces it is drawn on (the page,
// the cards, the podium rows' and the shooting tiles' tints), at the small sizes of the finals'
// series times and the top 8 tiles' footers too; they keep their order so a fainter text stays
// fainter (white at 38 %, 30 % and 24 % read 3.4, 2.6 and 2.0 : 1, and the 38 % had to rise past
// the 54 % of the places and headings, so those rose above it).
namespace tv_shades
{
inline constexpr double muted = 0.62;
inline constexpr double dim = 0.58;
inline constexpr double faint = 0.56;
inline constexpr double faintest = 0.50;
// A losing tile beside the winner's: its colours as they show at this opacity over the tile's face,
// and its target drawn at the least opacity at which the target's numbers still read.
inline constexpr double dimmedTile = 0.38;
inline constexpr double dimmedTarget = 0.6;
} // namespace tv_shades

// A colour of a losing tile, as it shows dimmed over the tile's face (opaque).
QColor tvDimmed(const QColor& colour, const QColor& face);
// A losing tile's text: its ink as dimmed, taken as little brighter (or darker) as it takes to read on
// face. The whole tile drawn at 38 % read at 2.3 to 3.4 : 1.
QColor tvDimmedInk(const QColor& ink, const QColor& face);
// Each label under tile in its dimmed ink on face, and the tile's targets faded: the losing tile's look.
void tvDimTile(QWidget* tile, const QColor& face);

// The colours of places 1 to 3, gold, silver and bronze, and dim white for every other place.
QColor tvRankColour(int rank);
// White (or any colour) at an opacity, for style sheets.
QColor tvFaded(const QColor& colour, double opacity);
QString tvCss(const QColor& colour);
// The figures' face; the clocks use the system's fixed-pitch face.
QFont tvFiguresFont(double pixelSize, bool bold = true);
QFont tvClockFont(double pixelSize);
QFont tvTextFont(double pixelSize, int weight = QFont::Normal);

// A label with its text, colour and font, named for lookup.
QLabel* tvLabel(const QString& text, const QColor& colour, const QFont& font, const QString& name = {},
    QWidget* parent = nullptr);
// A label showing the kit's painted sign, size pixels square, in colour: the TV's fonts draw picture
// characters in their own colours or as empty boxes.
QLabel* tvSignLabel(
    shell::KitIcon sign, const QColor& colour, int size, const QString& name = {}, QWidget* parent = nullptr);
void tvSetColour(QLabel* label, const QColor& colour);
void tvSetFont(QLabel* label, const QFont& font);
// More of the label's own sheet (background, border, padding) beside its colour and font.
void tvSetExtra(QLabel* label, const QString& css);
// A flat text button running action.
QPushButton* tvFlatButton(const QString& text, const QColor& colour, std::function<void()> action,
    const QString& name = {}, QWidget* parent = nullptr);

// The frame of a TV view: the view filled dark (the application's sheet would fill every widget), a
// column without margins, and the surface-coloured header row opening with the back arrow.
struct TvViewFrame {
    QVBoxLayout* column = nullptr;
    QWidget* header = nullptr;
    QHBoxLayout* headerRow = nullptr;
};
// back is the view's own member, read at each click: the view may be handed new inputs. moreSheet
// joins the view's sheet.
TvViewFrame tvViewFrame(QWidget* view, const QString& viewName, const QString& headerName,
    const std::function<void()>& back, const QString& moreSheet = {});
void tvPadViewHeader(QHBoxLayout* headerRow, int pad);

} // namespace tarvex::tv
