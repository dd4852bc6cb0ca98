// One bubble: the long-press copy, the connection-error mark and its end, picture bubbles.
#include "ChatKit.h"
#include <QCoreApplication>
#include <QMouseEvent>

#include "doubts/PinchAndZoom.h"
#include "support/FakeImageDownloader.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string kDoubt = "Matemática_u-ana_1";

// A student's world whose one accepted doubt is already open, so a test can add bubbles at once.
// The doubt has to be in the list handed to ChatWorld, because OpenDoubt in the constructor body
// looks for it by this same id.
struct BubbleWorld : ChatWorld {
    BubbleWorld() : ChatWorld("Student", ListOf({Doubt(kDoubt, "Teacher Accepted", 5, {Msg(kDoubt, "m1", "u-ricardo", "Oi")})})) {
        OpenDoubt(kDoubt);
    }
    // Calls the chat's own factory directly, so no send, push or echo takes part. The first letter
    // of side picks the sender: "R" gives u-ana, the user, and anything else u-ricardo. With
    // received 0 the bubble is one whose echo has not come. The frame run before returning lets
    // its first update happen.
    Chat_Card_Message* Bubble(const std::string& uuid, const std::string& text, const char* side = "R", int received = 1,
                              const char* type = "message", const char* fileUrl = " ", const char* thumb = " ") {
        Chat_Card_Message* b = chat().Create_Message_Card(uuid, text, "<b>10:00</b>", "false", received, 1, side[0] == 'R' ? "u-ana" : "u-ricardo",
                                                          kDoubt, side, type, fileUrl, thumb, nullptr, false, false);
        app.RunFrames(1);
        return b;
    }
};

TEST(ChatCardMessage, HoldingOneSecondCopiesTheTextAsTypedAndReleasingEarlierCopiesNothing) {
    BubbleWorld w;
    Chat_Card_Message* b = w.Bubble("a", "<b>2 < 3</b> & mais");
    b->OnPointerDown();
    // Half a second, a release, then one more second: 1.5 s since the press, but not held. The
    // clipboard stays empty only if the release stops the count.
    w.app.Advance(0.5);
    b->OnPointerUp();
    w.app.Advance(1);
    EXPECT_THAT(w.app.clipboard().texts(), IsEmpty());
    b->OnPointerDown();
    w.app.Advance(1.1);
    // Tags and the ampersand come back exactly as passed in, so the copy takes the raw text and
    // not a form escaped or stripped for display.
    EXPECT_THAT(w.app.clipboard().texts(), ElementsAre("<b>2 < 3</b> & mais"));
    EXPECT_EQ(w.ToastText(), Chat_Card_Message::kCopied);
    // The copy fell about 1 s into the 1.1 s hold, so the toast is some 0.1 s old here and 1.3 s
    // old after this step.
    w.app.Advance(1.2);
    EXPECT_EQ(w.ToastText(), "") << "shown for a second";
    // The press on the bubble's box is what starts it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so holdButton can be read without running a frame.
    QCoreApplication::sendEvent(b->imageChatBox.data(), &press);
    EXPECT_TRUE(b->holdButton);
}

TEST(ChatCardMessage, WhileClosedUnconfirmedOwnTextsShowTheErrorUntilTheirEchoComes) {
    BubbleWorld w;
    Chat_Card_Message* left = w.Bubble("l", "Oi", "L");
    Chat_Card_Message* received = w.Bubble("r", "chegou");
    Chat_Card_Message* pending = w.Bubble("p", "pendente", "R", 0);
    Chat_Card_Message* other = w.Bubble("q", "outra", "R", 0);
    // Held before the drop, because the reconnect goes out within the next frames. While it hangs
    // the chat stays closed and the error marks can be read.
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(2);
    EXPECT_EQ(pending->mark(), Chat_Card_Message::Mark::Error);
    // Searched for and not compared whole, since the notice is only required to be part of the
    // label. The plain text must be back once the echo arrives.
    EXPECT_NE(pending->txt_message->Text().find(Chat_Card_Message::kConnectionError), std::string::npos);
    EXPECT_EQ(received->mark(), Chat_Card_Message::Mark::Received);
    EXPECT_EQ(left->mark(), Chat_Card_Message::Mark::Read);
    EXPECT_EQ(received->txt_message->Text(), "chegou");
    // A late echo of one of them: that one is received and its error goes; the other keeps it.
    w.app.webSockets().Latest()->Release();
    w.app.RunFrames(3);
    // The push carries the uuid "p", which is how it finds its bubble. The connection is open
    // again by now, yet "q" keeps its error: reopening alone confirms nothing.
    w.Push(ChatPush(kDoubt, "p", "u-ana", "pendente"));
    EXPECT_EQ(pending->mark(), Chat_Card_Message::Mark::Received);
    EXPECT_EQ(pending->txt_message->Text(), "pendente");
    EXPECT_EQ(other->mark(), Chat_Card_Message::Mark::Error);
}

