#pragma once
// A frame as the tally sheet draws it: an etched border whose caption sits
// on the top line, interrupting it. Fusion would put the caption above the
// border instead and push the border down onto the first row of counters.

#include <QGroupBox>

namespace ui {

class FrameBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit FrameBox(const QString &caption, QWidget *parent = nullptr);

    // Where the caption is drawn, in the frame's own coordinates; empty
    // when there is no caption.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
