#include "ui/explanation_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/lesson.h"

namespace bitlayout::ui {

ExplanationWindow::ExplanationWindow(const Lesson& lesson, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), lesson_(lesson), page_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Explanation"));
    setWindowTitle(QStringLiteral("Разбор числа"));
    page_->setObjectName(QStringLiteral("ExplanationPage"));
    page_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(560, 420);
    connect(&lesson, &Lesson::changed, this, [this] {
        if (isVisible()) update();
    });
}

QString ExplanationWindow::text() const { return page_->toPlainText(); }

void ExplanationWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    update();
}

void ExplanationWindow::update() {
    const LessonView& v = lesson_.view();
    QString html;
    html += QStringLiteral("<p>") + v.line1.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<p>") + v.line2.toHtmlEscaped() + QStringLiteral("</p>");
    page_->setHtml(html);
}

}  // namespace bitlayout::ui
