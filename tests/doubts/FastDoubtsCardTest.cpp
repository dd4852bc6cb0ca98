/*
 * Checks single widgets outside any full page: what a doubt card shows once it has started, how a
 * typing notice swaps with its last message, and how the chat list shrinks for the on-screen
 * keyboard. The card tests go through CardWorld, whose Build makes the card and its parts inside a
 * scene and lets each test set fields before the card starts. The starting card reads those
 * fields, so each case builds a fresh world instead of changing a running card. The keyboard test
 * lays out its own column and measures the list's height before, during and after.
 */
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "doubts/FastDoubts_Card.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "sharedui/SharedUiWorld.h"

namespace {

// A card as the areas fill it before it starts.
struct CardWorld : SharedUiWorld {
    FastDoubts_Card* card = nullptr;
    Object* badge = nullptr;
    Object* line = nullptr;

    // The parts are created and linked first and fill runs last, so a test can rely on them or add
    // more children. By the time Build returns the card has started, and the tests check it
    // without running further frames.
    void Build(const std::function<void(FastDoubts_Card&)>& fill) {
        Scene([&](Engine& e) {
            Object* o = e.CreateObject("Card");
            o->SetWidget(new QWidget);
            card = o->AddComponent<FastDoubts_Card>();
            badge = o->CreateChild("Badge_Notify");
            // The badge begins hidden, so the card has to switch it on for unread messages; with 0
            // unread it stays off and its text stays empty.
            badge->SetActive(false);
            card->Badge_Notify = badge;
            card->txt_Badge_Notify = badge->SetWidget(new ui::Label);
            line = o->CreateChild("lineSeparator");
            card->lineSeparator = line;
            card->cacheImage.user = o->CreateChild("Picture")->SetWidget(new ui::Image);
            fill(*card);
        });
    }
};

TEST(FastDoubtsCardStart, ShowsTheUnreadBadgeUpTo99AndThen99Plus) {
    struct Case {
        int unread;
        bool shown;
        const char* text;
    };
    for (const Case c : {Case{0, false, ""}, Case{1, true, "1"}, Case{99, true, "99"}, Case{100, true, "99+"},
                         Case{250, true, "99+"}}) {
        CardWorld w;
        w.Build([&](FastDoubts_Card& card) { card.messagesDontRead = c.unread; });
        EXPECT_EQ(w.badge->activeSelf(), c.shown) << c.unread;
        EXPECT_EQ(w.card->txt_Badge_Notify->Text(), c.text) << c.unread;
    }
}

TEST(FastDoubtsCardStart, TheLastCardHidesItsSeparator) {
    for (const bool last : {false, true}) {
        CardWorld w;
        w.Build([&](FastDoubts_Card& card) { card.isLast = last; });
        EXPECT_EQ(w.line->activeSelf(), !last);
    }
}

TEST(FastDoubtsCardStart, LoadsThePictureOnlyForARealAddress) {
    // Addresses made only of spaces or tabs count as no address, just like the empty one, and must
    // not cause a request.
    for (const char* url : {"", " ", "\t "}) {
        CardWorld w;
        w.Build([&](FastDoubts_Card& card) { card.urlImageUser = url; });
        EXPECT_TRUE(w.pictures->Requests().empty()) << '"' << url << '"';
    }
    CardWorld w;
    w.Build([&](FastDoubts_Card& card) { card.urlImageUser = "https://cdn.escola.test/u/ricardo.png"; });
    ASSERT_EQ(w.pictures->Requests().size(), 1u);
    EXPECT_EQ(w.pictures->Requests()[0].request.url, "https://cdn.escola.test/u/ricardo.png");
}

TEST(FastDoubtsCardTyping, TheNoticeTakesThePlaceOfTheLastMessageAndGivesItBack) {
    CardWorld w;
    w.Build([](FastDoubts_Card& card) {
        // Both labels are added through fill because Build leaves them unset; the typing methods
        // work on this pair.
        card.txtLastQuestion = card.gameObject()->CreateChild("txtLastQuestion")->SetWidget(new ui::Label("Oi"));
        card.txt_TypingMode = card.gameObject()->CreateChild("txt_TypingMode")->SetWidget(new ui::Label);
    });
    w.card->ShowTyping("u-ricardo está digitando...");
    EXPECT_TRUE(w.card->txt_TypingMode->isVisible());
    EXPECT_FALSE(w.card->txtLastQuestion->isVisible());
    w.card->HideTyping();
    EXPECT_FALSE(w.card->txt_TypingMode->isVisible());
    // Hiding also clears the text, so an old notice does not linger in the label.
    EXPECT_EQ(w.card->txt_TypingMode->Text(), "");
    EXPECT_TRUE(w.card->txtLastQuestion->isVisible());
}

}  // namespace

#include "doubts/MobileKeyboard_Status.h"
#include "platform/services/Input.h"
#include "support/FakeDevice.h"

namespace {

TEST(MobileKeyboardStatus, MakesRoomForTheKeyboardFromHalfTheScreenAndGivesItBack) {
    SharedUiWorld w;
    MobileKeyboard_Status* status = nullptr;
    QWidget* column = nullptr;
    ui::ScrollView* list = nullptr;
    // Screen size and input service are set before the scene is built, so they are there when the
    // component starts.
    w.system.device->screenSize = QSize(390, 845);
    w.engine->services().input = std::make_shared<Input>();
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Keyboard");
        status = o->AddComponent<MobileKeyboard_Status>();
        status->keyboard = o->SetWidget(new ui::TextInput);
        status->LeftActive = 4;
        status->BottomActive = 6;
        // A page's column holding the chat list, as the chat page lays it out.
        column = new QWidget;
        auto* box = new QVBoxLayout(column);
        // Without margins the list fills the column exactly, so its height can be compared with
        // 845 directly.
        box->setContentsMargins(0, 0, 0, 0);
        list = new ui::ScrollView(ui::ScrollView::Scroll::Vertical);
        box->addWidget(list);
        column->resize(390, 845);
        status->scroll_Chat = list;
    });
    // Activating the layout applies a changed margin or size at once; otherwise the list would
    // still report its old height.
    const auto height = [&] {
        column->layout()->activate();
        return list->height();
    };
    w.Advance(0.05);
    EXPECT_EQ(height(), 845) << "no on-screen keyboard here";
    status->Scroll_Show();
    // Integer division gives 845 / 2 = 422, and 422 - 120 - 80 = 222 pixels are taken from the
    // list, which leaves 623.
    EXPECT_EQ(height(), 845 - (845 / 2 - 120 - 80)) << "the list's bottom rises to half the screen";
    status->Scroll_Hide();
    EXPECT_EQ(height(), 845);
    // The column has no parent widget, so the test deletes it itself, and the list goes with it;
    // this has to come after the last height check.
    delete column;
}

}  // namespace
