/*
 * Checks how a request for a picture or video path gets answered by the desktop camera, by the
 * scripted fakes and by Qt's own file dialog. Each call hands back a request object at once, and
 * the tests watch it go from open to answered or cancelled. The fakes run on Frames, so a scripted
 * answer shows up when a frame is stepped. The Qt picker runs on the real event loop, which has to
 * be pumped before the picker is free again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "support/FakeCamera.h"
#include "support/FakePicker.h"
#include "Frames.h"
#include "platform/qt/DesktopCamera.h"
#include "platform/qt/QtPicker.h"
#include "platform/services/Pictures.h"

namespace {

using ::testing::ElementsAre;

TEST(DesktopCamera, SaysThereIsNoCameraAndEndsEveryCaptureAtOnce) {
    DesktopCamera camera;
    EXPECT_FALSE(camera.Available());
    EXPECT_EQ(camera.CheckPermission(), Permission::Unavailable);
    EXPECT_EQ(PermissionName(camera.CheckPermission()), "Unavailable");
    for (const PathRequestPtr& request : {camera.TakePicture({.maxSize = 512}), camera.RecordVideo({})}) {
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->Done());
        EXPECT_TRUE(request->Cancelled());
        EXPECT_EQ(request->GetPermission(), Permission::Unavailable);
        EXPECT_EQ(request->Error(), "no camera");
        EXPECT_FALSE(camera.Busy());
    }
}

TEST(PathRequest, OnlyTheFirstAnswerCounts) {
    PathRequest request(Permission::Granted);
    EXPECT_FALSE(request.Done());
    EXPECT_FALSE(request.Cancelled());
    request.Finish("/tmp/a.jpg");
    // The second Finish must change nothing: the path stays and "late" never shows up as the
    // error.
    request.Finish(std::nullopt, "late");
    EXPECT_EQ(request.Path(), "/tmp/a.jpg");
    EXPECT_EQ(request.Error(), "");
}

struct FakeCameraTest : ::testing::Test {
    FakeCamera camera;
    // Frames keeps a reference to the camera, so the camera has to be declared first.
    Frames frames{camera};
};

TEST_F(FakeCameraTest, APhotoIsAPictureFileWithinTheMaximumSize) {
    camera.ScriptPhoto({1600, 1200});
    // Half a second is 16 steps of 1/32. The first Run makes 8 and leaves the photo open; the next
    // 8 reach exactly 0.5, with no rounding to spoil the edge.
    camera.answerDelay = 0.5;
    const PathRequestPtr photo = camera.TakePicture({.maxSize = 512});
    EXPECT_TRUE(camera.Busy());
    frames.Run(0.25);
    EXPECT_FALSE(photo->Done());
    frames.Run(0.25);
    ASSERT_TRUE(photo->Done());
    EXPECT_FALSE(camera.Busy());
    ASSERT_TRUE(photo->Path());
    // The longer side is cut to 512 and the other follows: 1200 * 512 / 1600 = 384.
    EXPECT_EQ(pictures::LoadFile(*photo->Path()).size(), QSize(512, 384));
    EXPECT_EQ(pictures::ReadInfo(*photo->Path())->mimeType, "image/jpeg");
}

TEST_F(FakeCameraTest, WaitsForItsScriptAndRefusesASecondCapture) {
    const PathRequestPtr first = camera.RecordVideo({});
    // Refused inside the call because the video is still open, yet it is still recorded in photos,
    // as the count at the end shows.
    const PathRequestPtr second = camera.TakePicture({});
    EXPECT_TRUE(second->Cancelled());
    EXPECT_EQ(second->Error(), "busy");
    frames.Run(1.0);
    EXPECT_FALSE(first->Done());
    // A script may come after the request: the waiting capture takes it on the next frame.
    camera.ScriptVideo("/tmp/gravado.mp4");
    frames.Step();
    EXPECT_EQ(first->Path(), "/tmp/gravado.mp4");
    EXPECT_EQ(camera.videos.size(), 1u);
    EXPECT_EQ(camera.photos.size(), 1u);
}

TEST_F(FakeCameraTest, CancelDenialAndNoCameraGiveNoPath) {
    camera.ScriptCancel();
    const PathRequestPtr cancelled = camera.TakePicture({});
    frames.Step();
    EXPECT_TRUE(cancelled->Cancelled());

    camera.permission = Permission::Denied;
    // A denial needs neither a script nor a frame; the request comes back already cancelled.
    const PathRequestPtr denied = camera.TakePicture({});
    EXPECT_TRUE(denied->Cancelled());
    EXPECT_EQ(denied->GetPermission(), Permission::Denied);

    camera.available = false;
    EXPECT_EQ(camera.RecordVideo({})->GetPermission(), Permission::Unavailable);
    EXPECT_TRUE(camera.files.empty());
}

TEST(FakeGalleryPicker, AnswersOnAFrameInTheOrderScripted) {
    FakeGalleryPicker picker;
    Frames frames(picker);
    picker.ScriptPick("/fotos/a.jpg");
    picker.ScriptCancel();

    const PathRequestPtr first = picker.PickImage("Selecione uma imagem");
    EXPECT_EQ(first->GetPermission(), Permission::Granted);
    EXPECT_FALSE(first->Done()) << "the answer comes on a frame, not inside the call";
    frames.Step();
    EXPECT_EQ(first->Path(), "/fotos/a.jpg");

    const PathRequestPtr second = picker.PickImage("Outra");
    frames.Step();
    EXPECT_TRUE(second->Cancelled());

    // Both scripted answers are used up, so this request stays open through 64 frames until Answer
    // ends it directly, without a frame.
    const PathRequestPtr third = picker.PickImage("Sem resposta");
    frames.Run(2.0);
    EXPECT_FALSE(third->Done());
    picker.Answer("/fotos/b.png");
    EXPECT_EQ(third->Path(), "/fotos/b.png");

    picker.permission = Permission::Denied;
    EXPECT_TRUE(picker.PickImage("Negado")->Cancelled());
    // A title is recorded even when permission is denied.
    EXPECT_THAT(picker.titles, ElementsAre("Selecione uma imagem", "Outra", "Sem resposta", "Negado"));
}

// The real picker: Qt's own dialog, opened without blocking and answered as a user would.
struct QtPicker : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath("foto.png");
        // A failed load gives a null image, whose save returns false, so this one check covers
        // both steps.
        ASSERT_TRUE(pictures::LoadFile(ESCOLA_SOURCE_DIR "/tests/data/picture.png").save(picture));
    }
    // Runs the event loop in 5 ms slices for up to 10 seconds. The last check counts a condition
    // that came true during the final wait.
    static bool PumpUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired()) QTest::qWait(5);
        return condition();
    }
    QTemporaryDir dir;
    QString picture;
    // Built from dir, so it must stay declared after it.
    QtGalleryPicker picker{dir.path()};
};

TEST_F(QtPicker, APickedFileArrivesInTheRequest) {
    const PathRequestPtr request = picker.PickImage("Selecione uma imagem");
    ASSERT_TRUE(picker.Busy());
    QFileDialog* dialog = picker.Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Selecione uma imagem");
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_FALSE(request->Done());
    EXPECT_TRUE(picker.PickImage("De novo")->Cancelled()) << "one dialog at a time";

    dialog->selectFile(picture);
    static_cast<QDialog*>(dialog)->accept();   // QFileDialog hides it; the override still runs
    ASSERT_TRUE(request->Done());
    EXPECT_EQ(request->Path(), picture.toStdString());
    // The request is answered inside accept, but the picker may stay busy until the event loop has
    // run.
    ASSERT_TRUE(PumpUntil([&] { return !picker.Busy(); }));
}

TEST_F(QtPicker, ClosingTheDialogCancels) {
    const PathRequestPtr request = picker.PickImage("Selecione uma imagem");
    ASSERT_TRUE(picker.Dialog());
    picker.Dialog()->reject();
    EXPECT_TRUE(request->Cancelled());
    ASSERT_TRUE(PumpUntil([&] { return !picker.Busy(); }));
}

}  // namespace
