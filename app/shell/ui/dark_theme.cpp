#include "shell/ui/dark_theme.h"

#include "shell/ui/bundled_fonts.h"
#include "shell/ui/plain_label_text.h"
#include "shell/ui/readable_text.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace tarvex::shell
{

// Fusion draws a check box's box and a radio button's ring in the base colour inside an outline
// darker than the window: on these surfaces they all but vanish, so they get their own outline and
// fill. Text on the brand orange is the dark background colour: white reads at 2.8 : 1 there. A
// flat button shows the surface behind it, so its text is the light one; of a row of checkable
// chips only the chosen one is filled. The chosen chip keeps the outline's width in its own fill, so
// a chip is one size whichever state it is in: a chip laid out chosen and then left would otherwise
// lose two pixels of its text's room. A disabled control keeps its words readable (#8B949E, 4.9 : 1
// on the disabled face) and shows it does nothing by its grey face and the dimmer text.
QString darkStyleSheet()
{
    return QStringLiteral(R"(
QWidget { background-color: #0D1117; color: #F0F6FC; font-size: 14px; }
QFrame[card="true"] { background-color: #161B22; border: 1px solid #21262D; border-radius: 12px; }
QLabel { background: transparent; }
QLabel[role="title"] { font-size: 20px; font-weight: 600; }
QLabel[role="displayLarge"] { font-size: 48px; font-weight: bold; }
QLabel[role="displayMedium"] { font-size: 36px; font-weight: bold; }
QLabel[role="displaySmall"] { font-size: 28px; font-weight: bold; }
QLabel[role="headlineLarge"] { font-size: 24px; font-weight: 600; }
QLabel[role="headlineMedium"] { font-size: 20px; font-weight: 600; }
QLabel[role="headlineSmall"] { font-size: 18px; font-weight: 600; }
QLabel[role="titleLarge"] { font-size: 16px; font-weight: 600; }
QLabel[role="titleMedium"] { font-size: 14px; font-weight: 500; color: #8B949E; }
QLabel[role="titleSmall"] { font-size: 12px; font-weight: 500; color: #848D97; }
QLabel[role="bodyLarge"] { font-size: 16px; }
QLabel[role="bodyMedium"] { font-size: 14px; color: #8B949E; }
QLabel[role="bodySmall"] { font-size: 12px; color: #848D97; }
QLabel[role="labelLarge"] { font-size: 14px; font-weight: 600; }
QPushButton { background-color: #FF6B35; color: #0D1117; font-size: 16px; font-weight: 600;
              border: none; border-radius: 8px; padding: 8px 18px; }
QPushButton:disabled { background-color: #21262D; color: #8B949E; }
QPushButton[flat="true"] { background-color: transparent; color: #F0F6FC; }
QPushButton[flat="true"]:disabled { background-color: transparent; color: #8B949E; }
QPushButton[checkable="true"]:checked { border: 1px solid transparent; }
QPushButton[checkable="true"]:!checked { background-color: transparent; color: #F0F6FC; border: 1px solid #30363D; }
QPushButton[checkable="true"]:!checked:disabled { color: #8B949E; }
QPushButton[outlined="true"] { background-color: transparent; color: #F0F6FC; border: 1px solid #21262D; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background-color: #21262D; border: 1px solid #21262D; border-radius: 8px; padding: 6px; color: #F0F6FC; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: #FF6B35; }
QToolTip { background-color: #161B22; color: #F0F6FC; border: 1px solid #21262D; }
QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid #8B949E; border-radius: 4px; background: transparent; }
QCheckBox::indicator:checked { background-color: #FF6B35; border-color: #FF6B35; }
QCheckBox::indicator:disabled { border-color: #6E7681; }
QCheckBox::indicator:checked:disabled { background-color: #6E7681; }
QRadioButton::indicator { width: 14px; height: 14px; border: 2px solid #8B949E; border-radius: 9px; background: transparent; }
QRadioButton::indicator:checked { border-color: #FF6B35; background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #FF6B35, stop:0.55 #FF6B35, stop:0.6 transparent); }
QRadioButton::indicator:disabled { border-color: #6E7681; }
)");
}

void applyDarkTheme(QApplication& app)
{
    registerBundledFonts();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, palette::background);
    p.setColor(QPalette::WindowText, palette::text);
    p.setColor(QPalette::Base, palette::border);
    p.setColor(QPalette::AlternateBase, palette::card);
    p.setColor(QPalette::Text, palette::text);
    p.setColor(QPalette::PlaceholderText, palette::textFaint);
    p.setColor(QPalette::Button, palette::primary);
    p.setColor(QPalette::ButtonText, readableTextOn(palette::primary));
    p.setColor(QPalette::Highlight, palette::primary);
    p.setColor(QPalette::HighlightedText, readableTextOn(palette::primary));
    p.setColor(QPalette::ToolTipBase, palette::card);
    p.setColor(QPalette::ToolTipText, palette::text);
    p.setColor(QPalette::Link, palette::secondary);
    p.setColor(QPalette::Mid, palette::border);
    p.setColor(QPalette::Dark, palette::background);
    p.setColor(QPalette::Disabled, QPalette::Text, palette::textDisabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, palette::textDisabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, palette::textDisabled);
    app.setPalette(p);
    app.setStyleSheet(darkStyleSheet());
    PlainLabelText::installOn(app);
}

ColorScheme appLightScheme()
{
    return ColorScheme::fromSeed(appThemeSeed, false);
}

QPalette paletteFor(const ColorScheme& c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceVariant);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Button, c.primary);
    p.setColor(QPalette::ButtonText, c.onPrimary);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::ToolTipBase, c.surfaceVariant);
    p.setColor(QPalette::ToolTipText, c.onSurfaceVariant);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, c.shadow);
    // The quiet colour, not the text at 38 %: what a disabled control says is still read.
    p.setColor(QPalette::Disabled, QPalette::Text, c.onSurfaceVariant);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.onSurfaceVariant);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.onSurfaceVariant);
    return p;
}

QString styleSheetFor(const ColorScheme& c)
{
    const auto hex = [](const QColor& colour) { return colour.name(QColor::HexRgb); };
    return QStringLiteral(R"(
QWidget { background-color: %1; color: %2; }
QFrame[card="true"] { background-color: %3; border: 1px solid %4; border-radius: 12px; }
QLabel { background: transparent; }
QLabel[role="titleMedium"], QLabel[role="bodyMedium"] { color: %5; }
QLabel[role="titleSmall"], QLabel[role="bodySmall"] { color: %5; }
QPushButton { background-color: %6; color: %7; border: none; border-radius: 20px; padding: 8px 20px; font-weight: 600; }
QPushButton:disabled { background-color: %3; color: %5; }
QPushButton[outlined="true"] { background-color: transparent; color: %6; border: 1px solid %8; }
QPushButton[flat="true"] { background-color: transparent; color: %6; }
QPushButton[checkable="true"]:checked { border: 1px solid transparent; }
QPushButton[checkable="true"]:!checked { background-color: transparent; color: %6; border: 1px solid %8; }
QPushButton[checkable="true"]:!checked:disabled { color: %5; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background-color: %3; border: 1px solid %8; border-radius: 8px; padding: 6px; color: %2; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus { border: 2px solid %6; }
QToolTip { background-color: %3; color: %5; border: 1px solid %9; }
)")
        .arg(hex(c.surface), hex(c.onSurface), hex(c.surfaceVariant), hex(c.outlineVariant),
            hex(c.onSurfaceVariant), hex(c.primary), hex(c.onPrimary), hex(c.outline), hex(c.outlineVariant));
}

QWidget* appThemeData(QWidget* child)
{
    if (child == nullptr) {
        return nullptr;
    }
    const ColorScheme scheme = appLightScheme();
    child->setPalette(paletteFor(scheme));
    child->setStyleSheet(styleSheetFor(scheme));
    child->setProperty("appTheme", QStringLiteral("light"));
    return child;
}

} // namespace tarvex::shell
