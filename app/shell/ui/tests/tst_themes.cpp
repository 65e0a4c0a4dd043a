/*
 * Checks the look of the shell: palette values, text styles, font bindings, colour schemes and the
 * contrast of widgets as they are really drawn. initTestCase() puts the dark theme on the
 * application once, and the later tests build on that, some laying the light theme or the dialog's
 * style over a frame of their own. The drawing tests share one path: a data row names a widget and
 * a surface, the widget is shown in a frame, its picture is grabbed, and the measured contrast is
 * held against 4.5 : 1 for text or 3 : 1 for indicators. The last test reads source files instead
 * of widgets.
 */
#include "shell/ui/app_dialog.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/color_scheme.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/palette_notifier.h"
#include "shell/ui/plain_label_text.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/text_styles.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace tarvex::shell;

class tst_Themes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void paletteNotifierIsOneHolderOfTheDarkPalette();
    void darkPaletteSlots_data();
    void darkPaletteSlots();
    void textStyles_data();
    void textStyles();
    void textStyleWinsOverTheApplicationStyleSheet();
    void requestedFamiliesResolveToBundledFaces_data();
    void requestedFamiliesResolveToBundledFaces();
    void familiesWithoutABundledFaceAreBoundToInstalledFaces_data();
    void familiesWithoutABundledFaceAreBoundToInstalledFaces();
    void lightSchemeFollowsTheSeed();
    void appThemeDataPutsChildUnderLightTheme();
    void checkBoxesStandOutFromTheirSurface_data();
    void checkBoxesStandOutFromTheirSurface();
    void radioRingsStandOutFromTheirSurface_data();
    void radioRingsStandOutFromTheirSurface();
    void readableTextJudgesWhatShowsThroughTheFace_data();
    void readableTextJudgesWhatShowsThroughTheFace();
    void readableTextReadsOnEveryFace();
    void aFadedPartIsFadedNoMoreThanItsWordsRead_data();
    void aFadedPartIsFadedNoMoreThanItsWordsRead();
    void aFadedPartIsFadedForItsFaintestWords();
    void themedTextsRead_data();
    void themedTextsRead();
    void textsOfTheKitReadInTheLightAndTheDarkParts_data();
    void textsOfTheKitReadInTheLightAndTheDarkParts();
    void theChosenChipAloneLooksChosen_data();
    void theChosenChipAloneLooksChosen();
    void aDisabledButtonIsNotDrawnOrange();
    void buttonsReadInEveryThemeChosenOrNot_data();
    void buttonsReadInEveryThemeChosenOrNot();
    void labelsShowTheirTextAsPlainUnlessTheyAskForMarkup_data();
    void labelsShowTheirTextAsPlainUnlessTheyAskForMarkup();
    void thePlainTextRuleIsInstalledOnce();
    void everySourceWithLabelMarkupAsksForIt();

private:
    // Built together with the test object, so it is in place before initTestCase() applies the
    // theme, and it lasts through every test.
    tarvex::test::TestHome m_home;
};

void tst_Themes::initTestCase()
{
    applyDarkTheme(*qApp);
}

void tst_Themes::paletteNotifierIsOneHolderOfTheDarkPalette()
{
    PaletteNotifier& first = PaletteNotifier::instance();
    PaletteNotifier& second = PaletteNotifier::instance();
    QCOMPARE(&first, &second);
    // Addresses are compared, not values: a notifier that held an equal copy of the palette would
    // fail here.
    QCOMPARE(&first.palette(), &darkPalette);
    // The existing palette constants still describe the application.
    QCOMPARE(qApp->palette().color(QPalette::Window), palette::background);
}

void tst_Themes::darkPaletteSlots_data()
{
    QTest::addColumn<QColor>("actual");
    QTest::addColumn<QColor>("expected");
    // Slots 7 to 14 use just the surface, border and muted values of slots 2, 5 and 4. They are
    // separate fields all the same, so each has its own row and a change to one of them shows up
    // under its number.
    const DarkPalette& p = darkPalette;
    const QColor surface(0x16, 0x1B, 0x22);
    const QColor border(0x21, 0x26, 0x2D);
    const QColor muted(0x8B, 0x94, 0x9E);
    QTest::newRow("1 background") << p.background << QColor(0x0D, 0x11, 0x17);
    QTest::newRow("2 surface") << p.surface << surface;
    QTest::newRow("3 text") << p.text << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("4 muted text") << p.mutedText << muted;
    QTest::newRow("5 border") << p.border << border;
    // The only row that is not opaque: black at alpha 58 of 255, about 23 %.
    QTest::newRow("6 shadow") << p.shadow << QColor(0, 0, 0, 58);
    QTest::newRow("7") << p.cardBackground << surface;
    QTest::newRow("8") << p.cardBorder << border;
    QTest::newRow("9") << p.cardMutedText << muted;
    QTest::newRow("10") << p.panelBackground << surface;
    QTest::newRow("11") << p.panelBorder << border;
    QTest::newRow("12") << p.sheetBackground << surface;
    QTest::newRow("13") << p.sheetBorder << border;
    QTest::newRow("14") << p.dialogBackground << surface;
}

void tst_Themes::darkPaletteSlots()
{
    QFETCH(QColor, actual);
    QFETCH(QColor, expected);
    // rgba() carries the alpha, which the shadow row needs, and rounds both colours to 8 bits a
    // channel before they are compared.
    QCOMPARE(actual.rgba(), expected.rgba());
}

void tst_Themes::textStyles_data()
{
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("size");
    const QColor red(0xFF, 0x00, 0x00);
    // Rows that leave arguments out pin the defaults. arialStyle() must give weight 400 at size
    // 14, impactStyle(red) weight 600 at size 16; the override rows show that each given argument
    // replaces its default.
    QTest::newRow("arial defaults") << arialStyle() << "Arial" << 400 << QColor(0x1F, 0x29, 0x37) << 14.0;
    QTest::newRow("arial overrides") << arialStyle(700, red, 18.0) << "Arial" << 700 << red << 18.0;
    QTest::newRow("arial medium defaults") << arialMediumStyle(red) << "Arial" << 500 << red << 12.0;
    QTest::newRow("impact defaults") << impactStyle(red) << "Impact" << 600 << red << 16.0;
    QTest::newRow("impact overrides") << impactStyle(red, 900, 30.0) << "Impact" << 900 << red << 30.0;
    QTest::newRow("times bold with size")
        << timesBoldStyle(20.0) << "Times New Roman" << 700 << QColor(0x6B, 0x72, 0x80) << 20.0;
    QTest::newRow("times bold with colour")
        << timesBoldStyle(11.0, red) << "Times New Roman" << 700 << red << 11.0;
}

