// The windows' shared helpers.
#include "ui/ui_common.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace tlx::ui {

QFont WindowFont() {
    QFont f;
    f.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    f.setPixelSize(12);
    return f;
}

void CentreOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

void NoDefaultButtons(QDialog* dialog) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

bool HandleDialogKey(QDialog* dialog, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // As the close box: the dialog's own close rules apply (a question when something
            // changed, nothing while a run holds it).
            event->accept();
            dialog->close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            event->accept();
            QWidget* focus = dialog->focusWidget();
            if (auto* button = qobject_cast<QPushButton*>(focus)) {
                if (button->isEnabled()) button->click();
                return true;
            }
            // Tab on through the focused control, so its own rules for leaving apply, and past
            // the buttons: a second Enter must not land on "Cancel" and click it.
            QWidget* from = focus ? focus : dialog;
            for (int step = 0; step < 200; ++step) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(from, &tab);
                QWidget* now = dialog->focusWidget();
                if (!now || now == from || now == focus || !qobject_cast<QPushButton*>(now)) break;
                from = now;
            }
            return true;
        }
        default:
            return false;
    }
}

namespace {

// The keys of one exclusive group of radio buttons.
class ExclusiveGroupKeys : public QObject {
  public:
    ExclusiveGroupKeys(const QList<QRadioButton*>& buttons, QObject* parent)
        : QObject(parent), buttons_(buttons.begin(), buttons.end()) {
        for (QRadioButton* b : buttons) {
            b->installEventFilter(this);
            connect(b, &QAbstractButton::toggled, this, [this] { TabStop(); });
        }
        TabStop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
        auto* from = qobject_cast<QRadioButton*>(watched);
        if (!from || buttons_.indexOf(from) < 0) return false;
        QRadioButton* to = nullptr;
        switch (key->key()) {
            case Qt::Key_Right:
                to = InOrder(from, 1);
                break;
            case Qt::Key_Left:
                to = InOrder(from, -1);
                break;
            case Qt::Key_Down:
                to = InColumn(from, 1);
                break;
            case Qt::Key_Up:
                to = InColumn(from, -1);
                break;
            default:
                return false;
        }
        if (to) {
            const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
            to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            if (!to->isChecked()) to->click();
        }
        return true;  // a group of one: the arrow stays on it
    }

  private:
    // The buttons that an arrow can reach now.
    bool Reachable(const QRadioButton* b) const { return b && b->isEnabled() && b->isVisibleTo(b->window()); }
    QPoint Centre(const QRadioButton* b) const { return b->mapTo(b->window(), b->rect().center()); }

    // The next reachable button in the group's order (step 1) or the one before (-1), round from
    // the last to the first; none in a group of one.
    QRadioButton* InOrder(QRadioButton* from, int step) const {
        const int at = static_cast<int>(buttons_.indexOf(from)), n = static_cast<int>(buttons_.size());
        for (int i = 1; i < n; ++i) {
            QRadioButton* b = buttons_[((at + step * i) % n + n) % n];
            if (Reachable(b)) return b;
        }
        return nullptr;
    }

    // The button below (step 1) or above (-1) in the layout's columns: in the nearest row that way
    // the one nearest the column, and past the last row round to the first. A group laid out in
    // one row goes through its order instead.
    QRadioButton* InColumn(QRadioButton* from, int step) const {
        const QPoint at = Centre(from);
        const int sameRow = std::max(from->height() / 2, 1);
        QRadioButton* best = nullptr;
        int bestRank = 0, bestOff = 0;
        for (QRadioButton* b : buttons_) {
            if (b == from || !Reachable(b)) continue;
            const QPoint c = Centre(b);
            const int way = (c.y() - at.y()) * step;
            if (std::abs(way) < sameRow) continue;
            // The rows that way, nearest first; then those the other way, farthest first.
            const int rank = way > 0 ? way : (1 << 20) + way;
            const int off = std::abs(c.x() - at.x());
            if (!best || rank < bestRank - sameRow ||
                (std::abs(rank - bestRank) < sameRow && off < bestOff)) {
                best = b;
                bestRank = rank;
                bestOff = off;
            }
        }
        return best ? best : InOrder(from, step);
    }

