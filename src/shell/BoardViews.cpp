/*
 * Builds object trees for the message board with its notice view, for push registration and for
 * the update panel, and hands the finished parts to their components through public fields. The
 * board and the update panel are assembled between BeginBuild and EndBuild. Message cards are not
 * made during the build: the board receives a template function that makes one under whatever
 * parent it is given. Order matters for callers, since the messages tab and the two caches are
 * looked up by these functions and so have to exist before they run.
 */
#include "shell/BoardViews.h"

#include <QPainter>

#include "platform/runtime/Runtime.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/GoBack.h"
#include "shell/Messages.h"
#include "shell/Page.h"
#include "shell/Push_Registration.h"
#include "shell/Reload_Dashboard.h"
#include "shell/RemoteConfig.h"
#include "shell/Caches.h"
#include "ui/ViewKit.h"

using namespace viewkit;

namespace {
namespace palette = ui::palette;

// The two read marks of a card: an accent dot (not yet opened) and a muted tick (opened).
QImage ReadMark(bool read, int size = 48) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the drawing uses a unit square: at size 48 the pen width 0.1 becomes 4.8 pixels
    // and the dot's radius 0.26 about 12.5.
    p.scale(size, size);
    if (read) {
        QPen pen(palette::TextMuted.ToQColor(), 0.1);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(QPolygonF() << QPointF(0.2, 0.52) << QPointF(0.42, 0.74) << QPointF(0.82, 0.3));
    } else {
        // The default pen is one unit wide, which at this scale would be as wide as the whole
        // image.
        p.setPen(Qt::NoPen);
        p.setBrush(palette::Accent.ToQColor());
        p.drawEllipse(QPointF(0.5, 0.5), 0.26, 0.26);
    }
    // Painting ends before the return, because copying an image that is still being painted makes
    // a deep copy.
    p.end();
    return img;
}

// Makes one card with empty texts and hands its parts to the Message_Card component. Both marks go
// along, so the component can switch between them without painting.
Object* MessageCard(Object& parent, const QImage& unread, const QImage& read) {
    Object* card = parent.CreateChild("Message_Card");
    auto* button = MakeCard(card, {16, 14, 12, 14}, 4);
    Object* top = card->CreateChild("Top");
    auto* row = top->SetWidget(new ui::HorizontalLayout);
    row->SetSpacing(8);
    PassClicks(row);
    auto* mark = top->CreateChild("iconReadOrNot")->SetWidget(new ui::Image);
    // A new card starts with the unread mark.
    mark->SetPicture(unread);
    mark->setFixedSize(16, 16);
    auto* title = AddText(top, "title", "", ui::text_size::Button, palette::Text, true);
    title->SetWordWrap(true);
    // The title takes the width that the 16-pixel mark and the date leave, and wraps within it.
    Stretch(top, title, 1);
    auto* day = AddText(top, "date", "", ui::text_size::Small, palette::TextMuted);
    auto* body = AddText(card, "body", "", ui::text_size::Body, palette::TextMuted);
    body->SetWordWrap(true);
    // The casts give the braced list a single element type; the loop could not deduce one from
    // mixed pointer types.
    for (QWidget* w : {static_cast<QWidget*>(mark), static_cast<QWidget*>(title), static_cast<QWidget*>(day),
                       static_cast<QWidget*>(body)})
        PassClicks(w);
    auto* c = card->AddComponent<Message_Card>();
    c->title = title;
    c->body = body;
    c->date = day;
    c->iconReadOrNot = mark;
    c->iconRead = read;
    c->iconNotRead = unread;
    c->button = button;
    return card;
}
}  // namespace