void tst_Themes::textStyles()
{
    QFETCH(TextStyle, style);
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(QColor, color);
    QFETCH(double, size);
    QCOMPARE(style.family, family);
    QCOMPARE(style.weight, weight);
    QCOMPARE(style.color, color);
    QCOMPARE(style.fontSize, size);
    // The style is laid over a font passed in. Italic is something the style does not set, so it
    // must still be there afterwards, while family, weight and size must be the style's.
    QFont ambient;
    ambient.setItalic(true);
    const QFont font = style.font(ambient);
    QCOMPARE(font.families().value(0), family);
    QCOMPARE(int(font.weight()), weight);
    // The size is in pixels, not points, and is rounded because QFont takes whole pixels.
    QCOMPARE(font.pixelSize(), qRound(size));
    QVERIFY(font.italic());
}

void tst_Themes::textStyleWinsOverTheApplicationStyleSheet()
{
    QWidget host;
    auto* label = new QLabel(QStringLiteral("Times"), &host);
    timesBoldStyle(20.0).applyTo(label);
    // Polishing applies the style sheets. Read before it, the palette and font could still lack
    // what the application's sheet does to the label, and the test would prove nothing.
    label->ensurePolished();
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x6B, 0x72, 0x80));
    QCOMPARE(label->font().pixelSize(), 20);
    QCOMPARE(int(label->font().weight()), 700);
    // And it is drawn so: the application's light text does not cover it.
    label->adjustSize();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The host is grabbed whole, so the label's geometry(), which is in the host's coordinates,
    // can be used as the area to search. The palette check above shows what the label was told;
    // this one shows what was painted.
    const QImage drawn = host.grab().toImage();
    QCOMPARE(tarvex::test::pictureInkWithin(drawn, label->geometry()), QColor(0x6B, 0x72, 0x80));
}

void tst_Themes::requestedFamiliesResolveToBundledFaces_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("standIn");
    // Some requests name a font that is replaced by another design, others differ from the bundled
    // family only in spacing, as BarlowCondensed does, or not at all, as Tektur does.
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Impact") << "Impact"
                            << "Anton";
    QTest::newRow("ArmyBuster") << "ArmyBuster"
                                << "Black Ops One";
    QTest::newRow("Tektur") << "Tektur"
                            << "Tektur";
    QTest::newRow("BarlowCondensed") << "BarlowCondensed"
                                     << "Barlow Condensed";
    QTest::newRow("IBMPlexMono") << "IBMPlexMono"
                                 << "IBM Plex Mono";
    QTest::newRow("Iceland") << "Iceland"
                             << "Iceland";
}

void tst_Themes::requestedFamiliesResolveToBundledFaces()
{
    QFETCH(QString, requested);
    QFETCH(QString, standIn);
    // Runs once for each row, so it must return true again when the fonts are already registered.
    QVERIFY(registerBundledFonts());
    QVERIFY(bundledFontFamilies().contains(standIn));
    QFont font;
    font.setFamilies({ requested });
    // QFontInfo tells which family was really found; QFont::family() would only repeat the
    // request.
    const QString resolved = QFontInfo(font).family();
    // A machine with the real face uses it; otherwise the bundled stand-in.
    QVERIFY2(resolved == requested || resolved == standIn, qPrintable(resolved));
}

void tst_Themes::familiesWithoutABundledFaceAreBoundToInstalledFaces_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("face");
    QTest::newRow("monospace") << "monospace" << kMonospaceFace;
    // Empty: a text that names no family.
    QTest::newRow("default") << QString() << kUiFace;
}

// The binding is the application's own, so that a machine preferring other faces draws the same.
void tst_Themes::familiesWithoutABundledFaceAreBoundToInstalledFaces()
{
    QFETCH(QString, requested);
    QFETCH(QString, face);
    QVERIFY(registerBundledFonts());
    QFont font;
    // A default QFont takes the application's font, so for the empty row font is left as it was
    // made and the application's family list must be exactly the one face. A named family goes
    // through the substitution table instead.
    if (requested.isEmpty()) {
        QCOMPARE(QApplication::font().families(), QStringList { face });
    } else {
        // Case is ignored for the entry in the table, but the family resolved at the end must
        // match exactly.
        QVERIFY(QFont::substitutes(requested).contains(face, Qt::CaseInsensitive));
        font.setFamilies({ requested });
    }
    QCOMPARE(QFontInfo(font).family(), face);
}

void tst_Themes::lightSchemeFollowsTheSeed()
{
    // The bounds describe roles instead of exact colours, so the scheme's tones can be tuned
    // without touching the test as long as light stays light and dark stays dark.
    const ColorScheme light = appLightScheme();
    QVERIFY(!light.dark);
    // Hues run from 0 to 1, so 0.01 allows 3.6 degrees of drift from the seed through tone changes
    // and rounding.
    QVERIFY(std::abs(light.primary.hslHueF() - appThemeSeed.hslHueF()) < 0.01);
    QVERIFY(light.surface.lightnessF() > 0.9);
    QVERIFY(light.onSurface.lightnessF() < 0.2);
    // In the light scheme the accent is darker than the container that goes with it.
    QVERIFY(light.primary.lightnessF() < light.primaryContainer.lightnessF());
    const ColorScheme dark = ColorScheme::fromSeed(appThemeSeed, true);
    QVERIFY(dark.surface.lightnessF() < 0.1);
    QVERIFY(dark.onSurface.lightnessF() > 0.8);
}

