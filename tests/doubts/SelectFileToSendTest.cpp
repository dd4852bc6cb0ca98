// Attaching a picture to the open doubt: its shape, its bubble, its upload and what follows.
#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>

#include "TeacherKit.h"
#include "doubts/Select_FileToSend.h"
#include "platform/services/Pictures.h"
#include "support/CapturingLog.h"

using namespace teacherkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives the pixel size of a Base64 picture. Text that is not Base64 gives an invalid size, -1 by
// -1, which matches no expected value and so fails the comparison.
QSize SizeOfBase64(const std::string& text) {
    const auto bytes = pictures::FromBase64(text);
    if (!bytes) return {};
    return pictures::Decode(*bytes).size();
}

// The teacher with an accepted doubt open in the chat and a picture file on disk.
struct AttachWorld : TeacherWorld {
    // With `doubts` 2, a second accepted doubt "y" under the first.
    explicit AttachWorld(int doubts = 1)
        : TeacherWorld(Duties({{"Ciências", "Available"}}),
                       doubts == 1 ? Answer({TDoubt("x", "Teacher Accepted", 5, FromStudent("x", 1))})
                                   : Answer({TDoubt("x", "Teacher Accepted", 5, FromStudent("x", 1)),
                                             TDoubt("y", "Teacher Accepted", 4, FromStudent("y", 1))})) {
        // Card 0 is x in both variants, because its time 5 is later than y's 4. Opening through
        // the card sets up the chat as a tap would.
        StudentArea::Cards(area().Content_Fastdoubts_TeacherAccepted.get())[0]->OpenChat_HistoricFastDoubt();
        app.RunFrames(1);
    }
    Select_FileToSend& attach() { return *app.Find<Select_FileToSend>(true); }
    std::string Picture(int w, int h, const char* name = "foto.jpg") {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(QColor(40, 120, 200));
        const std::string path = data.path().toStdString() + "/" + name;
        img.save(QString::fromStdString(path), "JPEG");
        return path;
    }
    // Frames until the worker and the routines have settled.
    void Settle(int frames = 6) {
        // Encoding runs on the thread pool and its result is taken up in a frame, which may start
        // further work. Waiting and running a frame in turn lets such chains finish.
        for (int i = 0; i < frames; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            app.RunFrames(1);
        }
    }
    // The picker's reply is scripted first, because picking consumes it.
    void PickFromGallery(const std::string& path) {
        app.picker().ScriptPick(path);
        attach().Pick_Galery();
        Settle();
    }
    std::vector<FakeHttp::Request> Uploads() { return app.http().Requests("POST", "/prod/fastdoubt/upload/image"); }
};

// The width decides the size: 1536x1024 becomes 768x512, and the thumbnail 256 by 170.67, rounded
// to 171.
TEST(SelectFileToSend, AGalleryPictureGoesOutAt768WithA256ThumbnailInTheBubblesUuid) {
    AttachWorld w;
    // The one-second delay keeps the upload unfinished, so that the loading state can be observed.
    w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK").After(1));
    const int lists = w.app.http().Count("/prod/fastdoubt/subject");
    w.PickFromGallery(w.Picture(1536, 1024));
    ASSERT_EQ(w.Uploads().size(), 1u);
    const QJsonObject body = Obj(w.Uploads()[0].body);
    EXPECT_EQ(SizeOfBase64(body["imagebase64"].toString().toStdString()), QSize(768, 512));
    EXPECT_EQ(SizeOfBase64(body["thumbbase64"].toString().toStdString()), QSize(256, 171));
    // Golden: keys in order, the bubble's uuid.
    auto bubbles = w.chat().Bubbles();
    // The student's message from the list answer and the new picture.
    ASSERT_EQ(bubbles.size(), 2u);
    Chat_Card_Message* bubble = bubbles.back();
    EXPECT_EQ(bubble->fileType, "image");
    // The address is a single space, not an empty text, until the upload is done.
    EXPECT_EQ(bubble->fileUrl, " ");
    EXPECT_TRUE(bubble->imgLoading_Alpha->activeSelf());
    EXPECT_EQ(bubble->cacheImage.user->Picture().size(), QSize(768, 512));
    // The encoded pictures are taken from the request itself, so this checks the keys, their order
    // and the other values. The sizes were checked above.
    EXPECT_EQ(w.Uploads()[0].body,
              R"({"userid":"u-ricardo","student_subjectid":"Ciências","fastdoubtid":"x","thumbbase64":")" +
                  body["thumbbase64"].toString().toStdString() + R"(","imagebase64":")" +
                  body["imagebase64"].toString().toStdString() + R"(","uuid":")" + bubble->uuid + R"("})");
    EXPECT_EQ(bubble->uuid.size(), 32u);
    EXPECT_FALSE(w.chat().Update_ChatDataAndLists) << "list answers wait for the upload";
    // Moves past the one-second reply, after which list answers are let in again and one list
    // request follows.
    w.app.Advance(1.2);
    w.Settle();
    EXPECT_TRUE(w.chat().Update_ChatDataAndLists);
    ASSERT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), lists + 1) << "the lists are read again";
}

