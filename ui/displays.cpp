#include "ui/displays.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace bitlayout::ui {

QString applicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString currentApplicationTitle() {
    const QStringList args = QCoreApplication::arguments();
    return applicationTitle(args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first());
}

namespace {

// Centres itself on the screen once its final size is known.
class CentredDialog final : public QDialog {
public:
    CentredDialog(QWidget* parent, QRect area) : QDialog(parent), area_(area) {}

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        const QRect frame = frameGeometry();
        move(pos() + area_.center() - frame.center());
    }

private:
    QRect area_;
};

}  // namespace

void DialogMessageDisplay::showMessage(std::string_view text) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    CentredDialog box(QApplication::activeWindow(), area);
    box.setObjectName(QStringLiteral("MessageDialog"));
    box.setWindowTitle(currentApplicationTitle());
    auto* label = new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // One line while it fits in half the screen, wrapped beyond that.
    label->setMaximumWidth(area.width() / 2);
    label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(label->text()), area.width() / 2));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
}

void DialogErrorDisplay::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, currentApplicationTitle(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace bitlayout::ui