void tst_Themes::appThemeDataPutsChildUnderLightTheme()
{
    QWidget host;
    auto* child = new QWidget(&host);
    auto* label = new QLabel(QStringLiteral("Help & Guide"), child);
    (new QVBoxLayout(child))->addWidget(label);
    // The theme is set on a widget that already holds its label, and the same pointer comes back
    // so that a call can wrap a widget where it is passed on.
    QCOMPARE(appThemeData(child), child);
    label->ensurePolished();
    const ColorScheme light = appLightScheme();
    // The label was given no theme itself: its colour has to arrive through its parent, past the
    // dark theme on the application.
    QCOMPARE(label->palette().color(QPalette::WindowText), light.onSurface);
    child->ensurePolished();
    QCOMPARE(child->palette().color(QPalette::Window), light.surface);
    // Null is accepted and handed back.
    QVERIFY(appThemeData(nullptr) == nullptr);
}

namespace
{

// Each channel is first turned from its sRGB value into linear light, then the three are weighted
// by how bright they look. The weights add up to 1, so black gives 0 and white gives 1.
double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21, and equal colours
    // give 1.
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of the box's (or the radio button's) indicator has with the
// surface behind it.
double indicatorContrast(
    QAbstractButton& box, const QColor& surface, QStyle::SubElement element = QStyle::SE_CheckBoxIndicator)
{
    // The style works out where the indicator lies from the widget's size and state, which
    // initFrom() copies into the option. The rectangle is in the widget's coordinates and is used
    // as it is to address pixels of the grabbed picture.
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(element, &option, &box);
    const QImage image = box.grab().toImage();
    // 1 is the lowest ratio there is, so an indicator with no pixel in the picture fails the 3 : 1
    // tests rather than passing them.
    double best = 1.0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            if (image.rect().contains(x, y)) {
                // One strong pixel is enough. An unticked box may owe it to its border and a
                // ticked one to its fill or mark, and the same measure serves both.
                best = std::max(best, contrast(image.pixelColor(x, y), surface));
            }
        }
    }
    return best;
}

} // namespace

void tst_Themes::checkBoxesStandOutFromTheirSurface_data()
{
    QTest::addColumn<QColor>("surface");
    QTest::newRow("screen background") << palette::background;
    QTest::newRow("card") << palette::card;
}

// A check box's box, ticked or not, stands out from the surface it sits on by the 3:1 that
// controls need (WCAG 2.1, non-text contrast).
void tst_Themes::checkBoxesStandOutFromTheirSurface()
{
    QFETCH(QColor, surface);
    QWidget frame;
    frame.setObjectName(QStringLiteral("checkFrame"));
    // The selector names this one frame. Without it the background would also reach the check
    // boxes inside and change what is being measured.
    frame.setStyleSheet(QStringLiteral("QWidget#checkFrame { background: %1; }").arg(surface.name()));
    auto* layout = new QVBoxLayout(&frame);
    auto* unticked = new QCheckBox(QStringLiteral("10m Air Rifle"), &frame);
    auto* ticked = new QCheckBox(QStringLiteral("10m Air Pistol"), &frame);
    ticked->setChecked(true);
    layout->addWidget(unticked);
    layout->addWidget(ticked);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY2(indicatorContrast(*unticked, surface) >= 3.0,
        qPrintable(QString::number(indicatorContrast(*unticked, surface))));
    QVERIFY2(indicatorContrast(*ticked, surface) >= 3.0,
        qPrintable(QString::number(indicatorContrast(*ticked, surface))));
}

void tst_Themes::radioRingsStandOutFromTheirSurface_data()
{
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("on the screen background, not chosen") << palette::background << false;
    QTest::newRow("on the screen background, chosen") << palette::background << true;
    QTest::newRow("on a card, not chosen") << palette::card << false;
    QTest::newRow("on a card, chosen") << palette::card << true;
}

// A radio button's ring is seen in both states, as a check box's box is.
void tst_Themes::radioRingsStandOutFromTheirSurface()
{
    QFETCH(QColor, surface);
    QFETCH(bool, chosen);
    QWidget frame;
    frame.setObjectName(QStringLiteral("radioFrame"));
    frame.setStyleSheet(QStringLiteral("QWidget#radioFrame { background: %1; }").arg(surface.name()));
    auto* layout = new QVBoxLayout(&frame);
    auto* radio = new QRadioButton(QStringLiteral("Add a local profile"), &frame);
    radio->setChecked(chosen);
    layout->addWidget(radio);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The element must be named, as the default looks for a check box's indicator.
    const double ratio = indicatorContrast(*radio, surface, QStyle::SE_RadioButtonIndicator);
    // The chosen and the unchosen state are separate rows, so the ratio measured here belongs to a
    // single button and a failure names its state.
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
}

void tst_Themes::readableTextJudgesWhatShowsThroughTheFace_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<QColor>("expected");
    const QColor white(Qt::white);
    // On an opaque fill what lies behind must not matter: this row and the next differ only in
    // that and expect the same dark text.
    QTest::newRow("the brand orange") << palette::primary << palette::background << palette::background;
    QTest::newRow("the brand orange over white") << palette::primary << white << palette::background;
    // A fully transparent fill leaves the choice to the surface behind, so the same fill wants
    // white here and dark text on the light sheet below.
    QTest::newRow("a transparent face on the dark screen")
        << QColor(Qt::transparent) << palette::background << white;
    QTest::newRow("a transparent face on a dark dialog")
        << QColor(Qt::transparent) << QColor(0x14, 0x19, 0x22) << white;
    QTest::newRow("a transparent face on a light sheet")
        << QColor(Qt::transparent) << QColor(0xFA, 0xFA, 0xFA) << palette::background;
    // Alpha 40 of 255 is about 16 %, so the dark screen still rules what is seen and white is
    // expected, unlike on the opaque orange.
    QTest::newRow("an orange tint on the dark screen")
        << QColor(0xFF, 0x6B, 0x35, 40) << palette::background << white;
    QTest::newRow("the blue") << palette::secondary << palette::background << palette::background;
    QTest::newRow("the card") << palette::card << palette::background << white;
    // Mid tones on which neither white nor the background reads at 4.5 : 1.
    const QColor black(Qt::black);
    // Worked through: #B26A00 has a luminance near 0.198. White gives 1.05 / 0.248, about 4.2,
    // which is too little; black gives 0.248 / 0.05, about 5.0, which reads.
    QTest::newRow("an amber") << QColor(0xB2, 0x6A, 0x00) << palette::background << black;
    QTest::newRow("a mid blue") << QColor(0x00, 0x77, 0xEE) << palette::background << black;
    QTest::newRow("a mid green") << QColor(0x22, 0x88, 0x66) << palette::background << black;
    // Half of #663A00 over white shows as about (178, 156, 127), a light face that wants dark
    // text. Judged as if it were opaque, the fill would be a dark brown and call for white.
    QTest::newRow("a half amber tint over white")
        << QColor(0x66, 0x3A, 0x00, 128) << white << palette::background;
}

