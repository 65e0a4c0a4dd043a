#pragma once

#include <QLabel>
#include <QStringList>

namespace tarvex::clubs
{

// An invite or claim code shown whole however narrow its place. A code's hyphens mostly stand
// before digits, where the usual line breaking may not break, so a plain label kept it on one line
// as wide as the code and pushed its dialog or card past a phone-wide window. This label breaks
// the code onto further lines, after a hyphen, colon or blank where one falls late enough in the
// line, else between any two characters; its text stays the code as typed.
class CodeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CodeLabel(const QString& code, QWidget* parent = nullptr);

    // The lines the code takes in that many pixels of its font; one line when it fits.
    QStringList linesFor(int width) const;
    // The lines as drawn at the label's present width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textRoom(int width) const;
};

} // namespace tarvex::clubs
