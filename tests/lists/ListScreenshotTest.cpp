/*
 * Builds a list of seven recorded-class cards, expands the second one and saves a picture of the
 * whole window as a test artifact. ClassCard is the row template: it makes the widgets of one card
 * and stores pointers to them in the card component, through which the list fills in a class's
 * data. The test checks the expanded height and that the PNG is not empty. It compares no pixels,
 * so a change in looks alone does not fail it.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>

#include "ListWorld.h"
#include "platform/ui/Color.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "support/AppHarness.h"
#include "liveclasses/ClassicSRIA_Lives.h"

namespace {

ui::Label* CardText(Object* parent, const char* name, int size, bool bold, ui::Color colour) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label);
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(colour);
    // Mouse events pass through the text to the button behind it, so a tap on a label still counts
    // as a tap on the card.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setForegroundRole(QPalette::WindowText);  // inside a button a label takes the button's text role
    return label;
}

QImage Placeholder() {
    QImage img(160, 90, QImage::Format_ARGB32);
    img.fill(QColor(62, 66, 88));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 211, 92));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(68, 30), QPointF(68, 60), QPointF(96, 45)}));
    return img;
}

// A recorded-class card: thumbnail on the left, number and title, description and duration.
Object* ClassCard(Object& parent) {
    Object* row = parent.CreateChild("Lives_Prefab");
    auto* root = row->SetWidget(new ui::Button);
    root->SetColor(ui::palette::CardBackground);
    root->SetCornerRadius(14);
    ui::SetPreferredHeight(root, 120);
    auto* line = new QHBoxLayout(root);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(12);
    line->setAlignment(Qt::AlignTop);
    auto* card = row->AddComponent<Lives_Cards>();
    auto* thumb = row->CreateChild("Thumb")->SetWidget(new ui::Image);
    thumb->SetPicture(Placeholder());
    thumb->SetCornerRadius(8);
    // The same shape as the 160 by 90 placeholder, scaled by 0.7, so the picture is not distorted.
    thumb->setFixedSize(112, 63);
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->cacheImage.user = thumb;
    Object* texts = row->CreateChild("Texts");
    auto* column = texts->SetWidget(new ui::VerticalLayout);
    column->SetSpacing(4);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->Title = CardText(texts, "Title", ui::text_size::Body, true, ui::palette::Text);
    card->Description = CardText(texts, "Description", ui::text_size::Small, false, ui::palette::TextMuted);
    card->Description->SetWordWrap(true);
    card->txtVideoDuration = CardText(texts, "txtVideoDuration", ui::text_size::Small, false, ui::palette::Accent);
    // Item 1 is the text column, because the thumbnail was made first; it takes the spare width.
    // The call has to follow both children, since a box layout ignores a stretch for an index it
    // does not hold.
    line->setStretch(1, 1);
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

TEST(ListScreenshot, AClassListWithOneRowExpanded) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Classes>([&](ClassicSRIA_Classes& a) {
        a.Lives_Prefab = ClassCard;
        // Build has already set the scroll view when it calls this setup, so the taller size
        // replaces the default of 300.
        world.scroll->setGeometry(0, 0, 390, 844);
        world.scroll->SetBackground(ui::palette::PageBackground);
        world.scroll->Content()->SetPadding({14, 14, 16, 16});
        world.scroll->Content()->SetSpacing(10);
    });
    const char* titles[] = {"Frações", "Interpretação de texto", "O corpo humano", "História do Brasil",
                            "Relevo e clima", "Ecossistemas", "Cores primárias"};
    int index = 0;
    for (const char* title : titles)
        list->ChangeModelsAndReset(title, "Aula gravada do 5º ano, com exercícios no final.", "https://aula.test/v",
                                   false, "S1", "5Ano", "Mat", index++, false, "A", "Student", "youtube", "00:45:00", "");
    world.Frame();
    list->GetItemViewsHolderIfVisible(1)->expandCollapseComponent->OnClicked();
    world.Advance(0.3);
    ASSERT_TRUE(list->Data[1].expanded);
    // The 0.3 seconds let the animation finish: twice the collapsed height of 120.
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(1)->rootWidget()->height(), 240);

    const QString path = TestArtifactsDir() + "/lists_class_cards_one_expanded.png";
    ASSERT_TRUE(world.engine->window()->grab().save(path, "PNG"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

}  // namespace