// The same path for a student whose doubt does not exist yet: the id goes out as one space, and
// the subject comes from the doubt being started.
TEST(SelectFileToSend, NoOpenDoubtSendsABlankIdAndTheStudentReadsHerListsAfterwards) {
    ChatWorld w("Student", ListOf({}, {Subject("Matemática", "Available")}));
    w.StartNewDoubt("Matemática");
    w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK"));
    QImage img(300, 200, QImage::Format_RGB888);
    img.fill(Qt::red);
    const std::string path = w.data.path().toStdString() + "/a.png";
    img.save(QString::fromStdString(path));
    const int lists = w.app.http().Count("/prod/fastdoubt/user");
    w.app.picker().ScriptPick(path);
    w.app.Find<Select_FileToSend>(true)->Pick_Galery();
    for (int i = 0; i < 8; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        w.app.RunFrames(1);
    }
    ASSERT_EQ(w.app.http().Count("POST", "/prod/fastdoubt/upload/image"), 1);
    const QJsonObject body = Obj(w.app.http().Last("/prod/fastdoubt/upload/image")->body);
    EXPECT_EQ(body["fastdoubtid"].toString(), " ");
    EXPECT_EQ(body["student_subjectid"].toString(), "Matemática");
    // 768 / 300 is 2.56, and 200 times 2.56 is 512.
    EXPECT_EQ(SizeOfBase64(body["imagebase64"].toString().toStdString()), QSize(768, 512)) << "scaled up to the width";
    // A student's lists come from the user address, not the subject address that the teacher's
    // area reads.
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), lists + 1);
}

// The doubt is fixed at the moment of picking. The bubble counts follow from what is open: x with
// its message and the picture gives 2, y with its own message gives 1, and no chat gives 0.
TEST(SelectFileToSend, APictureGoesToTheDoubtItWasPickedInWhateverIsOpenWhenItIsReady) {
    struct Case {
        const char* name;
        void (*moveOn)(AttachWorld&);
        size_t bubblesInTheOpenChat;
    };
    const Case cases[] = {
        {"stayed", [](AttachWorld&) {}, 2},
        {"opened another card",
         [](AttachWorld& w) { StudentArea::Cards(w.area().Content_Fastdoubts_TeacherAccepted.get())[1]->OpenChat_HistoricFastDoubt(); },
         1},
        {"backed out", [](AttachWorld& w) { w.app.Find<GoBack>(true)->Back_ToScene(); }, 0},
    };
    for (const Case& c : cases) {
        AttachWorld w(2);
        w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK"));
        w.app.picker().ScriptPick(w.Picture(300, 200));
        // No frame runs between the pick and the move, so the chat has changed before the encoded
        // picture is handed over.
        w.attach().Pick_Galery();
        c.moveOn(w);  // while the picture is read and encoded
        w.Settle();
        ASSERT_EQ(w.Uploads().size(), 1u) << c.name;
        EXPECT_EQ(Obj(w.Uploads()[0].body)["fastdoubtid"].toString(), "x") << c.name;
        EXPECT_EQ(w.chat().Bubbles().size(), c.bubblesInTheOpenChat) << c.name;
        const auto bubbles = w.chat().Bubbles();
        const auto pictures = std::count_if(bubbles.begin(), bubbles.end(),
                                            [](Chat_Card_Message* b) { return b->fileType == "image"; });
        EXPECT_EQ(pictures, c.bubblesInTheOpenChat == 2 ? 1 : 0) << c.name << ": its bubble only in its own chat";
    }
}

