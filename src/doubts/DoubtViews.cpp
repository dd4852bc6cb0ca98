/*
 * Builds the widget trees of the chat page, the student's doubts page and the picture viewer, and
 * hands their parts to the components that drive them. A page builder works between BeginBuild and
 * EndBuild: it adds the component to the page's object, creates the widgets and stores them in the
 * component's fields. Cards, bubbles and subject tiles are given as templates, functions that
 * build a fresh copy under the parent they receive. The helpers in doubtviews make the texts,
 * pills, badges, cards and captioned lists that the builders put together. Widgets laid over a
 * button let taps through, so the button beneath gets them.
 */
#include "doubts/DoubtViews.h"

#include "doubts/DoubtViewKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/PinchAndZoom.h"
#include "doubts/Select_FileToSend.h"
#include "doubts/StudentArea.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/DutySwitch.h"
#include "shell/Page.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

namespace {

namespace palette = ui::palette;

enum class Tick { One, Two, Cross };

// A delivery mark: one tick sent, two received, two (tinted) read, a cross for an error.
QImage MarkPicture(Tick tick) {
    const int size = 32;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of this size holds undefined pixels, so it is cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates run from 0 to 1 across the picture. The pen width scales too: 0.1
    // becomes 3.2 pixels at size 32.
    p.scale(size, size);
    QPen pen(Qt::white, 0.1);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Draws one tick moved sideways by dx. Unshifted it spans x 0.12 to 0.70; the pair below spans
    // 0.08 to 0.66 and 0.30 to 0.88, which overlaps but stays inside the picture.
    const auto check = [&](double dx) {
        p.drawLine(QPointF(0.12 + dx, 0.52), QPointF(0.32 + dx, 0.72));
        p.drawLine(QPointF(0.32 + dx, 0.72), QPointF(0.70 + dx, 0.30));
    };
    switch (tick) {
        case Tick::One: check(0.05); break;
        case Tick::Two:
            check(-0.04);
            check(0.18);
            break;
        case Tick::Cross:
            p.drawLine(QPointF(0.25, 0.25), QPointF(0.75, 0.75));
            p.drawLine(QPointF(0.75, 0.25), QPointF(0.25, 0.75));
            break;
    }
    // Painting ends before the image is returned, so no active painter is still attached to it
    // when it is handed over.
    p.end();
    return img;
}

}  // namespace

namespace doubtviews {

ui::Label* AddText(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color,
                   bool bold) {
    // The parent must not be null. Wrapping is on by default here; callers whose text has to stay
    // on one line, such as badges, captions and the hour, turn it off afterwards.
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(color);
    label->SetWordWrap(true);
    return label;
}

ui::Button* AddPill(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                    const ui::Color& textColor, int height) {
    auto* button = parent->CreateChild(name)->SetWidget(new ui::Button(text));
    button->SetColor(fill);
    button->SetTextColor(textColor);
    button->SetFontSize(ui::text_size::Body);
    button->SetBold(true);
    // Half the height rounds the ends fully: a pill of 40 gets a radius of 20. The radius is taken
    // from the height passed in, so changing the height later needs a new radius as well.
    button->SetCornerRadius(height / 2.0);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, height);
    return button;
}

void ClickThrough(QWidget* w) {
    if (!w) return;
    // Qt then passes mouse events to whatever lies beneath, for this widget and its children
    // alike.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt derives an unset foreground role from the background role, which comes down from the
    // parent. Inside a button that would be the button's text role, so the label's own role is
    // pinned.
    if (qobject_cast<ui::Label*>(w)) w->setForegroundRole(QPalette::WindowText);
}

void Grow(Object* parent, QWidget* child) {
    // Does nothing when the parent's widget is not a LayoutGroup. The child must already be in
    // that layout, because setStretchFactor looks it up there and changes nothing if it is not
    // found.
    if (auto* group = parent ? dynamic_cast<ui::LayoutGroup*>(parent->widget()) : nullptr)
        group->BoxLayout()->setStretchFactor(child, 1);
}

