/*
 * Builds the header card widget by widget and hands its parts to a GetUserData component, which
 * the caller gets back. The texts start empty and the pictures start as the default icon, since no
 * user data is read here. No press listener is attached either: the buttons reach the component as
 * fields. All of it runs between BeginBuild and EndBuild, and the component's fields are set
 * before the build closes.
 */
#include "shell/UserHeaderView.h"

#include <QVBoxLayout>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/GetUserData.h"
#include "shell/Page.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

using namespace viewkit;
namespace palette = ui::palette;
using icons::Glyph;

GetUserData* BuildUserHeader(Engine& e, Page& page) {
    e.BeginBuild();
    Object* content = PageContent(page);
    Object* holder = content->CreateChild("UserHeader");
    // The page may already hold content, so the header is moved in front of it.
    holder->SetSiblingIndex(0);
    auto* outer = holder->SetWidget(new ui::VerticalLayout);
    outer->SetPadding({16, 16, 2, 6});
    Object* cardObject = holder->CreateChild("HeaderCard");
    auto* card = cardObject->SetWidget(new ui::HorizontalLayout);
    card->SetColor(palette::CardBackground);
    card->SetCornerRadius(18);
    card->SetPadding({12, 8, 8, 8});
    card->SetSpacing(12);
    ui::SetPreferredHeight(card, 82);

    // The component sits on the outer holder, not on the card, so it spans everything the header
    // draws.
    auto* header = holder->AddComponent<GetUserData>();
    header->BackToPage = &page;

    Object* openObject = cardObject->CreateChild("bnt_OpenUserScreen");
    auto* open = openObject->SetWidget(new ui::Button);
    open->SetColor(ui::Color::Clear());
    // The size is fixed because the pictures inside are placed by coordinates, not by a layout.
    open->setFixedSize(52, 52);
    open->setCursor(Qt::PointingHandCursor);
    auto* picture = openObject->CreateChild("iconProfile")->SetWidget(new ui::Image);
    picture->setGeometry(0, 0, 52, 52);
    picture->SetCircular(true);
    // The icon is asked for at 104, twice the 52 it is shown at; the child's 44 is likewise twice
    // 22.
    picture->SetPicture(icons::DefaultProfileIcon(104));
    PassClicks(picture);
    Object* childMark = openObject->CreateChild("Icon_Child");
    auto* ring = childMark->SetWidget(new ui::Panel(palette::Accent));
    ring->SetCornerRadius(13);
    // 26 + 26 = 52, so the ring fills the lower right quarter exactly. A corner radius of 13, half
    // its side, makes it a circle.
    ring->setGeometry(26, 26, 26, 26);  // inside the 52 x 52 button, which clips its children
    PassClicks(ring);
    auto* childPicture = childMark->CreateChild("imgChild")->SetWidget(new ui::Image);
    // 22 plus 2 on both sides gives the ring's 26, which leaves an even 2 pixel rim.
    childPicture->setGeometry(2, 2, 22, 22);
    childPicture->SetCircular(true);
    childPicture->SetPicture(icons::DefaultProfileIcon(44));
    PassClicks(childPicture);
    // Hiding this object takes the ring and the child's picture away together; the component gets
    // it as Icon_Child.
    childMark->SetActive(false);

    Object* labelsObject = cardObject->CreateChild("bnt_Labels");
    auto* labels = labelsObject->SetWidget(new ui::Button);
    labels->SetColor(ui::Color::Clear());
    labels->setCursor(Qt::PointingHandCursor);
    auto* lines = ui::InstallLayout(labels, new QVBoxLayout);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(1);
    Stretch(cardObject, labels, 1);
    auto* name = AddText(labelsObject, "txt_UserName", "", ui::text_size::Body, palette::Text, true);
    auto* school = AddText(labelsObject, "txt_SchoolName", "", ui::text_size::Small, palette::TextMuted);
    auto* level = AddText(labelsObject, "txt_LevelSchool", "", ui::text_size::Small, palette::Accent);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(school), static_cast<QWidget*>(level)}) PassClicks(w);

    const auto iconButton = [&](const char* objectName, icons::Glyph glyph) {
        auto* b = cardObject->CreateChild(objectName)->SetWidget(new ui::Button);
        b->SetPicture(icons::Icon(glyph));
        b->SetColor(palette::TextMuted);
        b->SetPreserveAspect(true);
        b->setFixedSize(36, 36);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    auto* swap = iconButton("bnt_IconLoggout", Glyph::Swap);
    auto* logout = iconButton("bnt_Loggout", Glyph::Exit);

    header->txt_UserName = name;
    header->txt_SchoolName = school;
    header->txt_LevelSchool = level;
    header->iconProfile = picture;
    // User and child have separate loaders with separate target images, so loading one picture
    // does not cancel the other.
    header->cacheImage.user = picture;
    header->cacheImage_Children.user = childPicture;
    header->Icon_Child = childMark;
    header->bnt_OpenUserScreen = open;
    header->bnt_Labels = labels;
    header->bnt_IconLoggout = swap;
    header->bnt_Loggout = logout;
    e.EndBuild();
    return header;
}