// The text colour is picked for the face the user sees: a see-through face shows what is behind it.
void tst_Themes::readableTextJudgesWhatShowsThroughTheFace()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, behind);
    QFETCH(QColor, expected);
    // name() compares the colours as #rrggbb, whatever way each QColor stores its value.
    QCOMPARE(readableTextOn(fill, behind).name(), expected.name());
    // Measured apart from the expected colour, so a row with a badly chosen expectation fails too.
    QVERIFY(contrast(readableTextOn(fill, behind), shownFace(fill, behind)) >= 4.5);
}

// Whatever the face, the text picked for it reads at 4.5 : 1: no tone lies between the inks.
void tst_Themes::readableTextReadsOnEveryFace()
{
    // Faults are gathered instead of stopping at the first, and the message lists up to ten of
    // them, which shows whether one tone or a whole range fails.
    QStringList faults;
    // Steps of 5 take in both 0 and 255 and give 52 values a channel, 140608 faces in all. White
    // reads at 4.5 : 1 up to a luminance of about 0.183 and black from 0.175 upwards, so the two
    // ranges overlap and every face has an ink.
    for (int red = 0; red < 256; red += 5) {
        for (int green = 0; green < 256; green += 5) {
            for (int blue = 0; blue < 256; blue += 5) {
                const QColor face(red, green, blue);
                const double ratio = contrast(readableTextOn(face), face);
                if (ratio < 4.5) {
                    faults << QStringLiteral("%1 %2").arg(face.name()).arg(ratio, 0, 'f', 2);
                }
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral(", "))));
}

void tst_Themes::aFadedPartIsFadedNoMoreThanItsWordsRead_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<double>("wanted");
    // True when the wanted opacity already reads and must come back unchanged; false when the part
    // has to stay stronger than was wanted.
    QTest::addColumn<bool>("kept");
    const QColor laneCard(0x16, 0x1C, 0x26);
    QTest::newRow("white words at half strength on a card, which read")
        << palette::text << palette::card << palette::card << 0.5 << true;
    // Worked through: at 0.45 the red channel of the title falls to 22 + 0.45 x (243 - 22), about
    // 121, while the card behind stays as it is. The whole comes to about 4.1 : 1, short of 4.5,
    // so the fade has to be weaker.
    QTest::newRow("a closed mode's title on its card")
        << QColor(0xF3, 0xF4, 0xF6) << laneCard << laneCard << 0.45 << false;
    QTest::newRow("a closed mode's grey description")
        << QColor(0xC9, 0xCE, 0xD6) << laneCard << laneCard << 0.45 << false;
    // Face and surroundings differ here, so the card itself fades towards the screen together with
    // its words. In the rows above both are the same colour and only the words move.
    QTest::newRow("a locked card faded whole over the screen")
        << palette::textMuted << palette::card << palette::background << 0.45 << false;
    QTest::newRow("a button that does nothing now, at 30 %")
        << palette::text << palette::border << palette::background << 0.3 << false;
    QTest::newRow("not faded") << palette::textMuted << palette::card << palette::card << 1.0 << true;
}

// A part faded as it is styled is faded for the faintest of its words: a grey description beside a
// white title.
void tst_Themes::aFadedPartIsFadedForItsFaintestWords()
{
    // The part is never shown or polished by the test, so the overload that takes a widget has to
    // find the labels' style sheet colours at this early stage.
    const QColor card(0x16, 0x1C, 0x26);
    QWidget part;
    auto* layout = new QVBoxLayout(&part);
    auto* title = new QLabel(QStringLiteral("Interval Training"), &part);
    title->setStyleSheet(QStringLiteral("color: #F3F4F6;"));
    auto* description = new QLabel(QStringLiteral("Not available yet"), &part);
    description->setStyleSheet(QStringLiteral("color: #C9CED6;"));
    layout->addWidget(title);
    layout->addWidget(description);
    const double grey = readableFadeOpacity(QColor(0xC9, 0xCE, 0xD6), card, card, 0.45);
    // Makes sure the case tells something: the grey must need a higher opacity than the title. If
    // both gave the same value, the next check would pass whichever label was looked at.
    QVERIFY(grey > readableFadeOpacity(QColor(0xF3, 0xF4, 0xF6), card, card, 0.45));
    QCOMPARE(readableFadeOpacity(part, card, card, 0.45), grey);
    // Asked about a single label, the function goes by that label's colour and not by its fainter
    // neighbour.
    QCOMPARE(readableFadeOpacity(*title, card, card, 0.45),
        readableFadeOpacity(QColor(0xF3, 0xF4, 0xF6), card, card, 0.45));
}

// A faded part keeps its words readable: faded as much as wanted while they read, else as little
// less as it takes.
void tst_Themes::aFadedPartIsFadedNoMoreThanItsWordsRead()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, face);
    QFETCH(QColor, behind);
    QFETCH(double, wanted);
    QFETCH(bool, kept);
    // Recomputes what the user sees, apart from the function under test: ink and face get the same
    // opacity, each is blended over what is behind, and the contrast is taken between the two
    // results.
    const auto shownRatio = [&](double opacity) {
        QColor fadedInk = ink;
        QColor fadedFace = face;
        fadedInk.setAlphaF(static_cast<float>(opacity));
        fadedFace.setAlphaF(static_cast<float>(opacity));
        return contrast(shownFace(fadedInk, behind), shownFace(fadedFace, behind));
    };
    const double opacity = readableFadeOpacity(ink, face, behind, wanted);
    QVERIFY2(shownRatio(opacity) >= 4.5, qPrintable(QString::number(opacity)));
    if (kept) {
        // The value must be the wanted one itself, not a search result close to it.
        QCOMPARE(opacity, wanted);
    } else {
        // A higher opacity is a weaker fade, so more than wanted means the fade was held back.
        QVERIFY2(opacity > wanted, qPrintable(QString::number(opacity)));
        // Still faded: no more strength than the words need.
        QVERIFY2(shownRatio(opacity - 0.02) < 4.7, qPrintable(QString::number(opacity)));
    }
}