// One Messages component on the board page's column also drives the notice view, although that
// view stands under the inbox page.
Messages* BuildMessageBoard(Engine& e, Page& boardPage, Page& inboxPage) {
    e.BeginBuild();
    Object* area = AddColumn(PageContent(boardPage), "MessageBoard", {16, 16, 4, 12}, 10);
    auto* board = area->AddComponent<Messages>();
    AddList(area, "Content_Messages", 10);
    // The lookup goes by name, so it has to follow AddList and use the same string.
    board->Content_Messages = area->Child("Content_Messages");
    // Painted once per board; the template captures the images by value, so they outlive this
    // function and the cards share their pixels.
    const QImage unread = ReadMark(false), read = ReadMark(true);
    board->cardTemplate = [unread, read](Object& parent) { return MessageCard(parent, unread, read); };

    // The notice view.
    Object* view = AddColumn(PageContent(inboxPage), "MessageView", {24, 24, 8, 20}, 10);
    Object* sheet = view->CreateChild("Sheet");
    auto* sheetLayout = sheet->SetWidget(new ui::VerticalLayout);
    sheetLayout->SetColor(palette::CardBackground);
    sheetLayout->SetCornerRadius(18);
    sheetLayout->SetPadding({18, 18, 16, 18});
    sheetLayout->SetSpacing(8);
    board->title = AddText(sheet, "title", "", ui::text_size::Title, palette::Text, true);
    board->title->SetWordWrap(true);
    Object* meta = sheet->CreateChild("Meta");
    meta->SetWidget(new ui::HorizontalLayout)->SetSpacing(8);
    board->sender = AddText(meta, "sender", "", ui::text_size::Small, palette::Accent, true);
    Stretch(meta, board->sender, 1);
    board->date = AddText(meta, "date", "", ui::text_size::Small, palette::TextMuted);
    board->body = AddText(sheet, "body", "", ui::text_size::Body, palette::Text);
    board->body->SetWordWrap(true);
    board->body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The empty panel takes the spare height, which keeps the sheet at the top and the back button
    // at the bottom.
    auto* spacer = view->CreateChild("Spacer")->SetWidget(new ui::Panel);
    Stretch(view, spacer, 1);
    auto* back = AddTextButton(view, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text);
    // The listener can outlive the component, so it holds a Ref and tests it on each tap. GoBack
    // is looked up at tap time and need not exist yet during the build.
    Ref<Messages> self(board);
    back->SetListener([self] {
        if (!self) return;
        if (GoBack* goBack = self->Find<GoBack>(true)) goBack->Back_ToScene();
    });

    // The unread badge on the messages tab, which also recounts.
    if (Object* tab = e.FindObject("bnt_MessagesTab")) {
        // Without a tab of that name no badge is made, and these fields keep their initial values.
        board->bnt_ScreenMessage = tab->widgetAs<ui::Button>();
        Object* badge = tab->CreateChild("NotifyIcon");
        auto* dot = badge->SetWidget(new ui::Panel(palette::Danger));
        // Half of the 20-pixel size, so the square panel is drawn as a circle.
        dot->SetCornerRadius(10);
        PassClicks(dot);
        PinNearTopCentre(dot, {20, 20}, {24, 4});
        auto* count = AddText(badge, "Count", "", 11, palette::Text, true);
        // The badge panel has no layout, so the label is placed by hand over its full 20 by 20
        // area.
        count->setGeometry(0, 0, 20, 20);
        count->SetAlignment(Qt::AlignCenter);
        PassClicks(count);
        badge->SetActive(false);
        board->NotifyIcon = badge;
        board->NotifyCount = count;
    }
    e.EndBuild();
    return board;
}

void BuildPushRegistration(Engine& e) {
    Object* holder = e.CreateObject("Push");
    holder->AddComponent<Notifications_Reset>();
    holder->AddComponent<Push_Registration>();
}

RemoteConfig* BuildRemoteConfig(Engine& e) {
    e.BeginBuild();
    Object* holder = e.CreateObject("RemoteConfig");
    holder->AddComponent<Reload_Dashboard>();
    auto* config = holder->AddComponent<RemoteConfig>();
    // Looked up once, here: a cache created later does not reach the config by this route.
    config->AllSchool_Cache = e.Find<AllSchool_Cache>(true);
    config->HomeCourses_Cache = e.Find<HomeCourses_Cache>(true);

    // The update panel, over everything.
    Object* panel = e.CreateObject("ScreenRemoteConfig");
    auto* dim = panel->SetWidget(new ui::VerticalLayout);
    dim->SetColor(ui::Color32(8, 9, 14, 200));
    // Width expansion is on by default; with both axes off, the card keeps its own size and the
    // alignment centres it.
    dim->SetChildForceExpand(false, false);
    dim->SetChildAlignment(Qt::AlignCenter);
    Object* cardObject = panel->CreateChild("Card");
    auto* card = cardObject->SetWidget(new ui::VerticalLayout);
    card->SetColor(palette::CardBackground);
    card->SetCornerRadius(20);
    card->SetPadding({24, 24, 26, 22});
    card->SetSpacing(14);
    // In a 390-wide window this leaves 35 pixels on each side.
    card->setFixedWidth(320);
    auto* title = AddText(cardObject, "Title", "Atualize o aplicativo", ui::text_size::Title, palette::Text, true);
    title->SetAlignment(Qt::AlignCenter);
    auto* text = AddText(cardObject, "Text",
                         "Há uma nova versão do aplicativo. Atualize pela loja para continuar usando.",
                         ui::text_size::Body, palette::TextMuted);
    text->SetAlignment(Qt::AlignCenter);
    text->SetWordWrap(true);
    // A wrapped text's height depends on its width: 320 less the card's side paddings of 24 each
    // gives 272, and the height needed there is reserved.
    text->setMinimumHeight(text->PreferredHeight(320 - 48));
    config->bntOpenStore = AddTextButton(cardObject, "bntOpenStore", "Abrir a loja", palette::Accent, palette::TextOnAccent);
    // The config component sits on a separate object, so hiding the panel does not deactivate it.
    panel->SetActive(false);
    config->ScreenRemoteConfig = panel;
    e.EndBuild();
    return config;
}