// Without an id there is nothing to tie the picture to once the chat is left, so it is dropped and
// the student is told.
TEST(SelectFileToSend, APicturePickedBeforeTheDoubtExistedIsDroppedWithANoticeOnceItsChatIsLeft) {
    ChatWorld w("Student", ListOf({}, {Subject("Matemática", "Available")}));
    // Going back needs a page to return to, so one is put in the history before the chat opens.
    w.app.Find<GoBack>(true)->BackToPage.push_back(w.sc().actives_Pages.Page_Doubts_Student_Classes);
    w.StartNewDoubt("Matemática");
    QImage img(300, 200, QImage::Format_RGB888);
    img.fill(Qt::red);
    const std::string path = w.data.path().toStdString() + "/a.png";
    img.save(QString::fromStdString(path));
    w.app.picker().ScriptPick(path);
    w.app.Find<Select_FileToSend>(true)->Pick_Galery();
    w.app.Find<GoBack>(true)->Back_ToScene();
    for (int i = 0; i < 8; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        w.app.RunFrames(1);
    }
    EXPECT_EQ(w.app.http().Count("POST", "/prod/fastdoubt/upload/image"), 0) << "no doubt opened behind her back";
    EXPECT_EQ(w.ToastText(), Select_FileToSend::kPictureDropped);
    // Giving up has to leave list answers admitted, as a finished upload does.
    EXPECT_TRUE(w.chat().Update_ChatDataAndLists);
}

// A 503 is tried again with the identical body, including the uuid, so a retry must not rebuild it
// from the chat's current state.
TEST(SelectFileToSend, RetriesKeepTheirOwnBodyUntilStored) {
    AttachWorld w;
    w.app.http().OnPost("/prod/fastdoubt/upload/image")
        .Reply(FakeHttp::Status(503))
        .Reply(FakeHttp::Status(503))
        .Reply(FakeHttp::Ok("OK"));
    w.PickFromGallery(w.Picture(800, 600));
    // Meanwhile the teacher opened another doubt.
    w.chat().fastdoubtIdResult = "y";
    // Five seconds cover both waits between the three attempts.
    w.app.Advance(5);
    w.Settle();
    const auto uploads = w.Uploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[1].body, uploads[0].body);
    EXPECT_EQ(uploads[2].body, uploads[0].body);
    EXPECT_EQ(Obj(uploads[2].body)["fastdoubtid"].toString(), "x");
    EXPECT_TRUE(w.chat().Update_ChatDataAndLists);
    EXPECT_EQ(w.attach().UploadsRunning(), 0);
}

// Silence is what ends an attempt, not its total length: a reply that takes 120 seconds but keeps
// bytes moving is left to finish, while one without any bytes is sent a second time.
TEST(SelectFileToSend, AnUploadOnAWeakUplinkCompletesAndOnlyASilentOneStartsOver) {
    struct Case {
        const char* name;
        FakeHttp::Answer first;
        size_t uploads;
    };
    const Case cases[] = {
        // Two minutes of a few bytes every few seconds.
        {"trickling", FakeHttp::Ok("OK").After(120).Trickling(4), 1},
        {"silent", FakeHttp::Silent(), 2},
    };
    for (const Case& c : cases) {
        AttachWorld w;
        w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(c.first).Reply(FakeHttp::Ok("OK"));
        w.PickFromGallery(w.Picture(800, 600));
        // Just past the 120 seconds of the slow case, and also enough for the silent one to be
        // given up and repeated.
        w.app.Advance(125);
        w.Settle();
        EXPECT_EQ(w.Uploads().size(), c.uploads) << c.name;
        EXPECT_EQ(w.attach().UploadsRunning(), 0) << c.name;
        EXPECT_TRUE(w.chat().Update_ChatDataAndLists) << c.name;
    }
}