namespace
{

// One value for each kind of text the tests can build with themedText(). Data rows carry it as an
// int, and the tests cast it back. Names that end in UnderThePrimaryTextStyle get
// primaryButtonTextStyle() on the widget itself, on top of whatever theme surrounds it.
enum class ThemedText {
    filledButton,
    flatButton,
    flatButtonUnderThePrimaryTextStyle,
    filledButtonUnderThePrimaryTextStyle,
    chipNotChosen,
    chipChosen,
    chipNotChosenUnderThePrimaryTextStyle,
    chipChosenUnderThePrimaryTextStyle,
    quietLabel,
    titleSmallOnCard,
    bodySmallOnCard,
    disabledButton,
    disabledFlatButton,
    disabledChip,
    disabledButtonUnderThePrimaryTextStyle,
    disabledButtonOnAPanelFace,
    disabledFilledButton
};

// Makes the widget for one kind as a child of parent, which then owns it. The caller puts it in a
// layout and shows it; properties and styles are set here, before the first show, so that the
// widget is polished with them.
QWidget* themedText(ThemedText kind, QWidget* parent)
{
    switch (kind) {
    case ThemedText::filledButton:
        return new QPushButton(QStringLiteral("START"), parent);
    case ThemedText::flatButton:
    case ThemedText::flatButtonUnderThePrimaryTextStyle: {
        auto* button = new QPushButton(QStringLiteral("Cancel"), parent);
        if (kind == ThemedText::flatButtonUnderThePrimaryTextStyle) {
            // As a screen sets it on itself, for the orange buttons it holds.
            button->setStyleSheet(primaryButtonTextStyle());
        }
        button->setFlat(true);
        return button;
    }
    case ThemedText::filledButtonUnderThePrimaryTextStyle: {
        auto* button = new QPushButton(QStringLiteral("START"), parent);
        button->setStyleSheet(primaryButtonTextStyle());
        return button;
    }
    case ThemedText::chipNotChosen:
    case ThemedText::chipChosen:
    case ThemedText::chipNotChosenUnderThePrimaryTextStyle:
    case ThemedText::chipChosenUnderThePrimaryTextStyle: {
        auto* chip = new QPushButton(QStringLiteral("AR 10m"), parent);
        // Must come before setChecked(), which does nothing on a button that is not checkable.
        chip->setCheckable(true);
        chip->setChecked(kind == ThemedText::chipChosen || kind == ThemedText::chipChosenUnderThePrimaryTextStyle);
        if (kind == ThemedText::chipNotChosenUnderThePrimaryTextStyle
            || kind == ThemedText::chipChosenUnderThePrimaryTextStyle) {
            // A screen's or dialog's chip made as its buttons are: the chip left unchosen shows
            // the surface behind it.
            chip->setStyleSheet(primaryButtonTextStyle());
        }
        return chip;
    }
    case ThemedText::quietLabel: {
        auto* label = new QLabel(QStringLiteral("Assign shooter"), parent);
        // The style is taken without naming a surface, which is why the same label is tried in the
        // light sheet, on the dark screen and on a card.
        label->setStyleSheet(quietLabelStyle());
        return label;
    }
    case ThemedText::titleSmallOnCard:
    case ThemedText::bodySmallOnCard: {
        auto* label = new QLabel(QStringLiteral("Tap to assign"), parent);
        // Set before the label is shown: Qt does not by itself look again at style rules that
        // depend on a property once a widget is polished.
        label->setProperty("role", kind == ThemedText::titleSmallOnCard ? "titleSmall" : "bodySmall");
        return label;
    }
    case ThemedText::disabledButton:
    case ThemedText::disabledFlatButton:
    case ThemedText::disabledChip:
    case ThemedText::disabledButtonUnderThePrimaryTextStyle:
    case ThemedText::disabledButtonOnAPanelFace:
    case ThemedText::disabledFilledButton: {
        auto* button = new QPushButton(QStringLiteral("START FINAL"), parent);
        // Both flags are set from the kind, so they are false for the others: the plain disabled
        // button is neither flat nor checkable. The disabled chip is left unchecked.
        button->setFlat(kind == ThemedText::disabledFlatButton);
        button->setCheckable(kind == ThemedText::disabledChip);
        if (kind == ThemedText::disabledButtonUnderThePrimaryTextStyle) {
            button->setStyleSheet(primaryButtonTextStyle());
        } else if (kind == ThemedText::disabledFilledButton) {
            button->setStyleSheet(filledButtonStyle(palette::primary));
        } else if (kind == ThemedText::disabledButtonOnAPanelFace) {
            // A screen's own buttons, greyed on the lighter face its panel gives them.
            button->setStyleSheet(QStringLiteral("QPushButton { background: #3FB950; color: #0D1117; }")
                + disabledButtonStyle(QColor(0x30, 0x36, 0x3D)));
        }
        button->setEnabled(false);
        return button;
    }
    }
    // Reached only by a value outside the enum, since each case returns.
    return nullptr;
}

// The text shown alone in frame, as drawn: its ratio against the face it lies on; 0 when the frame
// could not be shown.
double shownTextRatio(ThemedText kind, QWidget& frame)
{
    // Expects a frame without a layout, as Qt refuses a second one. Any background or theme has to
    // be on the frame before the call, because the text is made, shown and measured in one go.
    auto* layout = new QVBoxLayout(&frame);
    QWidget* text = themedText(kind, &frame);
    layout->addWidget(text);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        // 0 lies below every ratio a test asks for, so a window that never appeared fails instead
        // of being skipped.
        return 0.0;
    }
    // Two pixels are cut from each side so that the widget's border is not taken for its face or
    // its ink.
    return tarvex::test::drawnContrastWithin(*text, text->rect().adjusted(2, 2, -2, -2));
}

} // namespace

