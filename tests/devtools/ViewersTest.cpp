/*
 * Checks the media viewers: a video with fading controls, a camera turned by finger, mouse or
 * gyroscope, a three-button camera mover and a panorama picture. The tests feed touches, mouse
 * moves or clicks into the world, advance time and read back angles, positions or widget state.
 * The screen is 390 by 844, and the distances and rates used here are chosen so that the expected
 * angles can be worked out by hand. Camera angles are reported from 0 to 360, so a turn to the
 * left or a look upwards reads as a value just below 360.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DevWorld.h"
#include "content/MoveCamera_360.h"
#include "content/PanoramaView.h"
#include "content/PlayerInput.h"
#include "content/PlayerView.h"
#include "content/Video.h"
#include "platform/runtime/Transform3D.h"
#include "platform/ui/Panel.h"

namespace {

using Phase = Input::Touch::Phase;

// ---------------------------------------------------------------------------------------------
// Video

struct VideoView : ::testing::Test {
    DevWorld w;
    Video* video = nullptr;
    Object* overlay = nullptr;
    ui::Slider* slider = nullptr;
    ui::Button* button = nullptr;

    void SetUp() override {
        // Set before the scene is built, because the player made there takes its length from these
        // defaults.
        w.app.video().Defaults().durationMs = 60000;   // 1800 frames at the nominal 30 per second
        w.Scene([this](Engine& e) {
            Object* root = e.CreateObject("Video");
            root->SetWidget(new ui::Panel);
            overlay = root->CreateChild("Overlay");
            overlay->SetWidget(new ui::Panel);
            button = overlay->CreateChild("PlayPause")->SetWidget(new ui::Button("Play"));
            slider = overlay->CreateChild("Frames")->SetWidget(new ui::Slider);
            video = root->AddComponent<Video>();
            video->bntPlayPause = button;
            video->frameViwer = slider;
            video->UI_Viwer = overlay;
            // The video's picture is placed inside this widget, which the play test checks through
            // the parent.
            video->renderTexture = root->widget();
            video->imgPlay = QImage(8, 8, QImage::Format_RGB32);
            video->imgPause = QImage(4, 4, QImage::Format_RGB32);
        });
    }
    FakeStreamingPlayer* Player() { return w.app.video().LastPlayer(); }
};

TEST_F(VideoView, LoopsTheClipAndThePlayButtonTogglesTheOverlay) {
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->Link(), "https://escola.test/media/clip.mp4") << "the back end's clip by default";
    EXPECT_TRUE(Player()->Looping());
    EXPECT_EQ(video->timeVideo, 0.0f) << "no fraction before the length is known";
    // Guards against 0 / 0: until the length is known, frame and frame count give no fraction.
    EXPECT_FALSE(std::isnan(slider->Value()));

    button->Click();
    // The overlay is checked at 1.0 s and at 2.1 s, on either side of the 2 s delay.
    w.Advance(1.0);
    EXPECT_TRUE(Player()->IsPlaying());
    EXPECT_EQ(video->videoPlayer->View()->parentWidget(), video->renderTexture.data());
    EXPECT_TRUE(overlay->activeSelf());
    w.Advance(1.1);
    EXPECT_FALSE(overlay->activeSelf()) << "hidden 2 s after play";
    EXPECT_GT(video->timeVideo, 0.0f);
    EXPECT_NEAR(slider->Value(), video->timeVideo, 1e-6) << "the slider follows the video";

    // The same button now pauses and brings the overlay back without waiting for a frame.
    button->Click();
    EXPECT_FALSE(Player()->IsPlaying());
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(button->HasPicture(), true);
}

TEST_F(VideoView, PauseCancelsTheHidePendingFromPlay) {
    video->Play();
    w.Advance(1.0);
    video->Pause();
    // Three seconds after play, the hide would have come at 2 s if the pause had not cancelled it.
    w.Advance(2.0);
    EXPECT_TRUE(overlay->activeSelf()) << "a paused video keeps its controls";
    video->PreviewUI_Viwer();
    EXPECT_TRUE(overlay->activeSelf());
    w.Advance(2.1);
    EXPECT_FALSE(overlay->activeSelf()) << "a tap on a shown overlay hides it 2 s later";
    video->PreviewUI_Viwer();
    EXPECT_TRUE(overlay->activeSelf()) << "and shows a hidden one at once";
}

TEST_F(VideoView, DraggingTheSliderJumpsAndHoldsItUntilReleased) {
    video->Play();
    w.Advance(0.5);
    // Moves the handle as a user would but without the change signal, so only the explicit call
    // below causes the jump.
    slider->SetValueWithoutNotify(0.5f);
    video->changeSliderValue(true);
    // Half of 1800 frames is 900, and at 30 frames per second that is 30 s, or 30000 ms.
    EXPECT_EQ(video->videoPlayer->Frame(), 900);
    EXPECT_EQ(Player()->seeks.back(), 30000);
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "kept where the user put it";
    // Ends the hold. The clip has gone on for about half a second since the jump, so the slider
    // resumes near 0.508, not at 0.5.
    video->ApplyTimeAvanced();
    w.Frames(1);
    EXPECT_NEAR(slider->Value(), video->timeVideo, 1e-6);
    EXPECT_GT(slider->Value(), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// PlayerView: a finger drag works like a joystick.

struct LookAround : ::testing::Test {
    DevWorld w;
    Transform3D* camera = nullptr;
    PlayerView* view = nullptr;

    void SetUp() override {
        w.Scene([this](Engine& e) {
            Object* o = e.CreateObject("Camera");
            camera = o->AddComponent<Transform3D>();
            view = o->AddComponent<PlayerView>();
        });
    }
    // A finger that goes down at `from` and is held at `to` for `seconds`.
    void Drag(QPointF from, QPointF to, double seconds, int finger = 0) {
        w.Touch(finger, from, Phase::Began);
        w.Frames(1);
        w.Touch(finger, to, Phase::Moved);
        w.Advance(seconds);
    }
    // Maps the angle to -180 to 180, so a left turn reads as negative: 345 becomes -15.
    float Yaw() const {
        const float y = camera->eulerAngles().y();
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(LookAround, LookRectCoversTheScreen) {
    EXPECT_EQ(view->lookRect, QRectF(0, 0, 390, 844));
}

struct SpeedCase {
    const char* name;
    double pixels;
    float degreesPerSecond;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class DragSpeed : public LookAround, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DragSpeed, TurnsWithTheDistanceUpToTheLimit) {
    const SpeedCase& c = GetParam();
    // One second of holding makes the angle equal to the speed. 50 pixels give 50 degrees per
    // second, while 100 pixels stop at the limit of 75.
    Drag({200, 400}, {200 + c.pixels, 400}, 1.0);
    EXPECT_NEAR(Yaw(), c.degreesPerSecond, 0.5f);
    EXPECT_NEAR(camera->eulerAngles().x(), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Distances, DragSpeed,
                         ::testing::Values(SpeedCase{"Still", 0, 0}, SpeedCase{"Fifty", 50, 50},
                                           SpeedCase{"Hundred", 100, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookAround, AFingerOutsideTheLookRectOrASecondFingerIsNotFollowed) {
    view->lookRect = QRectF(0, 0, 100, 100);   // y upwards: the lower-left corner
    Drag({200, 400}, {300, 400}, 0.5);
    // -1 means that no finger is followed.
    EXPECT_EQ(view->lookTouchID, -1);
    EXPECT_NEAR(Yaw(), 0, 0.01f);

    view->lookRect = QRectF(0, 0, 390, 844);
    w.Touch(0, {200, 400}, Phase::Began);
    w.Frames(1);
    w.Touches({{.fingerId = 0, .position = {200, 400}, .phase = Phase::Stationary},
               {.fingerId = 1, .position = {100, 100}, .phase = Phase::Began}});
    w.Frames(1);
    // The second finger moves 280 pixels to the right while the first rests, so a turn could only
    // come from the wrong finger.
    w.Touches({{.fingerId = 0, .position = {200, 400}, .phase = Phase::Stationary},
               {.fingerId = 1, .position = {380, 100}, .phase = Phase::Moved}});
    w.Advance(0.5);
    EXPECT_EQ(view->lookTouchID, 0);
    EXPECT_NEAR(Yaw(), 0, 0.01f) << "the second finger turns nothing";

    w.Touch(0, {200, 400}, Phase::Ended);
    w.Frames(1);
    EXPECT_EQ(view->lookTouchID, -1);
}

TEST_F(LookAround, PitchStaysBetweenFortyFiveUpAndFiveDown) {
    // Two seconds are enough to run into the upper limit of -45, which reads as 315.
    Drag({200, 400}, {200, 300}, 2.0);   // finger up: look up
    EXPECT_NEAR(camera->eulerAngles().x(), 315, 0.05f);
    // Lifts the finger for one frame, so the next drag starts from its own centre.
    w.NoTouches();
    w.Frames(1);
    // From -45 the pitch climbs 50 degrees through 0 and stops at 5; roll has to stay 0
    // throughout.
    Drag({200, 400}, {200, 500}, 3.0);   // finger down: look down
    EXPECT_NEAR(camera->eulerAngles().x(), 5, 0.05f);
    EXPECT_NEAR(camera->eulerAngles().z(), 0, 0.01f);
}

TEST_F(LookAround, TheGyroscopeTurnsOnlyWhereThereIsOne) {
    w.input().SetGyroRotationRate({0, 0.2, 0});
    w.Advance(1.0);
    EXPECT_FALSE(w.input().GyroEnabled()) << "a desktop has no gyroscope";
    EXPECT_NEAR(Yaw(), 0, 0.01f);

    // The component notices a gyroscope that turns up later, since nothing is built anew between
    // the two halves.
    w.input().SetGyroAvailable(true);
    w.Advance(1.0);
    EXPECT_TRUE(w.input().GyroEnabled());
    EXPECT_NEAR(Yaw(), -15, 0.5f) << "0.2 x 75 degrees per second, against the rate";
}

TEST_F(LookAround, TheMouseIsFingerZero) {
    w.input().PressMouse(0, {200, 400});
    w.Frames(1);
    // 50 pixels to the right for one second, the same drag and result as the "Fifty" touch case.
    w.input().MoveMouse({250, 400});
    w.Advance(1.0);
    EXPECT_NEAR(Yaw(), 50, 0.5f);
    w.input().ReleaseMouse(0, {250, 400});
    w.Frames(2);
    EXPECT_EQ(view->lookTouchID, -1);
}

// ---------------------------------------------------------------------------------------------
// MoveCamera_360 and PlayerInput

TEST(MoveCamera360, LeftTurnsRightPansMiddleZooms) {
    DevWorld w;
    Transform3D* t = nullptr;
    MoveCamera_360* mover = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Camera");
        t = o->AddComponent<Transform3D>();
        mover = o->AddComponent<MoveCamera_360>();
    });
    w.input().PressMouse(0, {195, 422});
    w.Frames(1);
    EXPECT_TRUE(mover->isRotating);
    w.input().MoveMouse({195 + 39, 422});   // a tenth of the view to the right
    w.Frames(10);
    // 39 of 390 pixels is 0.1 of the width; times 4 that is 0.4 degrees a frame, or 4 degrees in
    // 10 frames. The offset counts from where the button went down, so a resting mouse keeps
    // turning the camera.
    EXPECT_NEAR(t->eulerAngles().y(), 10 * 0.1f * 4, 0.05f) << "every frame while held";
    EXPECT_EQ(t->position, QVector3D());
    w.input().ReleaseMouse(0, {234, 422});
    w.Frames(1);
    EXPECT_FALSE(mover->isRotating);

    // Clears the turn from the first part, so that panning and zooming run along the plain y and z
    // axes.
    t->SetEulerAngles({});
    w.input().PressMouse(1, {195, 422});
    w.Frames(1);
    w.input().MoveMouse({195, 422 - 84.4});   // a tenth of the view up
    w.Frames(5);
    EXPECT_TRUE(mover->isPanning);
    // Mouse y grows downwards, so 84.4 of 844 less means a tenth up: 0.4 units a frame, 2 units
    // after five.
    EXPECT_NEAR(t->position.y(), 5 * 0.1f * 4, 1e-3);
    w.input().ReleaseMouse(1, {195, 337.6});
    w.Frames(1);
    EXPECT_FALSE(mover->isPanning);

    // Panning has already moved the camera, so zooming is measured as a difference from here.
    const QVector3D before = t->position;
    w.input().PressMouse(2, {195, 422});
    w.Frames(1);
    w.input().MoveMouse({195, 422 - 84.4});
    w.Frames(5);
    EXPECT_NEAR((t->position - before).z(), 5 * 0.1f * 4, 1e-3) << "along the forward direction";
}

TEST(PlayerInputTest, KeepsTheScreenAndTheCameraAmongItsChildren) {
    DevWorld w;
    PlayerInput* input = nullptr;
    CameraMarker* cam = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Player");
        input = o->AddComponent<PlayerInput>();
        // The camera sits two levels down, so looking only at direct children would not find it.
        Object* rig = o->CreateChild("Rig");
        cam = rig->CreateChild("Eye")->AddComponent<CameraMarker>();
    });
    EXPECT_EQ(input->inputRect, QRectF(0, 0, 390, 844));
    EXPECT_EQ(input->cam.get(), cam);
}

TEST(Panorama, ShowsTheViewShiftedByYawAndPitch) {
    PanoramaView view;
    view.resize(390, 300);
    // The offset at angles 0, 0 is the reference; the checks compare directions, not pixel
    // amounts.
    const QPointF level = view.PictureOffset();
    view.SetAngles(90, 0);
    EXPECT_LT(view.PictureOffset().x(), level.x()) << "turning right moves the picture left";
    view.SetAngles(0, 5);
    EXPECT_LT(view.PictureOffset().y(), level.y()) << "looking down moves the picture up";
    // 315 stands for 45 degrees up. Taken as a plain number it would count as looking far down and
    // move the picture the wrong way.
    view.SetAngles(0, 315);
    EXPECT_GT(view.PictureOffset().y(), level.y());
}

}  // namespace