// A round badge with a number; `label` receives its text.
Object* AddBadge(Object* parent, const char* name, ui::Label*& label) {
    Object* badge = parent->CreateChild(name);
    auto* panel = badge->SetWidget(new ui::HorizontalLayout);
    panel->SetColor(palette::Danger);
    panel->SetCornerRadius(11);
    panel->SetPadding({7, 7, 2, 2});
    // The height is fixed and the radius of 11 is half of it, which keeps the ends round. The
    // width is left open, so the layout can widen the badge for more digits.
    panel->setFixedHeight(22);
    label = AddText(badge, "Text", "0", ui::text_size::Small, palette::Text, true);
    label->SetWordWrap(false);
    ClickThrough(panel);
    ClickThrough(label);
    // Starts hidden with a "0" in it; whoever holds the badge sets the number and shows it.
    badge->SetActive(false);
    return badge;
}

// ---- Doubt cards ----------------------------------------------------------

// Keeps a card face at least as tall as its wrapped texts need at its width, so a long last
// message shows every line instead of losing the last one under the card's edge.
class GrowToText final : public QObject {
public:
    // The face is the QObject parent, so the filter is deleted together with it and the caller
    // need not keep the pointer.
    GrowToText(QWidget* face, int minHeight) : QObject(face), minHeight_(minHeight) { face->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast holds because the constructor installs the filter on a QWidget and nothing else
        // here installs it.
        auto* face = static_cast<QWidget*>(watched);
        // A resize changes how the texts wrap, and a layout request follows when a text changes
        // its size needs; either can change the height required.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && face->layout()) {
            // The floor wins for short texts. With a minimum of 76, a need of 112 gives 112, and a
            // need of 60 gives 76, so the card also shrinks back after a long message.
            const int need = std::max(minHeight_, face->layout()->totalHeightForWidth(face->width()));
            // Setting the minimum height causes another layout pass, which comes back through this
            // filter. Writing just on a change lets that settle instead of going round again.
            if (face->minimumHeight() != need) face->setMinimumHeight(need);
        }
        // The event is only observed; returning false lets the face handle it as usual.
        return false;
    }

private:
    int minHeight_;
};

// A card is a column of the tappable face and a thin spacer. The face is a row of picture, text
// column and badge; the placeholder has just the text column. Both kinds set txtLastQuestion,
// because that is where a placeholder's text is written.
Object* MakeDoubtCard(Object& parent, bool placeholder) {
    Object* card = parent.CreateChild(placeholder ? "WithoutFastDoubt" : "FastDoubts_Card");
    auto* column = card->SetWidget(new ui::VerticalLayout);
    column->SetSpacing(0);
    Object* face = card->CreateChild("bnt_Card");
    auto* button = face->SetWidget(new ui::Button);
    button->SetColor(palette::CardBackground);
    button->SetCornerRadius(14);
    button->setCursor(placeholder ? Qt::ArrowCursor : Qt::PointingHandCursor);
    ui::SetMinHeight(button, placeholder ? 56 : 76);
    auto* row = ui::InstallLayout(button, new QHBoxLayout);
    // Takes the same minimum as SetMinHeight above. The filter overwrites the face's minimum
    // height, so the two pairs of numbers have to be changed together.
    new GrowToText(button, placeholder ? 56 : 76);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    auto* c = card->AddComponent<FastDoubts_Card>();
    // A placeholder leaves this null, and BindTap then attaches no listener, so tapping it opens
    // no chat.
    c->bnt_Card = placeholder ? nullptr : button;
    if (!placeholder) {
        auto* picture = face->CreateChild("imgUser")->SetWidget(new ui::Image);
        picture->setFixedSize(44, 44);
        picture->SetCircular(true);
        // Drawn at 88 pixels for a 44-wide slot, twice the size, to stay sharp on dense screens.
        picture->SetPicture(ChatDefaultIcon(88));
        ClickThrough(picture);
        c->cacheImage.user = picture;
    }
    Object* texts = face->CreateChild("Texts");
    auto* textColumn = texts->SetWidget(new ui::VerticalLayout);
    textColumn->SetSpacing(2);
    ClickThrough(textColumn);
    // The text column takes the width left over, which pushes the badge to the right end of the
    // row.
    row->setStretchFactor(textColumn, 1);
    if (!placeholder) {
        c->txtUserID = AddText(texts, "txtUserID", "", ui::text_size::Small, palette::Accent, true);
        ClickThrough(c->txtUserID);
    }
    c->txtLastQuestion = AddText(texts, "txtLastQuestion", "", ui::text_size::Body,
                                 placeholder ? palette::TextMuted : palette::Text);
    ClickThrough(c->txtLastQuestion);
    c->txt_TypingMode = AddText(texts, "txt_TypingMode", "", ui::text_size::Body, palette::Success);
    // A hidden widget takes no room in a Qt layout, so the typing line adds no height until it is
    // shown.
    c->txt_TypingMode->setVisible(false);
    ClickThrough(c->txt_TypingMode);
    if (!placeholder) {
        ui::Label* badgeText = nullptr;
        c->Badge_Notify = AddBadge(face, "Badge_Notify", badgeText);
        c->txt_Badge_Notify = badgeText;
    }
    Object* line = card->CreateChild("lineSeparator");
    auto* lineWidget = line->SetWidget(new ui::Panel(ui::Color::Clear()));
    // This clear strip is the gap between cards. The lists that hold them use a spacing of 0 for
    // that reason; adding spacing there would widen the gap twice over.
    lineWidget->setFixedHeight(8);
    c->lineSeparator = line;
    return card;
}

