/*
 * Builds the widget trees of the course pages and hands their parts to the components that run
 * them; no course data is loaded here. The home and category builders put a grey placeholder and a
 * scroll area on the page, then store pointers to them in the page's component. Rows and cards are
 * not created at build time: the components receive functions that make one under a given parent
 * on each call. Both pages get their cards from MakeCourseCard, so a change to the card shows on
 * both. Each page builder works between BeginBuild and EndBuild, and sets its component's fields
 * before EndBuild.
 */
#include "content/HomeViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "content/AllCourses.h"
#include "content/Category_Courses.h"
#include "content/CourseCard.h"
#include "content/Get_HomeCourses.h"
#include "content/Update_ScreenHome.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "ui/ResizeContent.h"
#include "ui/ViewKit.h"

namespace {

namespace palette = ui::palette;

// Sizes in pixels that depend on each other. Three cards and two gaps take 3 * 104 + 2 * 10 = 332
// across. A row needs 28 for its button, 8 of spacing and 196 for the cards, 232 in all, so
// kRowHeight must grow whenever kCardHeight does.
constexpr int kCardWidth = 104;
constexpr int kCardHeight = 196;
constexpr int kPictureHeight = 104;
constexpr int kGap = 10;
constexpr int kRowHeight = 240;

// The picture a card shows until its own arrives: a soft frame with a play mark.
QImage CardPlaceholder() {
    // Drawn at twice the card's picture size, 208 by 208, so it stays sharp when scaled up on
    // dense screens.
    QImage img(kCardWidth * 2, kPictureHeight * 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(palette::FieldBackground.ToQColor());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::Divider.ToQColor());
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    // The mark scales with the image: at a height of 208, r is about 33, so the triangle runs from
    // about x 84 to 137 around the centre at 104.
    const double r = img.height() * 0.16;
    const QPointF play[] = {c + QPointF(-r * 0.6, -r), c + QPointF(-r * 0.6, r), c + QPointF(r, 0)};
    p.drawPolygon(play, 3);
    // Ends the painting explicitly, so that no painter is still active on the image when it is
    // returned.
    p.end();
    return img;
}

using viewkit::PassClicks;

ui::Label* AddLabel(Object* parent, const char* name, int size, const ui::Color& color, bool bold = false) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label);
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(color);
    return label;
}

// Grey blocks where the content will be, shown while it loads.
Object* AddShimmer(Object* parent, const char* name, int blocks, int height) {
    Object* shimmer = parent->CreateChild(name);
    auto* layout = shimmer->SetWidget(new ui::VerticalLayout);
    layout->SetPadding({24, 24, 4, 4});
    layout->SetSpacing(14);
    for (int i = 0; i < blocks; ++i) {
        auto* block = shimmer->CreateChild("Block")->SetWidget(new ui::Panel(palette::CardBackground));
        block->SetCornerRadius(14);
        ui::SetPreferredHeight(block, height);
    }
    return shimmer;
}

ui::ScrollView* AddScroll(Object* parent, const char* name, Qt::Orientation content) {
    Object* o = parent->CreateChild(name);
    auto* scroll = o->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical, content));
    scroll->SetScrollbarVisible(false);
    // Gives the scroll area the height its siblings leave. This has to follow SetWidget, because
    // setStretchFactor only finds a widget that is already in the layout; a parent without a
    // layout group is left alone.
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(parent->widget())) group->BoxLayout()->setStretchFactor(scroll, 1);
    return scroll;
}

// A row of the home page: its title and "Ver mais" over up to three cards.
Object* MakeRow(Object& parent) {
    Object* row = parent.CreateChild("ContentCoursesCards");
    auto* layout = row->SetWidget(new ui::VerticalLayout);
    layout->SetSpacing(8);
    ui::SetPreferredHeight(layout, kRowHeight);

    Object* header = row->CreateChild("Header");
    auto* headerLayout = header->SetWidget(new ui::HorizontalLayout);
    headerLayout->SetSpacing(8);
    auto* title = AddLabel(header, "txtNameLabel", ui::text_size::Button, palette::Text, true);
    title->setMinimumWidth(1);  // a long title is cut, never pushes the button away
    // The title takes all the width left beside the button, whose size is fixed below.
    headerLayout->BoxLayout()->setStretchFactor(title, 1);
    auto* more = header->CreateChild("bntSeeMore")->SetWidget(new ui::Button("Ver mais"));
    more->SetColor(ui::Color::Clear());
    more->SetTextColor(palette::Accent);
    more->SetFontSize(ui::text_size::Small);
    more->SetBold(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setFixedSize(92, 28);

    Object* cards = row->CreateChild("CardsRoot");
    auto* cardsLayout = cards->SetWidget(new ui::HorizontalLayout);
    cardsLayout->SetSpacing(kGap);
    cardsLayout->SetChildAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::SetPreferredHeight(cardsLayout, kCardHeight);

    // The row starts with an empty CardsRoot; the component holds the places to fill, and cards
    // come later from the card template.
    auto* view = row->AddComponent<ContentCourseCards>();
    view->txtNameLabel = title;
    view->bntSeeMore = more;
    view->CardsRoot = cards;
    return row;
}

}  // namespace

