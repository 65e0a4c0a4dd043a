#include "lane_display/ui/lane_ui_kit.h"

#include "solo/views/panel_style.h"

#include "platform/debug_log.h"
#include "shell/ui/bundled_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

// Resources of a static library are only linked in when referenced.
static void initLaneEmojiResources()
{
    Q_INIT_RESOURCE(emoji);
}

namespace tarvex::lane_display
{

bool registerEmojiFont()
{
    static const bool loaded = [] {
        initLaneEmojiResources();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoColorEmoji.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            debugLog("Fonts", QStringLiteral("Could not load the colour emoji face"));
            return false;
        }
        // After the text faces, so that only glyphs they lack come from it.
        QStringList substitutes = QFont::substitutes(shell::kArialFamily);
        if (!substitutes.contains(families.first())) {
            substitutes.append(families.first());
            QFont::insertSubstitutions(shell::kArialFamily, substitutes);
        }
        return true;
    }();
    return loaded;
}

QString laneCss(const QColor& colour, double opacity)
{
    QColor faded = colour;
    faded.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return solo::cssColour(faded);
}

void styleMonospaceLabel(QLabel* label, double pixelSize, int weight, const QColor& colour)
{
    solo::styleLabel(label, pixelSize, weight, colour);
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" font-family: monospace;"));
}

void tintButton(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                         "border-radius: 8px; padding: 6px 12px; font-weight: 600; }")
                              .arg(laneCss(colour), laneCss(colour, 0.15), laneCss(colour, 0.4)));
}

QPushButton* tintedButton(const QString& glyph, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* button = new QPushButton(glyph.isEmpty() ? text : glyph + QLatin1Char(' ') + text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("label", text);
    tintButton(button, colour);
    return button;
}

} // namespace tarvex::lane_display