// A captioned list of cards inside a scrolled page.
Object* AddSection(Object* scroll, const char* caption, const char* listName, Object** captionRow) {
    Object* head = scroll->CreateChild(std::string("Caption_") + listName);
    auto* headLayout = head->SetWidget(new ui::HorizontalLayout);
    headLayout->SetSpacing(8);
    headLayout->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* label = AddText(head, "Text", caption, ui::text_size::Title, palette::Text, true);
    label->SetWordWrap(false);
    // Gives callers the caption's row so that they can place something beside the caption, as the
    // student's page does with its badges. The returned object is the list, where the cards go.
    if (captionRow) *captionRow = head;
    Object* list = scroll->CreateChild(listName);
    list->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    return list;
}

ui::ScrollView* AddScroll(Page& page, const char* name, Object*& object) {
    Object* content = viewkit::PageContent(page);
    // `object` receives the scrolled object, under which callers create their rows; the return
    // value is its scroll view.
    object = content->CreateChild(name);
    auto* scroll = object->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetPadding({20, 20, 4, 20});
    scroll->Content()->SetSpacing(10);
    scroll->Content()->SetChildAlignment(Qt::AlignTop);
    // The view takes the page height its siblings leave, and longer content scrolls inside it.
    Grow(content, scroll);
    return scroll;
}

}  // namespace doubtviews

