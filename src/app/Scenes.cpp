#include "app/Scenes.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/runtime/Runtime.h"

namespace {
// A full-screen dark page with a title, for scenes whose content has not been built yet.
void PlainPage(Engine& e, const char* objectName, const QString& title) {
    Object* page = e.CreateObject(objectName);
    auto* w = page->SetWidget(new QWidget);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(24, 26, 38));
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    auto* layout = new QVBoxLayout(w);
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(18);
    label->setFont(f);
    layout->addWidget(label);
}
}  // namespace

void RegisterAppScenes(Engine& engine) {
    engine.RegisterScene("Login", [](Engine& e) { PlainPage(e, "LoginPage", QStringLiteral("Entrar")); });
    engine.RegisterScene("Main", [](Engine& e) { PlainPage(e, "MainPage", QStringLiteral("Início")); });
    engine.RegisterScene("Booking", [](Engine& e) { PlainPage(e, "BookingPage", QStringLiteral("Agendamento")); });
}