void tst_Themes::themedTextsRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("surface");
    QTest::newRow("a filled button") << int(ThemedText::filledButton) << palette::background;
    QTest::newRow("a flat button") << int(ThemedText::flatButton) << palette::background;
    QTest::newRow("a flat button on a card") << int(ThemedText::flatButton) << palette::card;
    // A flat button has no fill of its own, so dark words meant for an orange button would be lost
    // here. The row checks that being flat wins over the text style.
    QTest::newRow("a flat button under the primary text style, on a dark dialog")
        << int(ThemedText::flatButtonUnderThePrimaryTextStyle) << QColor(0x14, 0x19, 0x22);
    QTest::newRow("a filled button under the primary text style")
        << int(ThemedText::filledButtonUnderThePrimaryTextStyle) << palette::background;
    QTest::newRow("a chip not chosen") << int(ThemedText::chipNotChosen) << palette::background;
    QTest::newRow("the chosen chip") << int(ThemedText::chipChosen) << palette::background;
    QTest::newRow("a chip not chosen, under the primary text style")
        << int(ThemedText::chipNotChosenUnderThePrimaryTextStyle) << palette::background;
    QTest::newRow("a chip not chosen, under the primary text style, on a dark dialog")
        << int(ThemedText::chipNotChosenUnderThePrimaryTextStyle) << QColor(0x14, 0x19, 0x22);
    QTest::newRow("the chosen chip, under the primary text style")
        << int(ThemedText::chipChosenUnderThePrimaryTextStyle) << palette::background;
    QTest::newRow("a small title on a card") << int(ThemedText::titleSmallOnCard) << palette::card;
    QTest::newRow("a small body text on a card") << int(ThemedText::bodySmallOnCard) << palette::card;
    // The kind says how the label is made, not where it lies: the label made for cards is tried on
    // another face here.
    QTest::newRow("a small body text on a field's face")
        << int(ThemedText::bodySmallOnCard) << palette::border;
    // What a control that does nothing now says is read too ("START FINAL" read at 3.3 : 1).
    QTest::newRow("a disabled button") << int(ThemedText::disabledButton) << palette::background;
    QTest::newRow("a disabled flat button") << int(ThemedText::disabledFlatButton) << palette::background;
    QTest::newRow("a disabled flat button on a card") << int(ThemedText::disabledFlatButton) << palette::card;
    QTest::newRow("a disabled flat button on a field's face")
        << int(ThemedText::disabledFlatButton) << palette::border;
    QTest::newRow("a disabled chip") << int(ThemedText::disabledChip) << palette::background;
    QTest::newRow("a disabled button under the primary text style")
        << int(ThemedText::disabledButtonUnderThePrimaryTextStyle) << palette::card;
    // The surface is what lies around the button. A button that draws a face of its own is
    // measured against that face.
    QTest::newRow("a disabled button on a panel's face")
        << int(ThemedText::disabledButtonOnAPanelFace) << palette::card;
    QTest::newRow("a disabled button filled in a colour of its own")
        << int(ThemedText::disabledFilledButton) << palette::card;
}

// Every text the dark theme draws by itself reads at 4.5 : 1 on the surface it sits on.
void tst_Themes::themedTextsRead()
{
    QFETCH(int, kind);
    QFETCH(QColor, surface);
    QWidget frame;
    frame.setObjectName(QStringLiteral("textFrame"));
    // Again limited to the frame by its name, so the text inside keeps the colours of the theme
    // under test.
    frame.setStyleSheet(QStringLiteral("QWidget#textFrame { background: %1; }").arg(surface.name()));
    const double ratio = shownTextRatio(static_cast<ThemedText>(kind), frame);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void tst_Themes::textsOfTheKitReadInTheLightAndTheDarkParts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("light");
    QTest::addColumn<QColor>("surface");
    // An invalid colour, for rows in which the light theme brings its own surface. The test reads
    // the surface only when light is false.
    const QColor none;
    QTest::newRow("a filled button under the primary text style, in a light sheet")
        << int(ThemedText::filledButtonUnderThePrimaryTextStyle) << true << none;
    QTest::newRow("the chosen chip under the primary text style, in a light sheet")
        << int(ThemedText::chipChosenUnderThePrimaryTextStyle) << true << none;
    QTest::newRow("a chip not chosen under the primary text style, in a light sheet")
        << int(ThemedText::chipNotChosenUnderThePrimaryTextStyle) << true << none;
    QTest::newRow("quiet words in a light sheet") << int(ThemedText::quietLabel) << true << none;
    QTest::newRow("quiet words on the dark screen")
        << int(ThemedText::quietLabel) << false << palette::background;
    QTest::newRow("quiet words on a card") << int(ThemedText::quietLabel) << false << palette::card;
}

