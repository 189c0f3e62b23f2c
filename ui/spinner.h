#pragma once
// A counter's spinner: a vertical scroll bar 17 pixels square, so small that
// only its two arrows show. The lower arrow (and the Down key) counts up,
// the upper arrow (and the Up key) counts down, one at a time. It has no
// context menu: a right-click does nothing.

#include <QScrollBar>

namespace ui {

class Spinner : public QScrollBar
{
    Q_OBJECT

public:
    static constexpr int kMaximum = 32767;

    explicit Spinner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
