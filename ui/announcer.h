// What a screen reader says when something changes that no focus change
// tells: an accessible notification, invisible and without a size, inside
// an accessible status bar (so that a reader says its text without the
// word "уведомление"). Each text is said once, after the key's own echo,
// and never while a box or a menu is open over the window: it waits until
// the box or menu has closed and the reader has said where the focus is.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace bitlayout::ui {

class Announcer final : public QObject {
    Q_OBJECT

public:
    // How long a text waits for the events before it to reach the reader;
    // after a box or a menu closes, for the reader to say the focus first.
    static constexpr int kSettleMs = 150;
    static constexpr int kAfterBoxMs = 700;

    explicit Announcer(QWidget* window);

    // Said once; texts asked for before the first is said join it, in order.
    void announce(const QString& text, int afterMs = kSettleMs);
    const QString& pending() const { return pending_; }
    // The accessible object a reader hears the texts from.
    QWidget* voice() const { return voice_; }

signals:
    void announced(const QString& text);

private:
    void deliver();

    QWidget* window_;
    QWidget* voice_;
    QString pending_;
    QTimer timer_;
    bool blocked_ = false;  // a box or menu stood over the window since the text was asked for
};

}  // namespace bitlayout::ui