namespace {

using namespace doubtviews;

// ---- Bubbles --------------------------------------------------------------------------------

// A text bubble, or with `picture` a picture bubble: its picture slot, the loading veil and the
// button that opens the viewer in place of the text.
Template BubbleTemplate(bool left, bool picture = false) {
    // The flags are captured by value because the template runs after this function has returned.
    // The row spans the list and its alignment puts the box left or right.
    return [left, picture](Object& parent) {
        Object* row = parent.CreateChild(picture ? (left ? "Chat_ImageCard_Left" : "Chat_ImageCard_Right")
                                                 : (left ? "Chat_MessageCard_Left" : "Chat_MessageCard_Right"));
        auto* rowLayout = row->SetWidget(new ui::HorizontalLayout);
        rowLayout->SetChildAlignment(left ? Qt::AlignLeft : Qt::AlignRight);
        Object* box = row->CreateChild("imageChatBox");
        auto* boxLayout = box->SetWidget(new ui::VerticalLayout);
        boxLayout->SetColor(left ? palette::CardBackground : palette::FieldBackground);
        boxLayout->SetCornerRadius(14);
        boxLayout->SetPadding({12, 12, 8, 6});
        boxLayout->SetSpacing(2);
        // Long texts wrap here instead of filling the row. Less the padding of 12 on both sides,
        // 256 remain, enough for the 200-wide picture.
        boxLayout->setMaximumWidth(280);
        // These three stay null for a text bubble and are stored that way below, so code using the
        // bubble has to check them.
        ui::Button* open = nullptr;
        ui::Image* slot = nullptr;
        Object* veil = nullptr;
        if (picture) {
            Object* face = box->CreateChild("bnt_Image");
            open = face->SetWidget(new ui::Button);
            open->setFixedSize(200, 150);
            open->SetColor(ui::Color::Clear());
            open->setCursor(Qt::PointingHandCursor);
            auto* stack = ui::InstallLayout(open, new QVBoxLayout);
            // Without margins the picture can use the full 200 by 150 of the button.
            stack->setContentsMargins(0, 0, 0, 0);
            slot = face->CreateChild("imgPicture")->SetWidget(new ui::Image);
            slot->SetPreserveAspect(true);
            slot->SetCornerRadius(10);
            ClickThrough(slot);
            veil = face->CreateChild("imgLoading_Alpha");
            auto* veilText = veil->SetWidget(new ui::Label("Enviando…"));
            veilText->SetColor(palette::TextMuted);
            ClickThrough(veilText);
            // The veil with its sending text starts hidden, so a picture bubble shows it just
            // while something has switched it on.
            veil->SetActive(false);
        }
        auto* text = AddText(box, "txt_message", "", ui::text_size::Body, palette::Text);
        // The label is created for picture bubbles too and merely hidden, so txt_message is set
        // for both kinds.
        if (picture) text->setVisible(false);
        Object* foot = box->CreateChild("Foot");
        auto* footLayout = foot->SetWidget(new ui::HorizontalLayout);
        footLayout->SetSpacing(4);
        footLayout->SetChildAlignment(Qt::AlignRight);
        auto* hour = AddText(foot, "txt_hour", "", ui::text_size::Small, palette::TextMuted);
        hour->SetWordWrap(false);
        auto* bubble = row->AddComponent<Chat_Card_Message>();
        bubble->txt_message = text;
        bubble->txt_hour = hour;
        bubble->imageChatBox = boxLayout;
        bubble->bnt_Image = open;
        bubble->cacheImage.user = slot;
        bubble->imgLoading_Alpha = veil;
        // The delivery mark exists on right-hand bubbles alone; left-hand ones leave img_Status
        // unset.
        if (!left) {
            auto* mark = foot->CreateChild("img_Status")->SetWidget(new ui::Image);
            mark->setFixedSize(16, 16);
            mark->SetColor(palette::Accent);
            bubble->img_Status = mark;
        }
        return row;
    };
}

// ---- Subject tiles ----

Object* MakeSubjectTile(Object& parent) {
    Object* tile = parent.CreateChild("Prefab_SubjectsAvaliables");
    auto* button = tile->SetWidget(new ui::Button);
    button->SetColor(palette::Accent);
    button->SetCornerRadius(14);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, 52);
    auto* row = ui::InstallLayout(button, new QHBoxLayout);
    row->setContentsMargins(16, 0, 16, 0);
    // OpenChat sits on the same object as the tile's button, and the label over that button lets
    // taps through, so the whole tile responds.
    auto* openChat = tile->AddComponent<OpenChat>();
    openChat->SubjectID_Text = AddText(tile, "SubjectID_Text", "", ui::text_size::Button, palette::TextOnAccent, true);
    ClickThrough(openChat->SubjectID_Text);
    openChat->tileParts = {button};
    return tile;
}

}  // namespace

using namespace doubtviews;

QImage ChatDefaultIcon(int size) { return icons::DefaultProfileIcon(size); }

// ---- The chat page --------------------------------------------------------------------------

