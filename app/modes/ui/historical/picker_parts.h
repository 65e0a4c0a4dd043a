#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace tarvex::historical
{

// Which copy of a browser sheet: the desktop one sizes itself by the window, the lane display's
// uses fixed sizes and identity keys.
enum class PickerGeneration { desktop, laneDisplay };

// The sizes of one sheet, fixed on the lane display and from the window on the desktop.
struct PickerSizes {
    int title = 18;
    int row = 13;
    int rowSmall = 12;
    int search = 14;

    static PickerSizes of(PickerGeneration generation, const QWidget* view);
};

// The share of the window's height the sheets open at.
inline constexpr double kPickerHeightShare = 0.85;

QLabel* pickerLabel(
    const QString& text, int pixelSize, const QString& colour, QWidget* parent, bool bold = false);
// A search field of the sheets: its hint, a magnifier at its start.
QLineEdit* pickerSearchField(const QString& hint, int pixelSize, QWidget* parent);
void addSearchSign(QLineEdit* field);
// The search's clear: the kit's painted cross in the sheets' grey, named by its tooltip.
void setCloseSign(QToolButton* button);
// A row's favourite: the kit's filled gold star when kept, its grey outline when not; the range
// machine's fonts draw the star characters in colour or as empty boxes.
void setFavoriteSign(QToolButton* button, bool favorite);

} // namespace tarvex::historical
