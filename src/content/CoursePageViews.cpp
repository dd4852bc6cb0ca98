/*
 * Builds the widgets of the course page once and hands them to the AllCourses component already on
 * that page. The list object holds two fixed blocks, the head with teaser and texts and the column
 * of dropdowns, and the catalogue receives the templates for the cards. The filter dropdown has
 * two possible parents, one visible and one inactive, and starts in the inactive one. The wiring
 * comes last, when the widgets it points to exist.
 */
#include "content/CoursePageViews.h"

#include <QPainter>

#include "content/AllCourses.h"
#include "content/Get_Notes.h"
#include "content/RecordedViews.h"
#include "content/VideoViews.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "ui/ResizeContent.h"
#include "ui/ViewKit.h"

namespace {
namespace palette = ui::palette;

// A play triangle on a plain field, in roughly 16:9. The centre is (350, 197), which puts the
// corners at (320, 153), (320, 241) and (396, 197).
QImage TeaserPlaceholder() {
    QImage img(700, 394, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the whole area is filled before anything is drawn on
    // it.
    img.fill(palette::FieldBackground.ToQColor());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::Divider.ToQColor());
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const QPointF play[] = {c + QPointF(-30, -44), c + QPointF(-30, 44), c + QPointF(46, 0)};
    p.drawPolygon(play, 3);
    return img;
}

// The text starts empty and wraps, so the label's height depends on the text it is given later.
ui::Label* AddLabel(Object* parent, const char* name, int size, const ui::Color& color, bool bold = false) {
    auto* label = viewkit::AddText(parent, name, "", size, color, bold);
    label->SetWordWrap(true);
    return label;
}
}  // namespace

AllCourses* BuildCoursePage(Engine& e, Page& coursePage) {
    AllCourses* catalogue = coursePage.gameObject()->GetComponent<AllCourses>();
    // Tested before BeginBuild, so a page without a catalogue is left untouched and no build stays
    // open. A new early return further down would have to call EndBuild first.
    if (!catalogue) return nullptr;
    e.BeginBuild();
    Object* content = viewkit::PageContent(coursePage);
    Object* scrollObject = AddCardList(coursePage, "Content_Courses");
    auto* scroll = scrollObject->widgetAs<ui::ScrollView>();
    auto* listResize = scrollObject->GetComponent<ResizeContent>();

    // The page's own two children: the course's head and the dropdowns.
    Object* head = scrollObject->CreateChild("CourseHead");
    auto* headColumn = head->SetWidget(new ui::VerticalLayout);
    headColumn->SetSpacing(8);
    auto* teaser = head->CreateChild("imgTeaser")->SetWidget(new ui::Image);
    teaser->SetCornerRadius(14);
    teaser->SetPreserveAspect(true);
    ui::SetPreferredHeight(teaser, 196);
    auto* title = AddLabel(head, "titleCourse", ui::text_size::Title, palette::Text, true);
    auto* description = AddLabel(head, "descriptionCourse", ui::text_size::Small, palette::TextMuted);
    auto* headResize = head->AddComponent<ResizeContent>();
    headResize->isVertical = true;
    // The same 8 as the column's spacing; the dropdown column below repeats the pair.
    headResize->sizeMultiplier = 8;

    Object* drops = scrollObject->CreateChild("Dropdowns");
    auto* dropsColumn = drops->SetWidget(new ui::VerticalLayout);
    dropsColumn->SetSpacing(8);
    auto* seasons = drops->CreateChild("courses_Items")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(seasons, 40);
    Object* shown = drops->CreateChild("obj_Show_DropFilter");
    shown->SetWidget(new ui::VerticalLayout);
    // Measured first: as tall as the filter when it holds it, else nothing.
    auto* shownResize = shown->AddComponent<ResizeContent>();
    shownResize->isVertical = true;
    shownResize->sizeMultiplier = 0;
    auto* dropsResize = drops->AddComponent<ResizeContent>();
    dropsResize->isVertical = true;
    dropsResize->sizeMultiplier = 8;

    // Where the filter waits, off screen, while the season has no filter values.
    Object* hidden = content->CreateChild("obj_Hidden_DropFilter");
    hidden->SetWidget(new ui::VerticalLayout);
    // Inactive, so whatever is parked under it stays out of sight.
    hidden->SetActive(false);
    // The wrapper, not the dropdown, is what the catalogue gets as FilterRoot next to the two
    // holders, so filter and wrapper can move between them as one.
    Object* filterRoot = hidden->CreateChild("FilterRoot");
    // As tall as a dropdown can be (it keeps a minimum height for the finger).
    auto* filter = new ui::Dropdown;
    // The dropdown is created before its own object because the wrapper's height is taken from it.
    // Both get the same height, so the wrapper neither cuts the filter nor leaves a gap.
    ui::SetPreferredHeight(filterRoot->SetWidget(new ui::VerticalLayout), filter->minimumHeight());
    filterRoot->CreateChild("courses_Filter")->SetWidget(filter);
    ui::SetPreferredHeight(filter, filter->minimumHeight());

    catalogue->courses_Items = seasons;
    catalogue->courses_Filter = filter;
    catalogue->FilterRoot = filterRoot;
    catalogue->obj_Show_DropFilter = shown;
    catalogue->obj_Hidden_DropFilter = hidden;
    catalogue->coursesPrefab = CardTaskTemplate();
    catalogue->Content_Courses = scrollObject;
    catalogue->titleCourse = title;
    catalogue->descriptionCourse = description;
    // Cards reach the teaser through this field to put imgLoad back before a course opens, so the
    // two belong together.
    catalogue->cacheImage.user = teaser;
    catalogue->imgLoad = TeaserPlaceholder();
    teaser->SetPicture(catalogue->imgLoad);
    catalogue->scroll = scroll;
    // Ordered from inner to outer: obj_Show_DropFilter lies inside Dropdowns, so its height has to
    // be settled before the column around it is measured. The list that contains them all is kept
    // apart, as ContentRoot.
    catalogue->allResizes = {Ref<ResizeContent>(shownResize), Ref<ResizeContent>(dropsResize),
                             Ref<ResizeContent>(headResize)};
    catalogue->ContentRoot = listResize;
    catalogue->Counter_Notes = NoteCardTemplate();
    // Optional: without a Get_Notes the page is still built and these two fields keep their
    // values. One created after this point is not linked here.
    if (Get_Notes* notes = e.Find<Get_Notes>(true)) {
        catalogue->get_Notes = notes;
        catalogue->Content_CounterNotes = notes->Content_CounterNotes;
    }
    e.EndBuild();
    return catalogue;
}
