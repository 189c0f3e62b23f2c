#pragma once
// A one-line label whose font's line is taller than its box, though the
// letters themselves fit: it sets the baseline by the glyphs' real extent, so
// neither the capitals nor the descenders are cut off. Roboto Slab, standing
// in for Rockwell, reserves far more room above its capitals than Rockwell
// does.

#include <QLabel>

namespace ui {

class GlyphFitLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Where the ink of the caption lies, in the label's coordinates.
    QRect glyphRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int baseline() const;
};

} // namespace ui
