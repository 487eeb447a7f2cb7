// Texts fitted to their labels, and the status lines that show them whole on focus.
#include "ui/fitted_text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace tlx::ui {

// The text with every piece too wide for a line of room pixels shortened within. A piece runs
// from one place where a line may break (a blank, a "/" of a path) to the next: one wider than the
// line would run past its edge. Its start and its end stay (the end of a path holds the file's own
// name), the middle gives way to an ellipsis.
QString FitLongWords(const QString& text, const QFontMetrics& metrics, int room) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString fitted;
    qsizetype from = 0;
    while (from < text.size()) {
        breaks.setPosition(from);
        qsizetype to = breaks.toNextBoundary();
        if (to <= from) to = text.size();
        const QString piece = text.mid(from, to - from);
        // The blanks and line break a piece ends with take no room on its line.
        qsizetype end = piece.size();
        while (end > 0 && piece.at(end - 1).isSpace()) --end;
        if (metrics.horizontalAdvance(piece.left(end)) <= room) {
            fitted += piece;
        } else {
            // A line may break after an ellipsis: the word joiner keeps the shortened piece whole.
            QString shortened = metrics.elidedText(piece.left(end), Qt::ElideMiddle, room);
            shortened.replace(QChar(0x2026), QString(QChar(0x2026)) + QChar(0x2060));
            fitted += shortened + piece.mid(end);
        }
        from = to;
    }
    return fitted;
}

namespace {

// The text with each word (a run of non-blanks) as change gives it back; the blanks stay.
QString EachWord(const QString& text, const std::function<QString(const QString&)>& change) {
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = from;
        while (to < text.size() && !text.at(to).isSpace()) ++to;
        out += change(text.mid(from, to - from));
        while (to < text.size() && text.at(to).isSpace()) out += text.at(to++);
        from = to;
    }
    return out;
}

// The text with every piece that names a file or folder (a run of non-blanks with a "/" in it)
// that is wider than width pixels shortened within to that width, keeping its start and its end,
// as FitLongWords shortens a piece wider than the line.
QString ShortenPaths(const QString& text, const QFontMetrics& metrics, int width) {
    return EachWord(text, [&](const QString& word) {
        if (!word.contains('/') || metrics.horizontalAdvance(word) <= width) return word;
        QString elided = metrics.elidedText(word, Qt::ElideMiddle, width);
        elided.replace(QChar(0x2026), QString(QChar(0x2026)) + QChar(0x2060));
        return elided;
    });
}

}  // namespace

