// What a word-wrapped message label shows, measured as the label lays it out: whether every line
// lies within the label, so that nothing of the text is cut off unseen at its edges.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRect>

namespace tlx::test {

// True when no line of the label's text runs past its right edge and no line lies below its
// lower edge.
inline bool TextFitsLabel(const QLabel* label) {
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QRect needs = QFontMetrics(label->font())
                            .boundingRect(0, 0, room.width(), 100000,
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
    return needs.width() <= room.width() && needs.height() <= room.height();
}

}  // namespace tlx::test