// The card's root widget is the button itself, and the picture, texts and slider lie on top of it.
// Each of them goes through PassClicks so that a press anywhere on the card reaches the button; a
// new child needs the same call.
Object* MakeCourseCard(Object& parent) {
    Object* card = parent.CreateChild("CourseCard");
    auto* button = card->SetWidget(new ui::Button);
    button->SetColor(palette::CardBackground);
    button->SetCornerRadius(14);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kCardWidth, kCardHeight);
    // Installed before the children are created, since they join this column as they get their
    // widgets. Of the 196 in height, the picture takes 104, the slider 6, three gaps 18 and the
    // bottom margin 8, which leaves 60 for the name and the progress text.
    auto* column = ui::InstallLayout(button, new QVBoxLayout);
    // No side margins, so the picture spans the full card width; the name, slider and progress
    // text bring their own inset of 8.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);

    auto* picture = card->CreateChild("imgCourse")->SetWidget(new ui::Image);
    picture->setFixedSize(kCardWidth, kPictureHeight);
    picture->SetCornerRadius(14);
    picture->SetPicture(CardPlaceholder());
    PassClicks(picture);

    auto* name = AddLabel(card, "LabelName", ui::text_size::Small, palette::Text, true);
    name->SetWordWrap(true);
    name->setContentsMargins(8, 0, 8, 0);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PassClicks(name);
    column->setStretchFactor(name, 1);

    auto* slider = card->CreateChild("sliderProgress")->SetWidget(new ui::Slider);
    slider->SetShowHandle(false);
    // The slider only displays progress: it has no handle and takes no input.
    slider->SetInteractable(false);
    slider->SetFillColor(palette::Accent);
    slider->SetTrackColor(palette::FieldBackground);
    slider->setFixedHeight(6);
    slider->setContentsMargins(8, 0, 8, 0);
    PassClicks(slider);

    auto* progress = AddLabel(card, "txtProgress", ui::text_size::Small, palette::TextMuted);
    progress->setContentsMargins(8, 0, 8, 0);
    progress->SetText("0%");
    PassClicks(progress);

    auto* c = card->AddComponent<CourseCard>();
    c->imgCourse = picture;
    c->sliderProgress = slider;
    c->txtProgress = progress;
    c->LabelName = name;
    c->button = button;
    // The same picture widget is given twice, to the card and to its image cache entry.
    c->cacheImage.user = picture;
    return card;
}

AllCourses* BuildCourseCatalogue(Engine& e, Page& coursePage) {
    e.BeginBuild();
    auto* catalogue = coursePage.gameObject()->AddComponent<AllCourses>();
    e.EndBuild();
    return catalogue;
}

Get_HomeCourses* BuildHomeCourses(Engine& e, Page& homePage) {
    e.BeginBuild();
    Object* content = viewkit::PageContent(homePage);
    Object* shimmer = AddShimmer(content, "Shimmer_Home", 3, 200);
    auto* scroll = AddScroll(content, "Content_Curses", Qt::Vertical);
    scroll->Content()->SetPadding({24, 24, 4, 20});
    scroll->Content()->SetSpacing(18);
    (void)scroll;
    // Looks the scroll object up again by the name given to AddScroll above, so the two strings
    // must stay equal. Rows are placed directly under this object.
    Object* rows = content->Child("Content_Curses");
    auto* resize = rows->AddComponent<ResizeContent>();
    resize->isVertical = true;
    // Matches the spacing of 18 between rows, and extraSize equals the top and bottom padding, 4 +
    // 20 = 24; change them together.
    resize->sizeMultiplier = 18;
    resize->extraSize = 24;

    auto* home = homePage.gameObject()->AddComponent<Get_HomeCourses>();
    home->Content_Curses = rows;
    home->Shimmer_Home = shimmer;
    // The templates capture nothing, so they stay valid after this function returns.
    home->ContentCoursesCards_Prefab = [](Object& parent) { return MakeRow(parent); };
    home->CourseCard_Prefab = [](Object& parent) { return MakeCourseCard(parent); };

    auto* refresher = homePage.gameObject()->AddComponent<Update_ScreenHome>();
    refresher->isHome = true;
    e.EndBuild();
    return home;
}

Category_Courses* BuildCategoryPage(Engine& e, Page& categoryPage) {
    e.BeginBuild();
    Object* content = viewkit::PageContent(categoryPage);
    Object* header = content->CreateChild("CategoryHeader");
    auto* headerLayout = header->SetWidget(new ui::VerticalLayout);
    headerLayout->SetPadding({24, 24, 0, 6});
    auto* title = AddLabel(header, "txt_CategoryName", ui::text_size::Title, palette::Text);
    title->SetRich(true);
    title->SetWordWrap(true);
    Object* shimmer = AddShimmer(content, "Shimmer_Category", 3, 196);
    // Hidden from the start, unlike the home page's placeholder, which is left showing.
    shimmer->SetActive(false);
    auto* scroll = AddScroll(content, "Scroll_Category", Qt::Vertical);
    scroll->Content()->SetPadding({24, 24, 8, 20});
    // The cards sit in a grid one level below the scroll object, so the grid has its own layout
    // and resizer.
    Object* grid = content->Child("Scroll_Category")->CreateChild("Content_Category");
    auto* gridLayout = grid->SetWidget(new ui::GridLayout);
    gridLayout->SetCellSize({kCardWidth, kCardHeight});
    gridLayout->SetSpacing(QSize(kGap, 14));
    // Three columns use 332 across, or 380 with the side padding of 24 on each side.
    gridLayout->SetConstraint(ui::GridLayout::Constraint::FixedColumnCount, 3);
    auto* resize = grid->AddComponent<ResizeContent>();
    resize->isVertical = true;
    resize->isGrid = true;
    resize->gridUniqueSize = true;
    // Equals the vertical gap of 14 between the grid's lines; keep the two in step.
    resize->sizeMultiplier = 14;

    auto* category = categoryPage.gameObject()->AddComponent<Category_Courses>();
    category->Content_Category = grid;
    category->Card_Prefab = [](Object& parent) { return MakeCourseCard(parent); };
    category->txt_CategoryName = title;
    category->Shimmer_Category = shimmer;
    e.EndBuild();
    return category;
}
