#pragma once

#include <QLabel>

namespace tarvex::shell
{

// The property of a row button that holds the least height it keeps (see ElidedLinesLabel).
inline constexpr const char* kRowBaseHeight = "elidedRowBaseHeight";

// A label that word-wraps its text into at most maxLines lines of its width, the last kept line
// ending in an ellipsis when the text is longer; the whole text is then its tooltip. Its width
// comes from its layout, never from its text, so a long text cannot widen a card or a row. A row
// button that carries kRowBaseHeight is kept as high as its layout needs for the lines shown.
class ElidedLinesLabel : public QLabel
{
    Q_OBJECT

public:
    ElidedLinesLabel(QString text, int maxLines, QWidget* parent = nullptr);

    const QString& fullText() const { return m_full; }
    // A new whole text, fitted to the label's width at once.
    void setFullText(QString text);
    bool isCut() const { return m_cut; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString m_full;
    int m_maxLines;
    bool m_cut = false;
    int m_fittedWidth = -1;
};

} // namespace tarvex::shell