TEST(ChatCardMessage, PictureBubblesLoadTheirThumbnailThroughThePictureCache) {
    BubbleWorld w;
    const char* thumb = "https://escola.test/media/upload/chat-mini-1.jpg";
    Chat_Card_Message* b = w.Bubble("i", "Imagem", "L", 1, "image", "https://escola.test/media/upload/chat-1.jpg", thumb);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->fileType, "image");
    w.app.Advance(0.2);
    bool asked = false;
    // Other pictures may be among the requests, so one match anywhere is enough.
    for (const auto& seen : w.app.pictures().Requests()) asked |= seen.request.url == thumb;
    EXPECT_TRUE(asked);
    // Any other kind of file makes no bubble.
    EXPECT_EQ(w.chat().Create_Message_Card("v", "x", "", "false", 1, 1, "u-ana", kDoubt, "R", "video", " ", " ", nullptr,
                                           false, false),
              nullptr);
    // A plain message this time, but with a side that is neither "L" nor "R": that too gives null.
    EXPECT_EQ(w.chat().Create_Message_Card("v", "x", "", "false", 1, 1, "u-ana", kDoubt, "X", "message", " ", " ", nullptr,
                                           false, false),
              nullptr);
}

TEST(PinchAndZoomViewer, OpensUprightAtZoomOneStaysWithinItsBoundsAndTurnsByQuarters) {
    BubbleWorld w;
    QImage sent(64, 48, QImage::Format_RGB888);
    sent.fill(Qt::green);
    // The picture is handed over locally, so the viewer can be checked at 64x48 without a server
    // reply.
    Chat_Card_Message* b = w.chat().Send_File_Chat("0123456789abcdef0123456789abcdef", "image", sent);
    ASSERT_NE(b, nullptr);
    w.app.RunFrames(1);
    b->bnt_Image->click();
    w.app.RunFrames(1);
    PinchAndZoom& viewer = *w.app.Find<PinchAndZoom>(true);
    EXPECT_TRUE(w.sc().actives_Pages.Page_Chat_ImageViewer->Shown());
    // The last entry of BackToPage is where going back leads, so the chat must be on it once the
    // viewer opens.
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Chat);
    EXPECT_EQ(viewer.Image_Content->Picture().size(), QSize(64, 48)) << "the bubble's own picture";
    EXPECT_EQ(viewer.rot, 0);
    EXPECT_EQ(viewer.zoomValue, 1);
    // A negative amount zooms in. Both calls overshoot on purpose, and the value stops at 10 on
    // one side and at 1 on the other.
    viewer.Zoom(-50, viewer.MouseZoomSpeed);
    EXPECT_EQ(viewer.zoomValue, 10);
    viewer.Zoom(50, viewer.MouseZoomSpeed);
    EXPECT_EQ(viewer.zoomValue, 1);
    std::vector<int> turns;
    for (int i = 0; i < 5; ++i) {
        viewer.RotateImage();
        turns.push_back(viewer.rot);
    }
    // Each turn takes 90 off. The fourth stays at -360 and is not folded to 0; the fifth starts
    // again at -90.
    EXPECT_THAT(turns, ElementsAre(-90, -180, -270, -360, -90));
    // Two fingers spreading apart zoom in.
    w.app.input().SetTouches({{0, QPointF(100, 100), Input::Touch::Phase::Began}, {1, QPointF(120, 100), Input::Touch::Phase::Began}});
    // This frame records the starting gap of 20 pixels; without it the move below would have
    // nothing to be measured against.
    w.app.RunFrames(1);
    w.app.input().SetTouches({{0, QPointF(50, 100), Input::Touch::Phase::Moved}, {1, QPointF(170, 100), Input::Touch::Phase::Moved}});
    w.app.RunFrames(1);
    // The gap grows from 20 to 120 pixels and the zoom from 1 to 2. It follows the 100 pixels
    // added, not the ratio of the gaps, which would be 6.
    EXPECT_NEAR(viewer.zoomValue, 2.0f, 0.01f);
}