Chat_WebSocket* BuildChatPage(Engine& e, Page& page, Object* tabButton) {
    // Rows appear on the page in the order they are created, except the picture options, which are
    // moved further down. The matching EndBuild is at the end, so a return added in between would
    // have to call it too.
    e.BeginBuild();
    Object* content = viewkit::PageContent(page);
    auto* chat = page.gameObject()->AddComponent<Chat_WebSocket>();
    chat->Page_Chat = &page;
    chat->Sprite_DefaultIcon = ChatDefaultIcon();
    chat->msgSend = MarkPicture(Tick::One);
    chat->msgReceived = MarkPicture(Tick::Two);
    // The same picture as for received: the two states differ by tint, not by shape.
    chat->msgRead = MarkPicture(Tick::Two);
    chat->msgError = MarkPicture(Tick::Cross);
    chat->Chat_MessageCard_Left = BubbleTemplate(true);
    chat->Chat_MessageCard_Right = BubbleTemplate(false);
    chat->Chat_ImageCard_Left = BubbleTemplate(true, true);
    chat->Chat_ImageCard_Right = BubbleTemplate(false, true);

    // Header: picture, name and title, and the menu button.
    Object* header = content->CreateChild("ChatHeader");
    auto* headerLayout = header->SetWidget(new ui::HorizontalLayout);
    headerLayout->SetPadding({20, 20, 0, 8});
    headerLayout->SetSpacing(12);
    auto* picture = header->CreateChild("imgTeacher")->SetWidget(new ui::Image);
    picture->setFixedSize(48, 48);
    picture->SetCircular(true);
    picture->SetPicture(chat->Sprite_DefaultIcon);
    chat->cacheImage.user = picture;
    Object* names = header->CreateChild("Names");
    auto* namesLayout = names->SetWidget(new ui::VerticalLayout);
    namesLayout->SetSpacing(2);
    // The names take the free width, which keeps the menu button at the right edge.
    Grow(header, namesLayout);
    chat->nameTeacher = AddText(names, "nameTeacher", "", ui::text_size::Button, palette::Text, true);
    chat->titleSubject = AddText(names, "titleSubject", "", ui::text_size::Small, palette::Accent);
    chat->bnt_ShowFastdoubtFinalize = AddPill(header, "bnt_ShowFastdoubtFinalize", "⋮", palette::FieldBackground,
                                              palette::Text, 40);
    // The width equals the pill's height of 40, and with a radius of 20 the button is a circle.
    chat->bnt_ShowFastdoubtFinalize->setFixedWidth(40);

    // The action menu, hidden until the menu button opens it.
    Object* menu = content->CreateChild("Menu_Button");
    auto* menuLayout = menu->SetWidget(new ui::VerticalLayout);
    menuLayout->SetPadding({20, 20, 4, 4});
    menuLayout->SetSpacing(6);
    chat->bnt_Send_FastdoubtStatus =
        AddPill(menu, "bnt_Send_FastdoubtStatus", "Cancelar atendimento.", palette::Danger, palette::Text);
    chat->bnt_Send_FastdoubtStatus_Cancel =
        AddPill(menu, "bnt_Send_FastdoubtStatus_Cancel", "Deixar atendimento.", palette::FieldBackground, palette::Text);
    // The menu is built complete and then hidden, so both of its buttons can be reached through
    // the chat component while it is closed.
    menu->SetActive(false);
    chat->Menu_Button = menu;

    Object* answerRow = content->CreateChild("AnswerRow");
    auto* answerLayout = answerRow->SetWidget(new ui::VerticalLayout);
    answerLayout->SetPadding({20, 20, 0, 0});
    chat->bnt_TeacherAnswerStudent =
        AddPill(answerRow, "bnt_TeacherAnswerStudent", "Atender aluno", palette::Accent, palette::TextOnAccent);

    // The bubbles, in a plain column: a long chat grows by one bubble at a time, and the column
    // lays itself out once a frame however many bubbles came.
    Object* scrollObject = content->CreateChild("ChatScroll");
    auto* scroll = scrollObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    // Content is stretched in width but not in height: the column needs the full width for left
    // and right bubbles to reach their sides.
    scroll->Content()->SetChildForceExpand(true, false);
    scroll->Content()->SetChildAlignment(Qt::AlignTop);
    Grow(content, scroll);
    Object* list = scrollObject->CreateChild("Content_Chat");
    // A plain QWidget with its own QVBoxLayout, not a LayoutGroup. Grow therefore has no effect on
    // children of this object.
    auto* column = list->SetWidget(new QWidget);
    auto* columnLayout = ui::InstallLayout(column, new QVBoxLayout);
    columnLayout->setContentsMargins(14, 8, 14, 8);
    columnLayout->setSpacing(6);
    // Keeps the bubbles of a short chat together at the top rather than spread over the height.
    columnLayout->setAlignment(Qt::AlignTop);
    chat->ChatScroll = scroll;
    chat->Content_Chat = list;

    // The input row.
    Object* inputRow = content->CreateChild("InputRow");
    auto* inputLayout = inputRow->SetWidget(new ui::HorizontalLayout);
    inputLayout->SetPadding({14, 14, 6, 14});
    inputLayout->SetSpacing(8);
    auto* input = inputRow->CreateChild("if_SendMessage")->SetWidget(new ui::TextInput);
    input->SetPlaceholder("Digite sua mensagem");
    ui::SetPreferredHeight(input, 44);
    // The text field gets the width that the picture and send buttons leave.
    Grow(inputRow, input);
    chat->if_SendMessage = input;
    chat->bnt_SendImage = AddPill(inputRow, "bnt_SendImage", "+", palette::FieldBackground, palette::Text, 44);
    chat->bnt_SendImage->setFixedWidth(44);

    // The picture options, above the input row while open.
    Object* options = content->CreateChild("Camera_Viewer");
    auto* optionsLayout = options->SetWidget(new ui::HorizontalLayout);
    optionsLayout->SetPadding({14, 14, 0, 6});
    optionsLayout->SetSpacing(8);
    auto* attach = page.gameObject()->AddComponent<Select_FileToSend>();
    attach->chat_WebSocket = chat;
    attach->Camera_Viewer = options;
    // The listeners below keep this Ref and test it on the tap, since a button could still be
    // there when the component is gone.
    Ref<Select_FileToSend> attachRef(attach);
    // This helper runs during the build and may capture by reference. The listener it installs
    // runs later, so that one copies the Ref and the member pointer.
    const auto option = [&](const char* name, const char* text, void (Select_FileToSend::*action)()) {
        AddPill(options, name, text, palette::FieldBackground, palette::Text)->SetListener([attachRef, action] {
            if (!attachRef) return;
            // The same call the "+" button makes, done before the chosen action starts.
            attachRef->Show_Options();
            ((*attachRef).*action)();
        });
    };
    option("bnt_Galery", "Galeria", &Select_FileToSend::Pick_Galery);
    option("bnt_Camera", "Câmera", &Select_FileToSend::TakePicture);
    option("bnt_Video", "Vídeo", &Select_FileToSend::RecordVideo);
    options->SetActive(false);
    // Before the input row.
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(content->widget())) {
        // Options were appended after the input row and are taken out and put back at its index.
        // With the input row at 4 and the options at 5, the options end at 4 and the input row
        // moves to 5. If the page content has no LayoutGroup they stay last.
        group->BoxLayout()->removeWidget(optionsLayout);
        group->BoxLayout()->insertWidget(group->BoxLayout()->indexOf(inputLayout), optionsLayout);
    }
    chat->bnt_SendImage->SetListener([attachRef] {
        if (attachRef) attachRef->Show_Options();
    });
    // Created after the "+" button and so placed to its right, at the end of the input row.
    chat->bnt_SendMessage = AddPill(inputRow, "bnt_SendMessage", "Enviar", palette::Accent, palette::TextOnAccent, 44);
    chat->bnt_SendMessage->setFixedWidth(84);

    // Without a tab button no tab badge is made, and chatBadge and chatBadgeText stay unset.
    if (tabButton) {
        ui::Label* text = nullptr;
        Object* badge = AddBadge(tabButton, "chatBadge", text);
        if (QWidget* w = badge->widget()) {
            // Over the tab's picture, at its upper right.
            if (QLayout* l = tabButton->widget() ? tabButton->widget()->layout() : nullptr) l->removeWidget(w);
            // The badge has left the tab's layout by now; otherwise the next layout pass would
            // move it away from this spot. The height of 22 matches the one AddBadge fixes.
            w->setGeometry(44, 2, 26, 22);
            // Raised above its siblings so that the tab's picture does not cover it.
            w->raise();
        }
        chat->chatBadge = badge;
        chat->chatBadgeText = text;
    }
    e.EndBuild();
    return chat;
}

