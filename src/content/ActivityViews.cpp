/*
 * Builds the widgets of the two activity pages and connects them to one Activity component, which
 * sits on the first page but fills both. The fixed parts, such as headings, lists, the month
 * filter and buttons, are made once; cards and tabs are handed over as template functions that
 * Activity calls for each record. Each template returns an object carrying its component with the
 * widget fields set, while texts and records are filled in by Activity.
 */
#include "content/ActivityViews.h"

#include <QPainter>

#include "content/Activity.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "ui/ViewKit.h"

using namespace viewkit;

namespace {
namespace palette = ui::palette;

// A tab's background: filled when chosen, outlined otherwise.
QImage TabBackground(bool chosen) {
    QImage img(120, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline. A pen 2 wide reaches 1 beyond the rectangle, so the
    // stroke spans 0.5 to 119.5 of the 120 pixels and is not cut at the edge.
    const QRectF r(1.5, 1.5, 117, 37);
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::Tab.ToQColor());
    } else {
        p.setPen(QPen(palette::Tab.ToQColor(), 2));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(r, 18, 18);
    // Painting is ended before the image is handed out, so no painter is still active on it.
    p.end();
    return img;
}

// The mark of a card that opens a link.
QImage LinkArrow(int size = 32) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the coordinates run from 0 to 1, whatever the size. At 32 pixels the pen's 0.11
    // becomes about 3.5 pixels, and the tip at 0.66 lands near pixel 21.
    p.scale(size, size);
    QPen pen(Qt::white, 0.11);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF() << QPointF(0.38, 0.22) << QPointF(0.66, 0.5) << QPointF(0.38, 0.78));
    p.end();
    return img;
}

// Builds a card whose whole surface is one button, with the title and link mark in a top row and
// the description below. The texts stay empty until Activity::MakeCard sets them.
Object* ActivityCard(Object& parent, const QImage& arrow) {
    Object* card = parent.CreateChild("Card_Activity");
    auto* button = MakeCard(card, {16, 10, 12, 12}, 3);
    Object* top = card->CreateChild("Top");
    auto* row = top->SetWidget(new ui::HorizontalLayout);
    row->SetSpacing(8);
    PassClicks(row);
    auto* title = AddText(top, "Title", "", ui::text_size::Button, palette::Text, true);
    title->SetWordWrap(true);
    Stretch(top, title, 1);
    Object* arrowObject = top->CreateChild("Arrow");
    auto* mark = arrowObject->SetWidget(new ui::Image);
    mark->SetPicture(arrow);
    mark->SetColor(palette::Accent);
    mark->setFixedSize(22, 22);
    auto* description = AddText(card, "description", "", ui::text_size::Small, palette::TextMuted);
    description->SetWordWrap(true);
    // Texts and mark lie over the button, so they let clicks through; otherwise a press on the
    // title would not open the link.
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(mark), static_cast<QWidget*>(description)})
        PassClicks(w);
    auto* c = card->AddComponent<Card_Activity>();
    c->Title = title;
    c->description = description;
    // The object is stored, not the image, because Activity switches the whole mark on or off
    // depending on the record's link.
    c->Arrow = arrowObject;
    c->button = button;
    return card;
}

// Uses the same component as a real card but leaves Title, Arrow and the record unset. Code that
// handles a Card_Activity must therefore check these fields.
Object* NothingCard(Object& parent) {
    Object* card = parent.CreateChild("Card_NoActivity");
    auto* button = MakeCard(card, {16, 16, 14, 14}, 0);
    // The plain cursor shows that there is nothing to open here.
    button->setCursor(Qt::ArrowCursor);
    auto* description = AddText(card, "description", "", ui::text_size::Body, palette::TextMuted);
    // Rich text is needed because the message for a month without tasks contains bold tags.
    description->SetRich(true);
    description->SetWordWrap(true);
    PassClicks(description);
    auto* c = card->AddComponent<Card_Activity>();
    c->description = description;
    c->button = button;
    return card;
}

// Builds one tab with a clear button on the outside and a picture and label inside. It starts with
// the picture it is given, and Activity swaps that picture when the selection changes.
Object* LevelTab(Object& parent, const QImage& background) {
    Object* tab = parent.CreateChild("LevelID_Selector");
    auto* button = tab->SetWidget(new ui::Button);
    button->SetColor(ui::Color::Clear());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(108, 36);
    auto* inner = ui::InstallLayout(button, new QHBoxLayout);
    inner->setContentsMargins(0, 0, 0, 0);
    Object* backgroundObject = tab->CreateChild("Background");
    auto* image = backgroundObject->SetWidget(new ui::Image);
    image->SetPicture(background);
    PassClicks(image);
    auto* label = AddText(backgroundObject, "levelTitle", "", ui::text_size::Small, Activity::kTabLabel, true);
    // The label is a child of the background and is placed by hand, with the same 108 by 36 as the
    // button. Change the two sizes together, or the text is no longer centred on the tab.
    label->setGeometry(0, 0, 108, 36);
    label->SetAlignment(Qt::AlignCenter);
    // A long level name ("1ª Série do Ensino Médio") takes two lines rather than being cut.
    label->SetWordWrap(true);
    label->setContentsMargins(2, 0, 2, 0);
    PassClicks(label);
    auto* c = tab->AddComponent<LevelID_Selector>();
    c->levelTitle = label;
    c->background = image;
    c->button = button;
    return tab;
}