TEST(ChatBubbleText, TheErrorNoticeIsLaidOutAtItsOwnWidthAndNoSizeIsNegative) {
    BubbleWorld w;
    w.app.webSockets().HoldNext(1);
    Chat_Card_Message* ok = w.Bubble("ok", "ok", "R", 0);
    // Taken while the label holds only the two letters of "ok", so a width kept from then would be
    // far too narrow for the notice.
    const int before = ok->txt_message->width();
    w.ws().Drop();
    w.app.RunFrames(3);
    ASSERT_EQ(ok->mark(), Chat_Card_Message::Mark::Error);
    ui::Label* label = ok->txt_message;
    const int line = label->fontMetrics().lineSpacing();
    EXPECT_GT(label->width(), before) << "measured again for the notice";
    // The height the text needs at its real width must fit in the height reserved for it, or the
    // last line would be cut.
    EXPECT_LE(label->PreferredHeight(label->width()), label->minimumHeight());
    EXPECT_LT(label->minimumHeight(), 3 * line) << "the notice does not wrap word by word";

    // An empty text once asked Qt for a negative height.
    static bool negative = false;
    // A Qt message handler is a plain function pointer, so the lambda can capture nothing; the
    // flag is static to be reachable from it. The previous handler goes back right after the
    // bubble is made, so later messages are reported as usual.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains("Negative sizes")) negative = true;
    });
    Chat_Card_Message* empty = w.Bubble("vazio", "", "L");
    qInstallMessageHandler(previous);
    EXPECT_FALSE(negative);
    EXPECT_GE(empty->txt_message->minimumWidth(), 1);
}

TEST(PinchAndZoomViewer, AServerPictureStillLoadingNeverReplacesTheOneOpenedAfter) {
    BubbleWorld w;
    // Two seconds late, so the picture arrives after its viewer was left and another was opened.
    // Its 200x100 size tells it apart from the 64x48 one.
    w.app.pictures().Serve("https://escola.test/media/chat/grande.jpg",
                           FakeImageDownloader::Picture(Qt::blue, {200, 100}).After(2));
    Chat_Card_Message* server = w.Bubble("s", "Imagem", "L", 1, "image", "https://escola.test/media/chat/grande.jpg",
                                         "https://escola.test/media/chat/grande-thumb.jpg");
    QImage sent(64, 48, QImage::Format_RGB888);
    sent.fill(Qt::green);
    Chat_Card_Message* own = w.chat().Send_File_Chat("0123456789abcdef0123456789abcdef", "image", sent);
    w.app.RunFrames(1);
    server->bnt_Image->click();
    w.app.RunFrames(1);
    w.app.Find<GoBack>(true)->Back_ToScene();
    w.app.RunFrames(1);
    own->bnt_Image->click();
    // Three seconds outlast the two of the delayed reply, so the late picture has had its chance
    // to overwrite the open one.
    w.app.Advance(3);
    EXPECT_EQ(w.app.Find<PinchAndZoom>(true)->Image_Content->Picture().size(), QSize(64, 48));
}

TEST(PinchAndZoomViewer, WhatArrivesWhileTheViewerIsOpenIsReadOnTheWayBack) {
    BubbleWorld w;
    QImage sent(64, 48, QImage::Format_RGB888);
    Chat_Card_Message* own = w.chat().Send_File_Chat("0123456789abcdef0123456789abcdef", "image", sent);
    w.app.RunFrames(1);
    own->bnt_Image->click();
    w.app.RunFrames(1);
    w.Push(ChatPush(kDoubt, "m2", "u-ricardo", "Viu a foto?", 50));
    // Goes over the marks sent since the world was built, and passes as well when there are none.
    // What may not appear is a mark naming a doubt.
    for (const std::string& mark : w.SentOf("alreadyviewed"))
        EXPECT_EQ(Obj(mark).value("fastdoubtid").toString(), "") << "the chat is covered: nothing is read yet";

    w.app.Find<GoBack>(true)->Back_ToScene();
    w.app.RunFrames(2);
    ASSERT_TRUE(w.sc().actives_Pages.Page_Chat->Shown());
    ASSERT_FALSE(w.SentOf("alreadyviewed").empty());
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed").back()).value("fastdoubtid").toString(), QString::fromStdString(kDoubt));
    const Getdata_db::FastDoubtUserId* doubt = w.area().CachedDoubt(kDoubt);
    ASSERT_NE(doubt, nullptr);
    EXPECT_EQ(StudentArea::Unread(*doubt, "u-ana"), 0) << "read in the cache too";
}

}  // namespace