// The kit's styles follow the part they end up in: a sheet drawn in the light theme has its own faces.
void tst_Themes::textsOfTheKitReadInTheLightAndTheDarkParts()
{
    QFETCH(int, kind);
    QFETCH(bool, light);
    QFETCH(QColor, surface);
    QWidget frame;
    frame.setObjectName(QStringLiteral("textFrame"));
    if (light) {
        // Applied to the empty frame, before the text is made, so the text has to pick up the
        // light theme as it is added.
        appThemeData(&frame);
    } else {
        frame.setStyleSheet(QStringLiteral("QWidget#textFrame { background: %1; }").arg(surface.name()));
    }
    const double ratio = shownTextRatio(static_cast<ThemedText>(kind), frame);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void tst_Themes::theChosenChipAloneLooksChosen_data()
{
    QTest::addColumn<bool>("light");
    QTest::addColumn<bool>("primaryTextStyle");
    // The dark screen comes without the primary text style here; chips that carry it there are
    // measured for contrast in themedTextsRead().
    QTest::newRow("dark screen") << false << false;
    // A light sheet's chips (a results sheet's category filter) with the style its buttons are made
    // with: every chip was filled alike there, the chosen one could not be told.
    QTest::newRow("light sheet") << true << false;
    QTest::newRow("light sheet, under the primary text style") << true << true;
}

// Of a row of filter chips the chosen one alone is drawn filled.
void tst_Themes::theChosenChipAloneLooksChosen()
{
    QFETCH(bool, light);
    QFETCH(bool, primaryTextStyle);
    QWidget frame;
    if (light) {
        // For the dark row nothing is set and the frame keeps the application's theme.
        appThemeData(&frame);
    }
    auto* layout = new QHBoxLayout(&frame);
    const ThemedText chosen
        = primaryTextStyle ? ThemedText::chipChosenUnderThePrimaryTextStyle : ThemedText::chipChosen;
    // Two chips are left unchosen so that they can be compared with each other as well as with the
    // chosen one. A single one could differ for a reason of its own.
    const ThemedText left
        = primaryTextStyle ? ThemedText::chipNotChosenUnderThePrimaryTextStyle : ThemedText::chipNotChosen;
    auto* all = qobject_cast<QPushButton*>(themedText(chosen, &frame));
    auto* rifle = qobject_cast<QPushButton*>(themedText(left, &frame));
    auto* pistol = qobject_cast<QPushButton*>(themedText(left, &frame));
    layout->addWidget(all);
    layout->addWidget(rifle);
    layout->addWidget(pistol);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Reduces a chip's picture to the colour of its face. Three pixels are cut from each side to
    // keep border and rounded corners from counting.
    const auto face = [](QPushButton* chip) {
        return tarvex::test::faceOf(
            tarvex::test::pictureColoursWithin(chip->grab().toImage(), chip->rect().adjusted(3, 3, -3, -3)));
    };
    // The fill must be the theme's primary colour exactly, which also proves that the light sheet
    // does not show the dark theme's orange.
    QCOMPARE(face(all).name(), light ? appLightScheme().primary.name() : palette::primary.name());
    QVERIFY2(face(rifle) != face(all), qPrintable(face(rifle).name()));
    QCOMPARE(face(rifle).name(), face(pistol).name());
    // The chips left unchosen read on the face they show.
    QVERIFY2(tarvex::test::drawnContrastWithin(*rifle, rifle->rect().adjusted(2, 2, -2, -2)) >= 4.5,
        qPrintable(QString::number(
            tarvex::test::drawnContrastWithin(*rifle, rifle->rect().adjusted(2, 2, -2, -2)))));
}

// A disabled button is drawn as one: not in the orange that says it can be pressed.
void tst_Themes::aDisabledButtonIsNotDrawnOrange()
{
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    auto* start = new QPushButton(QStringLiteral("START"), &frame);
    start->setEnabled(false);
    layout->addWidget(start);
    // One a screen fills in a colour of its own.
    auto* retry = new QPushButton(QStringLiteral("RETRY"), &frame);
    // A style set on the button itself outranks the application's, so the dark theme's rule for
    // disabled buttons cannot be relied on: this style has to bring a disabled look of its own.
    retry->setStyleSheet(filledButtonStyle(palette::primary));
    retry->setEnabled(false);
    layout->addWidget(retry);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Both ways of filling a button are held to the same rule, and the message gives the button's
    // words and the colour found.
    for (QPushButton* button : { start, retry }) {
        const QColor face = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(
            button->grab().toImage(), button->rect().adjusted(3, 3, -3, -3)));
        QVERIFY2(face != palette::primary, qPrintable(button->text() + QLatin1Char(' ') + face.name()));
    }
}

namespace
{

// The three looks a button can stand in: the application's dark theme alone, the dialog's palette
// and style sheet over it, or the light theme. Data rows carry it as an int.
enum class ButtonTheme { application, appDialog, light };

// The words of button against what the frame draws behind them, its rounded corners left out.
QImage drawnButton(QWidget& frame, QPushButton* button)
{
    // Taken from the frame and not from the button, so that a see-through chip is pictured with
    // what the frame draws behind it. mapTo() turns the button's corner into the frame's
    // coordinates.
    return frame.grab(QRect(button->mapTo(&frame, QPoint(0, 0)), button->size()).adjusted(4, 3, -4, -3))
        .toImage();
}

} // namespace

void tst_Themes::buttonsReadInEveryThemeChosenOrNot_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    // Three themes with six states each make 18 rows. Checked without checkable is left out,
    // because Qt ignores the tick on such a button. The name goes in front of each row so that a
    // failure tells the theme.
    for (const auto& [name, theme] :
        { std::pair { "screen", ButtonTheme::application }, std::pair { "dialog", ButtonTheme::appDialog },
            std::pair { "light sheet", ButtonTheme::light } }) {
        QTest::addRow("%s: the chosen chip", name) << int(theme) << true << true << true;
        QTest::addRow("%s: a chip not chosen", name) << int(theme) << true << false << true;
        QTest::addRow("%s: the chosen chip, disabled", name) << int(theme) << true << true << false;
        QTest::addRow("%s: a chip not chosen, disabled", name) << int(theme) << true << false << false;
        // The theme's filled button takes the same fill and words as the chosen chip.
        QTest::addRow("%s: a filled button", name) << int(theme) << false << false << true;
        QTest::addRow("%s: a filled button, disabled", name) << int(theme) << false << false << false;
    }
}

