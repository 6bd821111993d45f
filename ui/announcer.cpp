/*
 * Gathers short texts and, when a single timer runs out, passes them to a screen reader as one
 * notification. Requests add to the pending text and set the timer; delivery sends it, or restarts
 * the timer while a modal window or popup is open. Two zero-sized widgets carry the accessible
 * roles, which a factory assigns by object name.
 */
#include "ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace bitlayout::ui {

namespace {

const QString kHolder = QStringLiteral("Announcements");
const QString kVoice = QStringLiteral("Announcement");

QAccessibleInterface* announcerAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("QWidget")) return nullptr;
    if (object->objectName() == kHolder) return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (object->objectName() == kVoice) return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* window) : QObject(window), window_(window) {
    static const bool installed = (QAccessible::installFactory(announcerAccessible), true);
    (void)installed;
    auto* holder = new QWidget;
    // Named before it gets a parent: the factory knows it by name, and Qt keeps an accessible
    // interface once made.
    holder->setObjectName(kHolder);
    holder->setParent(window);
    holder->setGeometry(0, 0, 0, 0);
    holder->setFocusPolicy(Qt::NoFocus);
    voice_ = new QWidget;
    voice_->setObjectName(kVoice);
    voice_->setParent(holder);
    voice_->setGeometry(0, 0, 0, 0);
    voice_->setFocusPolicy(Qt::NoFocus);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Announcer::deliver);
}

void Announcer::announce(const QString& text, int afterMs) {
    if (text.isEmpty()) return;
    // Only a repeat at the end is dropped: with "A B" pending, "B" changes nothing, but "A" gives
    // "A B A".
    if (pending_ != text && !pending_.endsWith(QLatin1Char(' ') + text))
        pending_ = pending_.isEmpty() ? text : pending_ + QLatin1Char(' ') + text;
    // A new request can delay delivery but not hasten it: with 600 ms left, asking for 150 keeps
    // 600.
    timer_.start(std::max(afterMs, timer_.isActive() ? timer_.remainingTime() : 0));
}

void Announcer::deliver() {
    if (pending_.isEmpty()) return;
    // A box over the window, a menu open, or another program in front: wait.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        blocked_ = true;
        timer_.start(kSettleMs);
        return;
    }
    // The first free check after a block only starts the longer wait; the next one speaks, unless
    // something has opened again.
    if (blocked_) {
        blocked_ = false;
        timer_.start(kAfterBoxMs);
        return;
    }
    // Emptied before the signal, so a text announced by a slot starts afresh.
    const QString text = pending_;
    pending_.clear();
    voice_->setAccessibleName(text);
    QAccessibleEvent shown(voice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit announced(text);
}

}  // namespace bitlayout::ui