bool ShowStatusText(QLabel* label, const QString& text, int minHeight, int maxHeight) {
    label->ensurePolished();  // a style sheet's padding narrows the room
    // The line's own place, which it keeps while the focus has it grown over the controls above.
    QVariant home = label->property("tlxStatusHome");
    if (!home.isValid()) {
        home = label->geometry();
        label->setProperty("tlxStatusHome", home);
    }
    const QRect at = home.toRect();
    label->setGeometry(at);
    label->setProperty("tlxStatusText", text);
    label->setProperty("tlxStatusMin", minHeight);
    label->setProperty("tlxStatusMax", maxHeight);
    auto needs = [&](const QString& shown) {
        label->setText(shown);
        return std::max(minHeight, label->heightForWidth(at.width()));
    };
    // A line breaks only at a blank or a path's "/": a longer piece (a folder name) would run
    // past the label's edge, so it is shortened within first. A little is kept spare, as the laid-out
    // line may measure a pixel wider than the word alone.
    const int room = label->contentsRect().width() - 2 * label->margin() - 4;
    const QFontMetrics metrics(label->font());
    QString fitted = FitLongWords(text, metrics, std::max(room, 1));
    bool whole = fitted == text;
    if (needs(fitted) > maxHeight) {
        // A long folder name gives way before the words after it: what went wrong and what to do
        // about it stay whole, the folder keeps its start and its end. The widest it may stay is
        // found by halves; a path shortened to a few words' width that still leaves too much
        // text is not shortened, and the text is cut at its end as any other.
        const int narrowest = metrics.horizontalAdvance(QString(24, 'x'));
        auto shortenedTo = [&](int width) {
            return FitLongWords(ShortenPaths(text, metrics, width), metrics, std::max(room, 1));
        };
        if (const QString narrow = shortenedTo(narrowest); narrow != fitted && needs(narrow) <= maxHeight) {
            int fits = narrowest, tooWide = std::max(room, narrowest) * 4;
            while (tooWide - fits > 1) {
                const int mid = (fits + tooWide) / 2;
                (needs(shortenedTo(mid)) <= maxHeight ? fits : tooWide) = mid;
            }
            fitted = shortenedTo(fits);
            whole = false;
        }
    }
    if (needs(fitted) > maxHeight) {
        whole = false;
        // The longest start of the text, cut at a blank, that fits with the ellipsis after it.
        const QString ellipsis = QString(QChar(0x2026));
        int fits = 0, tooLong = static_cast<int>(fitted.size());
        while (tooLong - fits > 1) {
            const int mid = (fits + tooLong) / 2;
            (needs(fitted.left(mid) + ellipsis) <= maxHeight ? fits : tooLong) = mid;
        }
        QString cut = fitted.left(fits);
        const qsizetype blank = cut.lastIndexOf(' ');
        if (blank > cut.size() / 2) cut = cut.left(blank);
        needs(cut.trimmed() + ellipsis);
    }
    label->setGeometry(at.x(), at.y(), at.width(), std::min(maxHeight, needs(label->text())));
    label->setToolTip(whole ? QString() : PlainToolTip(text));
    if (label->property("tlxWholeTop").isValid()) {
        // A line cut short is a stop of Tab (and takes the focus on a click), where it shows the
        // rest; so is a line that gives a command, which the teacher copies into a terminal. Any
        // other line shown whole is read at a glance and passed over by Tab, but a click still
        // gives it the keyboard, for a copy.
        const bool command = !label->property("tlxStatusCommand").toString().isEmpty();
        if (!whole || command) label->setFocusPolicy(Qt::StrongFocus);
        if (whole && !command && !label->hasFocus()) label->setFocusPolicy(Qt::ClickFocus);
        if (label->hasFocus()) ShowWholeStatus(label);
    }
    return whole;
}

namespace {

// The text with a place to break after every character of a piece wider than room pixels (a long
// folder name): the whole text wraps and nothing of it is shortened.
QString BreakableEverywhere(const QString& text, const QFontMetrics& metrics, int room) {
    return EachWord(text, [&](const QString& word) {
        if (metrics.horizontalAdvance(word) <= room) return word;
        QString breakable;
        for (const QChar c : word) {
            breakable += c;
            if (!c.isHighSurrogate()) breakable += QChar(0x200B);
        }
        return breakable;
    });
}

}  // namespace

// What a copy of the status line puts on the clipboard: the selection, or the whole text when
// nothing is selected, as the program said it: without the marks that only let the line break
// (after each character of a long name, after an ellipsis).
QString StatusCopyText(const QLabel* label) {
    QString text = label->selectedText();
    if (text.isEmpty()) text = label->property("tlxStatusText").toString();
    text.remove(QChar(0x200B));
    text.remove(QChar(0x2060));
    return text;
}