    // Only the chosen button (the first when none is) is a stop of Tab; a click still focuses any.
    void TabStop() {
        QRadioButton* stop = nullptr;
        for (QRadioButton* b : buttons_)
            if (b && b->isChecked()) stop = b;
        if (!stop)
            for (QRadioButton* b : buttons_)
                if (b && b->isEnabled()) {
                    stop = b;
                    break;
                }
        for (QRadioButton* b : buttons_)
            if (b) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QPointer<QRadioButton>> buttons_;
};

// Swallows a key pressed with Alt (not AltGr, which types) that no command took.
class AltTypesNothing : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !key->text().isEmpty() &&
               key->text().at(0).isPrint();
    }
};

}  // namespace

void ExclusiveGroup(const QList<QRadioButton*>& buttons) {
    if (buttons.isEmpty()) return;
    new ExclusiveGroupKeys(buttons, buttons.front());
}

namespace {

// The toolkit forgets that a window's focus is to be drawn whenever the focus moves by anything
// but Tab or an access key: as the program puts it on a control, or gives it back as a dialog
// closes. Only a click, which shows where the focus went by itself, hides the frame.
class FocusShowsWherePut : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) return false;
        QWidget* window = widget->window();
        if (!window->property(kShowsFocus).toBool()) return false;
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->update();
        return false;
    }

  public:
    static constexpr const char* kShowsFocus = "tlxShowsFocus";
};