// Returns a heading with more space above than below, so that it reads as part of the section that
// follows.
ui::Label* Section(Object* parent, const char* name, const char* text) {
    auto* label = AddText(parent, name, text, ui::text_size::Title, palette::Text, true);
    label->setContentsMargins(2, 10, 0, 2);
    return label;
}
}  // namespace

Activity* BuildActivities(Engine& e, Page& page, Page& seeAllPage) {
    e.BeginBuild();
    auto* activity = page.gameObject()->AddComponent<Activity>();
    Object* area = AddColumn(PageContent(page), "Activities", {0, 0, 0, 0}, 6);

    // The teacher's school years.
    Object* strip = area->CreateChild("Scroll_LevelID");
    auto* tabs = strip->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Horizontal));
    tabs->Content()->SetSpacing(8);
    tabs->Content()->SetPadding({16, 16, 4, 4});
    tabs->SetScrollbarVisible(false);
    ui::SetPreferredHeight(tabs, 48);
    activity->Scroll_LevelID = strip;
    // One object serves both as the part that is hidden for non-teachers and as the parent of the
    // tabs. Activity destroys all its children on a reload and counts them to scroll, so nothing
    // but tabs belongs in it.
    activity->Content_LevelID = strip;
    activity->scroll_Levels = tabs;
    activity->LevelSelected = TabBackground(true);
    activity->LevelDesselected = TabBackground(false);
    const QImage deselected = activity->LevelDesselected;
    // The picture is captured by value, so the template does not reach back into the component.
    // QImage shares its pixels between copies, which keeps this cheap.
    activity->LevelId_Prefab = [deselected](Object& parent) { return LevelTab(parent, deselected); };

    ui::ScrollView* list = AddList(area, "ActivityList", 10, {16, 16, 4, 16});
    // AddList returns the scroll view, while the children below need its object, which is looked
    // up by name. The two strings must stay equal.
    Object* listObject = area->Child("ActivityList");
    Section(listObject, "Title_ClassRoom", "Aulas virtuais");
    // The cards get a container of their own because Populate_Activity destroys all children of
    // it. The headings and the button are siblings of the containers and so survive a redraw.
    Object* classroom = listObject->CreateChild("Content_Activity_ClassRoom");
    classroom->SetWidget(new ui::VerticalLayout)->SetSpacing(10);
    Section(listObject, "Title_Task", "Próximas atividades");
    Object* tasks = listObject->CreateChild("Content_Activity_Task");
    tasks->SetWidget(new ui::VerticalLayout)->SetSpacing(10);
    activity->bnt_SeeMore = AddTextButton(listObject, "bnt_SeeMore", "Ver todas as atividades", palette::Accent,
                                          palette::TextOnAccent);
    // The stretch takes the spare height at the end, so a short list stays at the top and is not
    // spread over the page.
    list->Content()->BoxLayout()->addStretch(1);
    activity->Content_Activity_ClassRoom = classroom;
    activity->Content_Activity_Task = tasks;

    // The month's tasks.
    Object* all = AddColumn(PageContent(seeAllPage), "ActivitiesSeeAll", {16, 16, 4, 16}, 10);
    auto* months = all->CreateChild("drop_MonthFilter")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(months, 44);
    activity->drop_MonthFilter = months;
    ui::ScrollView* monthList = AddList(all, "Content_Activity_SeeAll_Task", 10);
    monthList->Content()->BoxLayout()->addStretch(1);
    // This container is emptied whenever the month changes, which is why the filter and the back
    // button are placed beside it and not inside.
    activity->Content_Activity_SeeAll_Task = all->Child("Content_Activity_SeeAll_Task");
    auto* back = AddTextButton(all, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text);
    // The button is on the other page than the component, so the listener checks that the
    // component still exists before using it to find GoBack.
    Ref<Activity> self(activity);
    back->SetListener([self] {
        if (!self) return;
        if (GoBack* goBack = self->Find<GoBack>(true)) goBack->Back_ToScene();
    });

    // The mark is drawn once, and every card made by the template shares the picture.
    const QImage arrow = LinkArrow();
    activity->CardActivity_Prefab = [arrow](Object& parent) { return ActivityCard(parent, arrow); };
    activity->Card_NoActivity = [](Object& parent) { return NothingCard(parent); };
    e.EndBuild();
    return activity;
}