// ---- The student's doubts page --------------------------------------------------------------

StudentArea* BuildStudentDoubtsPage(Engine& e, Page& doubts, Page& seeAll) {
    e.BeginBuild();
    auto* area = doubts.gameObject()->AddComponent<StudentArea>();
    // The area builds its rows from these three templates. Doubt cards and the empty-list card
    // come from the same function and differ by the placeholder flag.
    area->Prefab_SubjectsAvaliables = [](Object& parent) { return MakeSubjectTile(parent); };
    area->Prefab_FastDoubts = [](Object& parent) { return MakeDoubtCard(parent, false); };
    area->WithoutFastDoubt_Prefab = [](Object& parent) { return MakeDoubtCard(parent, true); };

    Object* scrollObject = nullptr;
    AddScroll(doubts, "Content_DoubtsStudent", scrollObject);
    AddText(scrollObject, "txt_Subjects", "Matérias com plantão", ui::text_size::Title, palette::Text, true);
    Object* tiles = scrollObject->CreateChild("Content_SubjectsAvaliables_Doubts");
    tiles->SetWidget(new ui::VerticalLayout)->SetSpacing(8);
    area->Content_SubjectsAvaliables_Doubts = tiles;

    Object* openCaption = nullptr;
    area->Content_Fastdoubts_Student_Attendance =
        AddSection(scrollObject, "Em atendimento", "Content_Fastdoubts_Student_Attendance", &openCaption);
    ui::Label* badgeText = nullptr;
    // The caption row is set by AddSection, so the section has to be built before its badge.
    area->badge_Chat_Page = AddBadge(openCaption, "badge_Chat_Page", badgeText);
    // Stored right away, because the second AddBadge below reuses badgeText and overwrites it.
    area->badge_Chat_Page_Text = badgeText;
    Object* historicCaption = nullptr;
    area->Content_Fastdoubts_Student_HistoricCompleted =
        AddSection(scrollObject, "Histórico", "Content_Fastdoubts_Student_HistoricCompleted", &historicCaption);
    area->badge_fastdoubtToggle = AddBadge(historicCaption, "badge_fastdoubtToggle", badgeText);
    area->badge_fastdoubtToggle_Text = badgeText;
    auto* seeAllButton =
        AddPill(scrollObject, "bnt_SeeAll_Historic", "Ver todas", palette::FieldBackground, palette::Text);
    Ref<StudentArea> ref(area);
    // The Ref is tested on the tap, so the button does nothing once the area is gone.
    seeAllButton->SetListener([ref] {
        if (ref) ref->Open_Fastdoubt_SeeAll_Historic();
    });
    BuildDutySwitch(e, doubts, &Actives_Pages::Page_Doubts_Student_Classes, &Actives_Pages::Page_Scheduled_Student_Classes,
                    false);

    // The see-all list lives on a second page but is handed to the same StudentArea, which thus
    // fills both pages from one component.
    Object* seeAllScroll = nullptr;
    AddScroll(seeAll, "Content_DoubtsSeeAll", seeAllScroll);
    area->label_HistoricSeeAll_Loading =
        AddText(seeAllScroll, "label_HistoricSeeAll_Loading", "Carregando…", ui::text_size::Body, palette::TextMuted);
    Object* seeAllList = seeAllScroll->CreateChild("Content_Fastdoubts_Student_HistoricSeeAll");
    // No spacing, as in AddSection: the cards bring their own gap.
    seeAllList->SetWidget(new ui::VerticalLayout)->SetSpacing(0);
    area->Content_Fastdoubts_Student_HistoricSeeAll = seeAllList;
    e.EndBuild();
    return area;
}