// The entries of a list as the style draws them, and round the entry the list's cursor is on,
// while the list has the focus and its window shows the focus, a frame as plain as a focused
// button's: the style's own mark there is a faint tint, which a chosen entry's highlight hides.
class CursorFrame : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange))
            return;
        // The outline colour of a focused control; on the highlight of a chosen entry, the
        // colour of its text.
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor colour = option.state & QStyle::State_Selected
                                  ? option.palette.color(group, QPalette::HighlightedText)
                                  : option.palette.color(group, QPalette::Highlight).darker(125);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(colour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

void ShowFocusAtOnce(QWidget* window) {
    // The styles draw a focus frame only in a window whose focus the keyboard has moved.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>())
        if (list->itemDelegate() &&
            list->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
            list->setItemDelegate(new CursorFrame(list));
    if (QWidget* focus = window->focusWidget()) focus->update();
    window->setProperty(FocusShowsWherePut::kShowsFocus, true);
    static QPointer<FocusShowsWherePut> filter;
    if (!filter) {
        filter = new FocusShowsWherePut;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

void NoAltTyping(QWidget* window) {
    auto* filter = new AltTypesNothing(window);
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(filter);
}

namespace {

class InputDropper : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void DropInputQueuedDuringWork() {
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    // What waits now came during the work: the events posted meanwhile and the input the window
    // system held back.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&dropper);
}

namespace {

// Watches every press the program is given, and holds back the repeat of the press that started
// the last command, with the release and the double-click that come with it.
class RepeatedPressGuard : public QObject {
  public:
    // The press seen last, if it may have started a command, is the one to hold back.
    void Arm() {
        if (last_.kind != Kind::None) armed_ = last_;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // A key reaches the window as a shortcut override first: when it is an access key,
            // the shortcut it fires is all the window sees of it.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (IsModifier(key->key())) return false;
                if (key->isAutoRepeat()) return heldKeys_.contains(key->key());
                const Press press = KeyPress(*key);
                if (Repeats(press)) {
                    // Taken as overridden, no shortcut fires: the key press that follows is held
                    // back as well.
                    heldKeys_.insert(key->key());
                    event->accept();
                    return true;
                }
                heldKeys_.remove(key->key());
                last_ = press;
                return false;
            }
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (!heldKeys_.contains(key->key())) return false;
                if (!key->isAutoRepeat()) heldKeys_.remove(key->key());
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (event->type() == QEvent::MouseButtonDblClick && (heldButtons_ & mouse->button()))
                    return true;
                const Press press = MousePress(*mouse);
                if (Repeats(press)) {
                    heldButtons_ |= mouse->button();
                    return true;
                }
                heldButtons_ &= ~Qt::MouseButtons(mouse->button());
                last_ = press;
                return false;
            }
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (!(heldButtons_ & mouse->button())) return false;
                heldButtons_ &= ~Qt::MouseButtons(mouse->button());
                return true;
            }
            default:
                return false;
        }
    }

  private:
    enum class Kind { None, Key, Mouse };
    struct Press {
        Kind kind = Kind::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;
        ulong stamp = 0;  // the window system's time of the press; 0 for one the program made
    };

    static bool IsModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
    }

    // A key that may start a command: an access key or shortcut, Space or Enter on a button, a
    // letter in an open menu or a message box (which answers it). A key typed into a box starts none: the
    // press before it is no longer what starts the next command.
    static Press KeyPress(const QKeyEvent& key) {
        const bool withCommandModifier =
            key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool activates = key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                               key.key() == Qt::Key_Enter || key.key() == Qt::Key_Select;
        const bool answers = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        if (!withCommandModifier && !activates && !answers && !QApplication::activePopupWidget()) return {};
        return {Kind::Key, key.key(), key.modifiers(), Qt::NoButton, {}, key.timestamp()};
    }

    static Press MousePress(const QMouseEvent& mouse) {
        return {Kind::Mouse, 0, {}, mouse.button(), mouse.globalPosition(), mouse.timestamp()};
    }

    // The same press as the armed one, made again within the double-click interval, timed by the
    // window system as the toolkit times its own double-clicks. A press without a time of its own
    // was made by the program, not typed twice.
    bool Repeats(const Press& p) const {
        if (p.stamp == 0 || armed_.stamp == 0) return false;
        if (p.kind == Kind::None || p.kind != armed_.kind) return false;
        if (p.kind == Kind::Key && (p.key != armed_.key || p.modifiers != armed_.modifiers)) return false;
        if (p.kind == Kind::Mouse) {
            const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
            if (p.button != armed_.button || std::abs(p.at.x() - armed_.at.x()) > near ||
                std::abs(p.at.y() - armed_.at.y()) > near)
                return false;
        }
        const qint64 apart = static_cast<qint64>(p.stamp) - static_cast<qint64>(armed_.stamp);
        return apart >= 0 && apart < QApplication::doubleClickInterval();
    }

    Press last_, armed_;
    QSet<int> heldKeys_;
    Qt::MouseButtons heldButtons_;
};

QPointer<RepeatedPressGuard>& PressGuard() {
    static QPointer<RepeatedPressGuard> guard;
    return guard;
}

// Every press is watched from the start: the first command's press is known as it starts.
void WatchPresses() {
    auto* guard = new RepeatedPressGuard;
    guard->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
    PressGuard() = guard;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPresses)

void CommandStarts() {
    if (RepeatedPressGuard* guard = PressGuard()) guard->Arm();
}

void CommandButtons(const QList<QAbstractButton*>& buttons) {
    for (QAbstractButton* b : buttons)
        QObject::connect(b, &QAbstractButton::clicked, b, [] { CommandStarts(); });
}

KeepFocus::KeepFocus(QWidget* window, std::function<QWidget*()> safe)
    : widget_(window->window()->focusWidget()), safe_(std::move(safe)) {}

KeepFocus::~KeepFocus() {
    if (!widget_ || widget_->hasFocus()) return;
    QWidget* to = widget_;
    if (!widget_->isEnabled() || widget_->isHidden()) {
        // Turned off on the way: the window moved the focus on to the next control that is on.
        to = safe_ ? safe_() : nullptr;
        if (!to || !to->isEnabled() || to->isHidden()) return;
    }
    // A window the command closed or hid keeps its focus child for when it is shown again.
    to->setFocus(Qt::OtherFocusReason);
}

namespace {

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
        // rest; a line shown whole is read at a glance and passed over.
        if (!whole) label->setFocusPolicy(Qt::StrongFocus);
        if (whole && !label->hasFocus()) label->setFocusPolicy(Qt::NoFocus);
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

// Shows a status line whole while it has the focus, and as ShowStatusText laid it out after.
class WholeOnFocus : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::FocusIn) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(2);
            ShowWholeStatus(label);
        } else if (event->type() == QEvent::FocusOut) {
            label->setFrameStyle(QFrame::NoFrame);
            label->setAutoFillBackground(false);
            const QVariant min = label->property("tlxStatusMin"), max = label->property("tlxStatusMax");
            if (min.isValid())
                ShowStatusText(label, label->property("tlxStatusText").toString(), min.toInt(), max.toInt());
        }
        return false;
    }
};

}  // namespace

