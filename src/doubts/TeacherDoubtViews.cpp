/*
 * Builds the widget tree of the teacher's doubts page and of its see-all page, and hands the parts
 * that change at run time to one ProfessorArea. The area is created first, on the doubts page's
 * own object, and receives its card templates and switch pictures before any widget exists. Each
 * section is then added in the order it appears in the scroll, and its object or label is stored
 * in the area's fields. The see-all list sits on the second page but is stored in the same area,
 * so one component fills both.
 */
#include "doubts/TeacherDoubtViews.h"

#include <QHBoxLayout>
#include <QPainter>

#include "doubts/DoubtViewKit.h"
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
#include "shell/DutySwitch.h"

namespace {

namespace palette = ui::palette;
using namespace doubtviews;

// The switch's two pictures: a pill with its knob left (off) or right (on).
QImage TogglePicture(bool on) {
    QImage img(52, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush((on ? palette::Success : palette::FieldBackground).ToQColor());
    // The radius of 15 is half the height of 30, which makes the ends full half circles.
    p.drawRoundedRect(QRectF(0, 0, 52, 30), 15, 15);
    p.setBrush(Qt::white);
    // The knob is 24 wide and keeps a 3 pixel margin on either side: off spans 3 to 27, on spans
    // 25 to 49 of the 52.
    p.drawEllipse(QRectF(on ? 25 : 3, 3, 24, 24));
    // The painter is still in scope at the return, so it is ended here to let go of the image
    // first.
    p.end();
    return img;
}

}  // namespace

ProfessorArea* BuildTeacherDoubtsPage(Engine& e, Page& doubts, Page& seeAll) {
    // Paired with EndBuild at the bottom; an early return added in between would leave the build
    // open.
    e.BeginBuild();
    auto* area = doubts.gameObject()->AddComponent<ProfessorArea>();
    area->FastDoubt_Prefab = [](Object& parent) { return MakeDoubtCard(parent, false); };
    area->HistoricFastdoubt_Prefab = [](Object& parent) { return MakeDoubtCard(parent, false); };
    area->WithoutFastDoubt_Prefab = [](Object& parent) { return MakeDoubtCard(parent, true); };
    area->toggleOn = TogglePicture(true);
    area->toggleOff = TogglePicture(false);

    Object* scroll = nullptr;
    AddScroll(doubts, "Content_DoubtsTeacher", scroll);
    Object* switchRow = scroll->CreateChild("Toggle");
    auto* switchLayout = switchRow->SetWidget(new ui::HorizontalLayout);
    switchLayout->SetSpacing(12);
    switchLayout->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* toggle = switchRow->CreateChild("bnt_ToggleEnableDisableAnswers")->SetWidget(new ui::Button);
    toggle->setFixedSize(52, 30);
    toggle->setCursor(Qt::PointingHandCursor);
    // The off picture matches the kOffline text given to the label below, so both start in the
    // same state.
    toggle->SetPicture(area->toggleOff);
    area->bnt_ToggleEnableDisableAnswers = toggle;
    area->toggle_Label = AddText(switchRow, "toggle_Label", ProfessorArea::kOffline, ui::text_size::Body, palette::Text);
    Grow(switchRow, area->toggle_Label);
    // Reused for both badges: AddBadge sets it, so it must be copied to the area before the next
    // call overwrites it.
    ui::Label* badgeText = nullptr;
    area->badge_fastdoubtToggle = AddBadge(switchRow, "badge_fastdoubtToggle", badgeText);
    area->badge_fastdoubtToggle_Text = badgeText;

    Object* chooser = scroll->CreateChild("DropDown_ChangeSubjects");
    chooser->SetWidget(new ui::VerticalLayout);
    auto* dropdown = chooser->CreateChild("Dropdown")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(dropdown, 44);
    // The chooser starts hidden, and its dropdown with it, until something activates the stored
    // container.
    chooser->SetActive(false);
    area->DropDown_ChangeSubjects = chooser;

    // Receives the section's heading, so that the chat badge can sit beside the title instead of
    // among the cards.
    Object* acceptedHead = nullptr;
    area->Content_Fastdoubts_TeacherAccepted =
        AddSection(scroll, "Em atendimento", "Content_Fastdoubts_TeacherAccepted", &acceptedHead);
    area->badge_Chat_Page = AddBadge(acceptedHead, "badge_Chat_Page", badgeText);
    area->badge_Chat_Page_Text = badgeText;
    area->Content_Fastdoubts_WaitingTeacher = AddSection(scroll, "Novas dúvidas", "Content_Fastdoubts_WaitingTeacher");
    area->Content_Fastdoubts_HistoricCompleted =
        AddSection(scroll, "Histórico", "Content_Fastdoubts_HistoricCompleted");
    auto* seeAllButton =
        AddPill(scroll, "bnt_SeeAll_Historic", "Ver todas", palette::FieldBackground, palette::Text);
    // The click may come after the area is gone, so the listener holds a Ref and tests it before
    // the call.
    Ref<ProfessorArea> ref(area);
    seeAllButton->SetListener([ref] {
        if (ref) ref->Open_Fastdoubt_SeeAll_Historic();
    });
    BuildDutySwitch(e, doubts, &Actives_Pages::Page_Doubts_Teacher_Classes, &Actives_Pages::Page_Scheduled_Teacher_Classes,
                    false);

    Object* seeAllScroll = nullptr;
    AddScroll(seeAll, "Content_TeacherDoubtsSeeAll", seeAllScroll);
    area->label_HistoricSeeAll_Loading = AddText(seeAllScroll, "label_HistoricSeeAll_Loading", "Carregando…",
                                              ui::text_size::Body, palette::TextMuted);
    Object* seeAllList = seeAllScroll->CreateChild("Content_Fastdoubts_HistoricSeeAll");
    seeAllList->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    area->Content_Fastdoubts_HistoricSeeAll = seeAllList;
    e.EndBuild();
    return area;
}
