#include "doubts/TeacherDoubtViews.h"

#include <QHBoxLayout>
#include <QPainter>

#include "doubts/DoubtViews.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/ProfessorArea.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "shell/ProfileViews.h"

namespace {

namespace palette = ui::palette;

// The switch's two pictures: a pill with its knob left (off) or right (on).
QImage TogglePicture(bool on) {
    QImage img(52, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush((on ? palette::Success : palette::FieldBackground).ToQColor());
    p.drawRoundedRect(QRectF(0, 0, 52, 30), 15, 15);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(on ? 25 : 3, 3, 24, 24));
    p.end();
    return img;
}

ui::Label* AddLabel(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color,
                bool bold = false) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(color);
    label->SetWordWrap(true);
    return label;
}

void Through(QWidget* w) {
    if (w) w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

Object* Badge(Object* parent, const char* name, QPointer<ui::Label>& label) {
    Object* badge = parent->CreateChild(name);
    auto* panel = badge->SetWidget(new ui::HorizontalLayout);
    panel->SetColor(palette::Danger);
    panel->SetCornerRadius(11);
    panel->SetPadding({7, 7, 2, 2});
    panel->setFixedHeight(22);
    label = AddLabel(badge, "Text", "0", ui::text_size::Small, palette::Text, true);
    label->SetWordWrap(false);
    Through(panel);
    Through(label);
    badge->SetActive(false);
    return badge;
}

// A doubt card of the teacher's lists: the student's picture and name, the last message and the
// unread badge; the placeholder has the text only and no button.
Object* Card(Object& parent, bool placeholder) {
    Object* card = parent.CreateChild(placeholder ? "WithoutFastDoubt" : "FastDoubt_Card");
    card->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    Object* face = card->CreateChild("bnt_Card");
    auto* button = face->SetWidget(new ui::Button);
    button->SetColor(palette::CardBackground);
    button->SetCornerRadius(14);
    ui::SetPreferredHeight(button, placeholder ? 56 : 76);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    auto* c = card->AddComponent<FastDoubts_Card>();
    c->bnt_Card = placeholder ? nullptr : button;
    if (!placeholder) {
        button->setCursor(Qt::PointingHandCursor);
        auto* picture = face->CreateChild("imgUser")->SetWidget(new ui::Image);
        picture->setFixedSize(44, 44);
        picture->SetCircular(true);
        picture->SetPicture(ChatDefaultIcon(88));
        Through(picture);
        c->cacheImage.user = picture;
    }
    Object* texts = face->CreateChild("Texts");
    auto* column = texts->SetWidget(new ui::VerticalLayout);
    column->SetSpacing(2);
    Through(column);
    row->setStretchFactor(column, 1);
    if (!placeholder) {
        c->txtUserID = AddLabel(texts, "txtUserID", "", ui::text_size::Small, palette::Accent, true);
        Through(c->txtUserID);
    }
    c->txtLastQuestion =
        AddLabel(texts, "txtLastQuestion", "", ui::text_size::Body, placeholder ? palette::TextMuted : palette::Text);
    Through(c->txtLastQuestion);
    c->txt_TypingMode = AddLabel(texts, "txt_TypingMode", "", ui::text_size::Body, palette::Success);
    c->txt_TypingMode->setVisible(false);
    Through(c->txt_TypingMode);
    if (!placeholder) {
        QPointer<ui::Label> badgeText;
        c->Badge_Notify = Badge(face, "Badge_Notify", badgeText);
        c->txt_Badge_Notify = badgeText;
    }
    Object* line = card->CreateChild("lineSeparator");
    line->SetWidget(new ui::Panel(ui::Color::Clear()))->setFixedHeight(8);
    c->lineSeparator = line;
    return card;
}

Object* Section(Object* scroll, const char* caption, const char* listName, Object** head = nullptr) {
    Object* row = scroll->CreateChild(std::string("Caption_") + listName);
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetSpacing(8);
    layout->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AddLabel(row, "Text", caption, ui::text_size::Title, palette::Text, true)->SetWordWrap(false);
    if (head) *head = row;
    Object* list = scroll->CreateChild(listName);
    list->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    return list;
}

Object* Scroll(Page& page, const char* name) {
    Object* content = PageContent(page);
    Object* object = content->CreateChild(name);
    auto* scroll = object->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetPadding({20, 20, 4, 20});
    scroll->Content()->SetSpacing(10);
    scroll->Content()->SetChildAlignment(Qt::AlignTop);
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(content->widget())) group->BoxLayout()->setStretchFactor(scroll, 1);
    return object;
}

}  // namespace