namespace {

void CopyStatus(const QLabel* label) {
    const QString text = StatusCopyText(label);
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

// The mark of the focus on a status line: a ring over the frame the line takes with the focus, in
// the colour the other controls mark their focus with, so that it reads as the keyboard's place
// and not as a box drawn round the text.
class FocusRing : public QWidget {
  public:
    explicit FocusRing(QLabel* line) : QWidget(line) {
        setObjectName("tlxFocusRing");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

  public:
    static constexpr int kWidth = 2;  // the width of the frame the line takes with the focus
};

// Shows a status line whole while it has the focus, and as ShowStatusText laid it out after; and
// copies it as the program said it.
class WholeOnFocus : public QObject {
  public:
    explicit WholeOnFocus(QLabel* label) : QObject(label), ring_(new FocusRing(label)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            // Ctrl+C is the line's own while it has the keyboard, not a shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy)) {
                key->accept();
                if (event->type() == QEvent::KeyPress) CopyStatus(label);
                return true;
            }
            if (key->matches(QKeySequence::SelectAll) && event->type() == QEvent::ShortcutOverride) {
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            // The menu's Copy copies as Ctrl+C does.
            QMenu menu(label);
            menu.addAction(QObject::tr("&Copy"), label, [label] { CopyStatus(label); });
            menu.addAction(QObject::tr("Select &All"), label,
                           [label] { label->setSelection(0, static_cast<int>(label->text().size())); });
            menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        } else if (event->type() == QEvent::FocusIn) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(FocusRing::kWidth);
            ShowWholeStatus(label);
            ring_->setGeometry(label->rect());
            ring_->raise();
            ring_->show();
        } else if (event->type() == QEvent::Resize) {
            ring_->setGeometry(label->rect());
        } else if (event->type() == QEvent::FocusOut) {
            ring_->hide();
            label->setFrameStyle(QFrame::NoFrame);
            label->setAutoFillBackground(false);
            const QVariant min = label->property("tlxStatusMin"), max = label->property("tlxStatusMax");
            if (min.isValid())
                ShowStatusText(label, label->property("tlxStatusText").toString(), min.toInt(), max.toInt());
        }
        return false;
    }

  private:
    FocusRing* ring_;
};

}  // namespace

void SetStatusCommand(QLabel* label, const QString& command) {
    label->setProperty("tlxStatusCommand", command);
}

void ReadWholeOnFocus(QLabel* label, int top) {
    label->setProperty("tlxWholeTop", top);
    // Its text is the teacher's to select and copy, by mouse and by keyboard: the commands it
    // gives are typed into a terminal.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::ClickFocus);
    // The focus shows as a ring round the line, in the colour of the other controls' focus.
    label->installEventFilter(new WholeOnFocus(label));
}

void ShowWholeStatus(QLabel* label) {
    const QString whole = label->property("tlxStatusText").toString();
    const QVariant home = label->property("tlxStatusHome");
    if (!home.isValid()) return;
    if (label->toolTip().isEmpty()) {
        // Shown whole already, but the frame that marks the focus narrows it: it takes the room
        // below that its last line needs, else the room above.
        const int needs = label->heightForWidth(label->width());
        if (needs > label->height()) {
            const int floor = label->parentWidget() ? label->parentWidget()->height() : label->y() + needs;
            label->setGeometry(label->x(), std::max(0, std::min(label->y(), floor - needs)), label->width(),
                               needs);
        }
        return;
    }
    const QRect at = home.toRect();
    const int bottom = label->geometry().bottom();
    const int top = label->property("tlxWholeTop").toInt();
    const int room = label->contentsRect().width() - 2 * label->margin() - 4;
    label->setText(BreakableEverywhere(whole, QFontMetrics(label->font()), std::max(room, 1)));
    // Down to the line's lower edge, and up over the controls above as far as it needs.
    const int height = std::min(label->heightForWidth(at.width()), bottom + 1 - top);
    label->setGeometry(at.x(), bottom + 1 - height, at.width(), std::max(height, at.height()));
    // Grown over the controls above, it hides them.
    label->setAutoFillBackground(true);
    label->raise();
}

QString PlainToolTip(const QString& text) {
    // A tooltip is read as markup when it looks like markup: such a text goes escaped.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void SetFittedText(QLabel* label, const QString& text, int minPixelSize) {
    label->ensurePolished();  // a style sheet's padding and border narrow the room
    // The label's own font is kept aside the first time, so a shorter name later gets it back.
    QVariant base = label->property("tlxFittedFont");
    if (!base.isValid()) {
        base = label->font();
        label->setProperty("tlxFittedFont", base);
    }
    QFont font = base.value<QFont>();
    const int room = label->contentsRect().width() - 2 * label->margin() - 4;
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    bool fits = QFontMetrics(font).horizontalAdvance(text) <= room;
    const bool whole = fits;
    while (!fits && pixels > minPixelSize) {
        font.setPixelSize(--pixels);
        fits = QFontMetrics(font).horizontalAdvance(text) <= room;
    }
    label->setFont(font);
    label->setText(fits ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
    // The text is a name: shown as typed, never read as markup, in the label and its tooltip.
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(whole ? QString() : PlainToolTip(text));
}

}  // namespace tlx::ui
