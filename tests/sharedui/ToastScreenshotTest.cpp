/*
 * Draws a small page with the lower toast and the upper banner both on show and saves the window
 * as a PNG for a person to look at. The scene stacks a greeting and four cards, then builds the
 * toast over them. Two notices are shown, a little time passes so that both panels are up, and the
 * window is grabbed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "SharedUiWorld.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"
#include "ui/ToastView.h"

namespace {

// Adds a named child holding a label, so the text becomes part of the parent's layout. Word wrap
// is on, which lets a long title break inside its card.
ui::Label* Text(Object* parent, const char* name, const char* text, int size, bool bold, ui::Color colour) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(colour);
    label->SetWordWrap(true);
    return label;
}

// A home page in small: a greeting and a column of course cards, with the toast over it.
TEST(ToastScreenshot, APageWithTheToastAndTheBanner) {
    SharedUiWorld world;
    Toast* toast = nullptr;
    world.Scene([&](Engine& e) {
        Object* page = e.CreateObject("Page_Home_Courses");
        auto* column = page->SetWidget(new ui::VerticalLayout());
        column->SetColor(ui::palette::PageBackground);
        column->SetPadding({20, 20, 112, 20});
        column->SetSpacing(14);
        Text(page, "Greeting", "Olá, Maria", ui::text_size::Header, true, ui::palette::Text);
        Text(page, "School", "Escola Municipal São João", ui::text_size::Body, false, ui::palette::TextMuted);
        const char* courses[] = {"Matemática: frações e porcentagem", "Português: interpretação de texto",
                                 "Ciências: o corpo humano", "História do Brasil"};
        for (const char* title : courses) {
            Object* card = page->CreateChild("Card");
            auto* panel = card->SetWidget(new ui::Panel(ui::palette::CardBackground));
            panel->SetCornerRadius(14);
            ui::SetPreferredHeight(panel, 96);
            // A layout made with the panel as its parent is installed on that panel and owned by
            // it, so nothing here deletes it.
            auto* inside = new QVBoxLayout(panel);
            inside->setContentsMargins(18, 14, 18, 14);
            Text(card, "Title", title, ui::text_size::Title - 2, true, ui::palette::Text);
            Text(card, "Progress", "Progresso: 40%", ui::text_size::Small, false, ui::palette::Accent);
        }
        // Built after the page so that it lies above the cards.
        toast = BuildToast(e);
    });

    // The two notices go to different panels, so the second does not replace this one.
    toast->ShowToast("Aguarde, carregando escola!");
    toast->ShowToast("Presença confirmada com sucesso! Sua presença foi registrada na aula de hoje.",
                     ToastOptions().Upper());
    world.Advance(0.1);
    ASSERT_TRUE(toast->ToastShown());
    ASSERT_TRUE(toast->BannerShown());

    const QString path = TestArtifactsDir() + "/sharedui_toast_and_banner.png";
    // No pixels are compared: the test asks that both panels are shown and that a file with
    // content was written.
    ASSERT_TRUE(world.engine->window()->grab().save(path, "PNG"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

}  // namespace
