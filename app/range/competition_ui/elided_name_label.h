#pragma once

#include <QLabel>
#include <QString>

namespace tarvex::range::contest
{

// A name in a cell: word-wrapped into at most a given number of lines of the cell's width, the last
// one ending in an ellipsis when the name is longer, the whole name in the tooltip. It takes the
// width its row gives it and never asks for more, so a long name cannot push the controls beside
// it out of the window.
class ElidedNameLabel : public QLabel
{
    Q_OBJECT

public:
    ElidedNameLabel(const QString& objectName, const QString& text, int maxLines, QWidget* parent = nullptr);

    QString wholeText() const { return m_whole; }
    void setWholeText(const QString& text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString m_whole;
    int m_maxLines;
};

} // namespace tarvex::range::contest