// A 413 is final, unlike the 503 above, since the same body would be refused again. The bubble
// shows the error, and the lists are released as after a success.
TEST(SelectFileToSend, ARefusedUploadStopsWithAnErrorMarkAndTheListsAreReadAgain) {
    AttachWorld w;
    w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Status(413, "imagem grande demais"));
    const int lists = w.app.http().Count("/prod/fastdoubt/subject");
    CapturingLog log;
    w.PickFromGallery(w.Picture(800, 600));
    // Waiting 30 seconds gives a wrongly scheduled retry time to show up in the count.
    w.app.Advance(30);
    w.Settle();
    EXPECT_EQ(w.Uploads().size(), 1u) << "not sent again";
    Chat_Card_Message* bubble = w.chat().Bubbles().back();
    EXPECT_EQ(bubble->mark(), Chat_Card_Message::Mark::Error);
    EXPECT_FALSE(bubble->imgLoading_Alpha->activeSelf());
    EXPECT_TRUE(w.chat().Update_ChatDataAndLists);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), lists + 1);
    // The first 40 characters of the thumbnail are enough to find it if a body were logged.
    EXPECT_FALSE(log.Contains(Obj(w.Uploads()[0].body)["thumbbase64"].toString().left(40).toStdString()))
        << "no Base64 in the log";
}

// Three ways to end up with no picture, each of which must leave the counts from the first upload
// unchanged.
TEST(SelectFileToSend, AnUnreadableFileOrACancelSendsNothing) {
    AttachWorld w;
    w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK"));
    w.PickFromGallery(w.Picture(400, 300));  // a first picture leaves its texts behind
    const size_t bubbles = w.chat().Bubbles().size();
    // The name ends in jpg but the content is plain text, so the decision has to come from
    // decoding the file.
    const std::string junk = w.data.path().toStdString() + "/nota.jpg";
    {
        QFile f(QString::fromStdString(junk));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem");
    }
    w.PickFromGallery(junk);
    w.app.picker().ScriptCancel();
    w.attach().Pick_Galery();
    w.Settle();
    w.app.camera().ScriptCancel();
    w.attach().TakePicture();
    w.Settle();
    // The one upload is the first picture's, sent before the bubbles were counted.
    EXPECT_EQ(w.Uploads().size(), 1u);
    EXPECT_EQ(w.chat().Bubbles().size(), bubbles);
}

// Gallery pictures are scaled to a width, camera pictures to fit a box: the upright 1200x1600
// photo is bound by its height, giving 480x640 at a factor of 0.4 and a 270x360 thumbnail at
// 0.225.
TEST(SelectFileToSend, EncodingLeavesTheMainThreadAndShapesCameraPhotosToFit) {
    AttachWorld w;
    // Encoding takes just a path and a shape and needs no object, which lets it run on a worker
    // thread.
    const auto gallery = Select_FileToSend::EncodeFile(w.Picture(4032, 3024, "big.jpg"), Select_FileToSend::kGallery);
    ASSERT_TRUE(gallery.ok);
    EXPECT_EQ(gallery.picture.size(), QSize(768, 576));
    EXPECT_EQ(SizeOfBase64(gallery.thumbBase64), QSize(256, 192));
    const auto camera = Select_FileToSend::EncodeFile(w.Picture(1200, 1600, "tall.jpg"), Select_FileToSend::kCamera);
    ASSERT_TRUE(camera.ok);
    EXPECT_EQ(camera.picture.size(), QSize(480, 640));
    EXPECT_EQ(SizeOfBase64(camera.thumbBase64), QSize(270, 360));
    // A file that does not exist is reported through the ok flag.
    EXPECT_FALSE(Select_FileToSend::EncodeFile(w.data.path().toStdString() + "/nada.jpg", Select_FileToSend::kGallery).ok);
}

}  // namespace