// Under each of the themes (the application's, the dark gold dialog's, the light sheets') a chip reads
// on what is drawn behind its words, chosen or not, and so does the filled button that shares its
// fill; a disabled one still reads and is drawn otherwise than its enabled twin.
void tst_Themes::buttonsReadInEveryThemeChosenOrNot()
{
    QFETCH(int, theme);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QWidget frame;
    switch (ButtonTheme(theme)) {
    case ButtonTheme::application:
        break;
    case ButtonTheme::appDialog:
        // As the dialog's surface is themed, under the application's own theme.
        frame.setObjectName(QStringLiteral("modalSurface"));
        // Asks Qt to paint the frame's background from its style sheet, since the words are
        // measured against that background.
        frame.setAttribute(Qt::WA_StyledBackground, true);
        frame.setPalette(appDialogPalette());
        frame.setStyleSheet(appDialogStyleSheet());
        break;
    case ButtonTheme::light:
        appThemeData(&frame);
        break;
    }
    auto* layout = new QHBoxLayout(&frame);
    layout->setContentsMargins(32, 32, 32, 32);
    QList<QPushButton*> buttons;
    // The first button is the one under test and the second its enabled twin, alike in everything
    // else. For enabled rows the two are the same and the twin is not looked at.
    for (const bool on : { enabled, true }) {
        auto* button = new QPushButton(QStringLiteral("Highest Score"), &frame);
        button->setCheckable(checkable);
        button->setChecked(checked);
        button->setEnabled(on);
        layout->addWidget(button);
        buttons << button;
    }
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QImage drawn = drawnButton(frame, buttons.first());
    // The picture was trimmed when it was taken, so its whole area is measured.
    const double ratio = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
    // What a failure prints: ink, face and ratio with two decimals, so the colours at fault can be
    // read from the log.
    const QString reading
        = QStringLiteral("%1 on %2 at %3")
              .arg(tarvex::test::pictureInkWithin(drawn, drawn.rect()).name(),
                  tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, drawn.rect())).name())
              .arg(ratio, 0, 'f', 2);
    QVERIFY2(ratio >= 4.5, qPrintable(reading));
    if (!enabled) {
        const QImage twin = drawnButton(frame, buttons.last());
        // The look is the pair of face and ink. A difference in either is enough, so a theme may
        // grey the words, the fill or both.
        const auto look = [](const QImage& image) {
            return std::pair { tarvex::test::faceOf(tarvex::test::pictureColoursWithin(image, image.rect())),
                tarvex::test::pictureInkWithin(image, image.rect()) };
        };
        QVERIFY2(look(drawn) != look(twin), qPrintable(reading));
    }
}

// The slots defined after this line run like the others, since they are declared in the class and
// the moc file is included at the end.
TARVEX_TEST_MAIN(tst_Themes)
void tst_Themes::labelsShowTheirTextAsPlainUnlessTheyAskForMarkup_data()
{
    // Text formats travel as ints and are cast back to Qt::TextFormat in the test. The first two
    // rows ask for AutoText, under which Qt itself would draw a text with tags as markup.
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("textAfterShow");
    QTest::addColumn<int>("shown");
    QTest::newRow("left automatic") << int(Qt::AutoText) << false << int(Qt::PlainText);
    QTest::newRow("left automatic, text set once shown") << int(Qt::AutoText) << true << int(Qt::PlainText);
    QTest::newRow("asks for markup") << int(Qt::RichText) << false << int(Qt::RichText);
    QTest::newRow("asks for plain") << int(Qt::PlainText) << false << int(Qt::PlainText);
}

void tst_Themes::labelsShowTheirTextAsPlainUnlessTheyAskForMarkup()
{
    QFETCH(int, asked);
    QFETCH(bool, textAfterShow);
    QFETCH(int, shown);
    const QString name = QStringLiteral("<b>Ana</b>");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // In the late case the label starts empty, so there is no markup to react to when it appears.
    // The format must already be plain by the time the text comes.
    auto* label = new QLabel(textAfterShow ? QString() : name, &window);
    label->setTextFormat(Qt::TextFormat(asked));
    layout->addWidget(label);
    // The format is read right after this call without waiting for the window, so the rule has to
    // act while the label is being shown.
    window.show();
    if (textAfterShow) {
        label->setText(name);
    }
    QCOMPARE(int(label->textFormat()), shown);
    // The text must come back untouched: the rule changes how it is drawn and does not escape or
    // strip anything.
    QCOMPARE(label->text(), name);
    // A plain label is as wide as the tags it shows; drawn as markup they would vanish.
    QFontMetrics metrics(label->font());
    // The name has ten characters with its tags and three without, so the width tells which way it
    // is laid out, apart from what textFormat() reports.
    if (shown == int(Qt::PlainText)) {
        QVERIFY(label->sizeHint().width() >= metrics.horizontalAdvance(name));
    } else {
        QVERIFY(label->sizeHint().width() < metrics.horizontalAdvance(name));
    }
}

void tst_Themes::thePlainTextRuleIsInstalledOnce()
{
    // The theme was applied in initTestCase(), so this is a repeat, and the direct call after it
    // is one more. The rule object is a child of the application, which is where the count looks
    // for it.
    applyDarkTheme(*qApp);
    PlainLabelText::installOn(*qApp);
    QCOMPARE(qApp->findChildren<PlainLabelText*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// Labels are plain unless they ask for markup: a source file that writes markup into a text must
// ask for Qt::RichText, or its tags would be shown as typed. The operations monitor is a web page
// served to a browser, not a label.
void tst_Themes::everySourceWithLabelMarkupAsksForIt()
{
    const QString root = tarvex::test::sourcePath(QStringLiteral("app"));
    // Matches a tag or entity that follows a quote on the same line with no other quote between,
    // which is how markup looks inside a string literal. A literal that runs over several lines of
    // a raw string is matched only where a quote and the tag share a line.
    const QRegularExpression markup(
        QStringLiteral(R"re("[^"\n]*(<b>|<br|<span|<div|<font|<i>|<p>|<a |&nbsp;|&amp;))re"));
    const QStringList notLabels { QStringLiteral("range/display_link/ops_page.cpp") };
    // Counts the files that were really checked. With a wrong root the loop would find nothing and
    // every check inside it would be passed over.
    int withMarkup = 0;
    QDirIterator files(root, { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The extra 1 drops the slash after the root, so the path has the form used in notLabels.
        const QString relative = path.mid(root.size() + 1);
        // Tests are left out, as they may write markup to try it. The leading slash means that a
        // tests folder directly under the root would still be scanned.
        if (relative.contains(QStringLiteral("/tests/")) || notLabels.contains(relative)) {
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (!markup.match(text).hasMatch()) {
            continue;
        }
        ++withMarkup;
        // Works by file, not by label: one mention anywhere in the source satisfies it. A file
        // with two marked-up labels, of which one asks, passes, so a new label still needs its own
        // setTextFormat() call.
        QVERIFY2(text.contains(QStringLiteral("Qt::RichText")), qPrintable(relative));
    }
    // The scan saw the screens that show markup.
    QVERIFY(withMarkup >= 10);
}

#include "tst_themes.moc"