// ---- The picture viewer ---------------------------------------------------------------------

PinchAndZoom* BuildImageViewerPage(Engine& e, Page& page, Chat_WebSocket* chat) {
    e.BeginBuild();
    Object* content = viewkit::PageContent(page);
    // Added before the widgets because the picture's size below is read from its baseSize.
    auto* viewer = page.gameObject()->AddComponent<PinchAndZoom>();
    Object* scrollObject = content->CreateChild("ImageScroll");
    // Scrolls both ways, so a picture larger than the view can be reached in full; the centred
    // alignment places one that is smaller.
    auto* scroll = scrollObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Both));
    scroll->Content()->SetChildAlignment(Qt::AlignCenter);
    Grow(content, scroll);
    auto* picture = scrollObject->CreateChild("Image_Content")->SetWidget(new ui::Image);
    picture->SetPreserveAspect(true);
    picture->setFixedSize(viewer->baseSize);
    viewer->Image_Content = picture;
    // The same widget as Image_Content: a picture loaded through cacheImage appears in the image
    // being viewed.
    viewer->cacheImage.user = picture;
    viewer->defaultSprite = ChatDefaultIcon(256);
    viewer->bntRotateImage = AddPill(content, "bntRotateImage", "Girar", palette::FieldBackground, palette::Text);
    // The chat page has to be built first for its picture bubbles to have a viewer. With a null
    // chat the viewer is still built and returned, and connecting it is left to the caller.
    if (chat) chat->imageViewer = viewer;
    e.EndBuild();
    return viewer;
}