void ReadWholeOnFocus(QLabel* label, int top) {
    label->setProperty("tlxWholeTop", top);
    // The focus shows as a frame round the line.
    label->installEventFilter(new WholeOnFocus(label));
}

void ShowWholeStatus(QLabel* label) {
    const QString whole = label->property("tlxStatusText").toString();
    const QVariant home = label->property("tlxStatusHome");
    if (!home.isValid() || label->toolTip().isEmpty()) return;  // shown whole already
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

namespace {

// Each answer of a message box with its access key: Alt with the letter, or the letter alone,
// chooses it, as the window's own buttons are chosen.
void GiveAccessKeys(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        const char* caption;
    } captions[] = {
        {QMessageBox::Ok, "&OK"},         {QMessageBox::Save, "&Save"}, {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Cancel, "&Cancel"}, {QMessageBox::Yes, "&Yes"},   {QMessageBox::No, "&No"},
        {QMessageBox::Close, "C&lose"},
    };
    for (const auto& c : captions)
        if (QAbstractButton* b = box.button(c.button)) b->setText(c.caption);
}

}  // namespace

void SetMessageText(QMessageBox& box, const QString& text) {
    box.ensurePolished();
    GiveAccessKeys(box);
    // An answer is a step of its own: the key or click that gave it, made twice, does not reach the
    // window behind the box (a second Space on a print that found nothing would print again).
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [] { CommandStarts(); });
    ShowFocusAtOnce(&box);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    const QFontMetrics metrics(label ? label->font() : box.font());
    // A message box wraps its text at about half the screen's width (at most 500 pixels); the
    // icon and the margins take part of that. A piece wider than the rest would widen the box past
    // its limit, where the text is cut off at the edge.
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const int room = std::max(std::min(area.width() / 2, 500) - 120, 120);
    QString shown = FitLongWords(text, metrics, room);
    // Half the screen: the rest is room for the buttons, the details when they are shown, and
    // the window's frame.
    const int tallest = std::max(area.height() / 2, 4 * metrics.lineSpacing());
    auto height = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, t).height();
    };
    if (height(shown) > tallest) {
        // The start says what happened and the end what to do: lines go from the middle.
        QStringList lines = shown.split('\n');
        const QString gap = QString(QChar(0x2026));
        qsizetype at = lines.size() / 2;
        lines.insert(at, gap);
        // The first line and the last stay; the longer side around the gap gives up a line.
        while (height(lines.join('\n')) > tallest) {
            const qsizetype before = at, after = lines.size() - at - 1;
            if (before > 1 && before >= after) {
                lines.removeAt(--at);
            } else if (after > 1) {
                lines.removeAt(at + 1);
            } else {
                break;
            }
        }
        shown = lines.join('\n');
    }
    box.setText(shown);
    if (shown != text) box.setDetailedText(text);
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

int RunDialog(const DialogRunner& runner, QDialog& dialog) {
    if (runner) return runner(dialog);
    return dialog.exec();
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick, Focus focus)
    : QLabel(text, parent), onClick_(std::move(onClick)) {
    if (focus == Focus::Keyboard) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    const bool activates =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (focusPolicy() != Qt::NoFocus && activates) {
        e->accept();
        onClick_();
        return;
    }
    QLabel::keyPressEvent(e);
}

int AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing) {
    QMessageBox ask(QMessageBox::Question, parent->windowTitle(), QString(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    SetMessageText(ask, "Changes not saved: " + what + ".\n\nSave them before " + closing + "?");
    ask.setDefaultButton(QMessageBox::Save);
    ask.setEscapeButton(QMessageBox::Cancel);
    return ask.exec();
}

}  // namespace tlx::ui