ProfessorArea* BuildTeacherDoubtsPage(Engine& e, Page& doubts, Page& seeAll) {
    e.BeginBuild();
    auto* area = doubts.gameObject()->AddComponent<ProfessorArea>();
    area->FastDoubt_Prefab = [](Object& parent) { return Card(parent, false); };
    area->HistoricFastdoubt_Prefab = [](Object& parent) { return Card(parent, false); };
    area->WithoutFastDoubt_Prefab = [](Object& parent) { return Card(parent, true); };
    area->toggleOn = TogglePicture(true);
    area->toggleOff = TogglePicture(false);

    Object* scroll = Scroll(doubts, "Content_DoubtsTeacher");
    Object* switchRow = scroll->CreateChild("Toggle");
    auto* switchLayout = switchRow->SetWidget(new ui::HorizontalLayout);
    switchLayout->SetSpacing(12);
    switchLayout->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* toggle = switchRow->CreateChild("bnt_ToggleEnableDisableAnswers")->SetWidget(new ui::Button);
    toggle->setFixedSize(52, 30);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->SetPicture(area->toggleOff);
    area->bnt_ToggleEnableDisableAnswers = toggle;
    area->toggle_Label = AddLabel(switchRow, "toggle_Label", ProfessorArea::kOffline, ui::text_size::Body, palette::Text);
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(switchRow->widget()))
        group->BoxLayout()->setStretchFactor(area->toggle_Label, 1);
    area->badge_fastdoubtToggle = Badge(switchRow, "badge_fastdoubtToggle", area->badge_fastdoubtToggle_Text);

    Object* chooser = scroll->CreateChild("DropDown_ChangeSubjects");
    chooser->SetWidget(new ui::VerticalLayout);
    auto* dropdown = chooser->CreateChild("Dropdown")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(dropdown, 44);
    chooser->SetActive(false);
    area->DropDown_ChangeSubjects = chooser;

    Object* acceptedHead = nullptr;
    area->Content_Fastdoubts_TeacherAccepted =
        Section(scroll, "Em atendimento", "Content_Fastdoubts_TeacherAccepted", &acceptedHead);
    area->badge_Chat_Page = Badge(acceptedHead, "badge_Chat_Page", area->badge_Chat_Page_Text);
    area->Content_Fastdoubts_WaitingTeacher = Section(scroll, "Novas dúvidas", "Content_Fastdoubts_WaitingTeacher");
    area->Content_Fastdoubts_HistoricCompleted =
        Section(scroll, "Histórico", "Content_Fastdoubts_HistoricCompleted");
    auto* seeAllButton = scroll->CreateChild("bnt_SeeAll_Historic")->SetWidget(new ui::Button("Ver todas"));
    seeAllButton->SetColor(palette::FieldBackground);
    seeAllButton->SetTextColor(palette::Text);
    seeAllButton->SetBold(true);
    seeAllButton->SetCornerRadius(20);
    seeAllButton->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(seeAllButton, 40);
    Ref<ProfessorArea> ref(area);
    seeAllButton->SetListener([ref] {
        if (ref) ref->Open_Fastdoubt_SeeAll_Historic();
    });

    Object* seeAllScroll = Scroll(seeAll, "Content_TeacherDoubtsSeeAll");
    area->label_HistoricSeeAll_Loading = AddLabel(seeAllScroll, "label_HistoricSeeAll_Loading", "Carregando…",
                                              ui::text_size::Body, palette::TextMuted);
    Object* seeAllList = seeAllScroll->CreateChild("Content_Fastdoubts_HistoricSeeAll");
    seeAllList->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    area->Content_Fastdoubts_HistoricSeeAll = seeAllList;
    e.EndBuild();
    return area;
}
