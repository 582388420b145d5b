/*
 * Keeps up to kMaxUnits UTF-16 units in a fixed array plus a count, and paints only mask
 * characters. Key presses, pastes and input-method commits all go through Insert, which appends
 * whole characters until the next one would overflow. Backspace goes through RemoveLast, which
 * drops one character (two units for a surrogate pair) and wipes them. Painting, caret placement,
 * size hints and input-method answers all use a QStyleOptionFrame built afresh by FrameOption, so
 * the widget is drawn and sized as the style's line edit would be.
 */
#include "app/password_entry.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/secure_wipe.h"

namespace tavi {
namespace {

// A line edit's inner margins and its width in characters.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
constexpr int kWidthInChars = 17;

// Fills in what a line edit passes to the style: the palette, state and font via initFrom, the
// whole rect, the style's default frame width, and the sunken state.
QStyleOptionFrame FrameOption(const QWidget& widget)
{
    QStyleOptionFrame option;
    option.initFrom(&widget);
    option.rect = widget.rect();
    option.lineWidth = widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &widget);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return option;
}

// Typed text, not a shortcut or a control key.
bool IsTypedText(const QKeyEvent& event)
{
    // A key with Ctrl, Alt or Meta held counts as a shortcut even when it produces text, so it
    // passes on to the dialog.
    constexpr Qt::KeyboardModifiers kShortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event.text();
    // Control characters fail isPrint and are not typed. Surrogates pass, so a character outside
    // the BMP, which arrives as a pair, is accepted.
    return !text.isEmpty() && !(event.modifiers() & kShortcut) &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

// A string only this code holds: its characters are wiped before it goes.
void WipeOwnString(QString& text)
{
    // Only a string whose data no other QString shares is wiped; wiping shared data would also
    // change the other copies.
    if (text.isDetached())
        SecureWipe(std::span(reinterpret_cast<char16_t*>(text.data()), size_t(text.size())));
}

} // namespace

PasswordEntry::PasswordEntry(QWidget* parent) : QWidget(parent)
{
    // StrongFocus lets Tab and clicks focus the entry, and the input-method attribute is needed
    // for inputMethodEvent to arrive. The hints ask the input method to hide the text and not to
    // predict it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                        Qt::ImhNoAutoUppercase);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
}

PasswordEntry::~PasswordEntry()
{
    // Wipes all kMaxUnits units, not only the typed part.
    SecureWipe(std::span(units_));
}

QString PasswordEntry::ShownText() const
{
    const QStyleOptionFrame option = FrameOption(*this);
    const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, this));
    // Low surrogates are not counted, so a pair shows a single mask. Example: "a" followed by one
    // pair is 3 units and gives 2 masks.
    size_t characters = size_t(std::count_if(Text().begin(), Text().end(), [](char16_t u) {
        return !QChar::isLowSurrogate(u);
    }));
    return QString(qsizetype(characters), mask);
}

void PasswordEntry::Clear()
{
    SecureWipe(std::span(units_));
    count_ = 0;
    update();
}

void PasswordEntry::Insert(QStringView text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A high surrogate followed by any further unit is taken as a two-unit pair; a high
        // surrogate that ends the text is taken alone.
        const size_t units = text[k].isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
        // Example: with 7 units filled, a pair needs 7+2=9 > 8 units, so the loop stops and the
        // rest of the text is dropped.
        if (count_ + units > units_.size())
            break;
        for (size_t u = 0; u < units; ++u)
            units_[count_++] = text[k + qsizetype(u)].unicode();
        // Steps past the second unit of a pair that was just copied.
        k += qsizetype(units - 1);
    }
    update();
}

void PasswordEntry::RemoveLast()
{
    if (count_ == 0)
        return;
    // Two units go when the last unit is a low surrogate and at least two are present; otherwise
    // one unit goes.
    size_t units = count_ >= 2 && QChar::isLowSurrogate(units_[count_ - 1]) ? 2 : 1;
    count_ -= units;
    // Wipes the freed units, so nothing typed stays in the buffer past count_.
    SecureWipe(std::span(units_).subspan(count_, units));
    update();
}

void PasswordEntry::PasteClipboard()
{
    QString pasted = QGuiApplication::clipboard()->text();
    Insert(pasted);
    // The clipboard keeps its own copy of the text; only this local string is wiped.
    WipeOwnString(pasted);
}

// Keys the entry does not take (Enter, Escape, shortcuts) go on to the dialog.
void PasswordEntry::keyPressEvent(QKeyEvent* event)
{
    // Paste is checked before typed text, so the paste shortcut pastes rather than being taken as
    // a character.
    if (event->matches(QKeySequence::Paste))
        PasteClipboard();
    else if (event->key() == Qt::Key_Backspace)
        RemoveLast();
    else if (IsTypedText(*event))
        Insert(event->text());
    else
        return QWidget::keyPressEvent(event);
    // Only keys the entry handled are accepted; the others return above, unaccepted.
    event->accept();
}

// The composition is not shown: only the committed characters count.
void PasswordEntry::inputMethodEvent(QInputMethodEvent* event)
{
    // During composition commitString is empty, so the Insert only repaints.
    Insert(event->commitString());
    event->accept();
}

QVariant PasswordEntry::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Text queries get an empty string so the input method never reads the password. The cursor
    // and anchor sit after the last mask character.
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return int(ShownText().size());
    default: return QWidget::inputMethodQuery(query);
    }
}

QRect PasswordEntry::ContentsRect() const
{
    const QStyleOptionFrame option = FrameOption(*this);
    // The style's line-edit contents rect, inset by the margins on every side.
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QRect PasswordEntry::CaretRect() const
{
    const QRect contents = ContentsRect();
    const QFontMetrics metrics = fontMetrics();
    // The caret sits just after the drawn masks.
    const int x = contents.left() + metrics.horizontalAdvance(ShownText());
    const int top = contents.top() + (contents.height() - metrics.height()) / 2;
    return QRect(x, top, 1, metrics.height());
}

void PasswordEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionFrame option = FrameOption(*this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    // Uses the Disabled colour group while the entry is disabled.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(ContentsRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
    // The caret is drawn only with focus; focusInEvent and focusOutEvent repaint so that it
    // appears and disappears.
    if (hasFocus())
        painter.fillRect(CaretRect(), palette().color(QPalette::Text));
}

void PasswordEntry::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PasswordEntry::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

QSize PasswordEntry::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // 17 widths of 'x' plus the margins, and a height of at least 14 pixels; the style then adds
    // its frame.
    const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * kWidthInChars + 2 * kHorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    const QStyleOptionFrame option = FrameOption(*this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize PasswordEntry::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Room for one of the font's widest characters.
    const QSize text(metrics.maxWidth() + 2 * kHorizontalMargin, metrics.height() + 2 * kVerticalMargin);
    const QStyleOptionFrame option = FrameOption(*this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

} // namespace tavi
