#pragma once
// A password entry that keeps what is typed in a fixed buffer of its own and
// shows one mask character per character. A line edit would leave copies
// behind (its undo history, the strings it outgrows); this entry makes none
// and wipes its buffer when it is cleared and when it goes. Typing,
// Backspace, a paste and an input method's committed text edit it at its
// end; it has no selection, undo or context menu.

#include <array>
#include <cstddef>
#include <span>

#include <QString>
#include <QWidget>

namespace tavi {

class PasswordEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr size_t kMaxUnits = 8; // UTF-16 units: 8 characters of the BMP

    explicit PasswordEntry(QWidget* parent = nullptr);
    ~PasswordEntry() override;

    // What was typed, UTF-16, in the entry's own buffer.
    std::span<const char16_t> Text() const { return std::span(units_).first(count_); }
    // The whole buffer, typed part or not.
    std::span<const char16_t> Storage() const { return units_; }
    bool IsEmpty() const { return count_ == 0; }
    // One mask character per typed character: what the entry shows.
    QString ShownText() const;

    // Wipes what was typed.
    void Clear();
    // Appends what fits; a character that does not fit whole is dropped with the rest.
    void Insert(QStringView text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RemoveLast();
    void PasteClipboard();
    QRect ContentsRect() const;
    QRect CaretRect() const;

    std::array<char16_t, kMaxUnits> units_{};
    size_t count_ = 0;
};

} // namespace tavi
