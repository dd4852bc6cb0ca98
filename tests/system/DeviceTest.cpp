/*
 * Checks the desktop device, clipboard and push client, and the fakes for the device and push
 * services. The desktop device is tried alone, where it reports phone-like defaults, and attached
 * to a widget that it resizes. The fakes must keep order: settings as lines of text, push events
 * as a queue that Drain empties. The widget and the clipboard need a Qt application object, which
 * these tests expect to exist already.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/DesktopDevice.h"
#include "platform/qt/DesktopSystem.h"
#include "support/CapturingLog.h"
#include "support/FakeDevice.h"
#include "support/FakePush.h"

namespace {
TEST(DesktopDeviceTest, ReportsThePhoneDefaults) {
    // Without a window, the size comes from the device's own default.
    DesktopDevice device;
    EXPECT_EQ(device.PlatformName(), "PC");
    EXPECT_EQ(device.ScreenSize(), QSize(390, 844));
    EXPECT_EQ(device.Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(device.TargetFrameRate(), 60);
    EXPECT_TRUE(device.StatusBarShown());
    EXPECT_FALSE(device.FullScreen());
    EXPECT_FALSE(device.NeverSleep());
    EXPECT_FALSE(device.DataPath().empty());

    // The version is global to the process, so it is saved and put back. The device reads it at
    // each call: an empty one gives "1.0.0", and a later change shows up in the same object.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("");
    EXPECT_EQ(device.AppVersion(), "1.0.0");
    QCoreApplication::setApplicationVersion("2.7.1");
    EXPECT_EQ(device.AppVersion(), "2.7.1");
    QCoreApplication::setApplicationVersion(saved);
}

TEST(DesktopDeviceTest, LandscapeSwapsTheWindowAndPortraitSwapsItBack) {
    QWidget window;
    window.resize(390, 844);
    DesktopDevice device(&window);
    struct Step {
        ScreenOrientation set;
        QSize expected;
    };
    // The order matters. Going from one landscape to the other must not swap the sides a second
    // time, and AutoRotation keeps the shape the window already has.
    const Step steps[] = {
        {ScreenOrientation::LandscapeLeft, {844, 390}},  {ScreenOrientation::LandscapeRight, {844, 390}},
        {ScreenOrientation::AutoRotation, {844, 390}},   {ScreenOrientation::Portrait, {390, 844}},
        {ScreenOrientation::PortraitUpsideDown, {390, 844}}, {ScreenOrientation::LandscapeRight, {844, 390}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(ScreenOrientationName(s.set));
        device.SetOrientation(s.set);
        EXPECT_EQ(device.Orientation(), s.set);
        EXPECT_EQ(window.size(), s.expected);
        EXPECT_EQ(device.ScreenSize(), s.expected);
    }
}

TEST(DesktopDeviceTest, TargetFrameRateIsPassedOn) {
    DesktopDevice device;
    std::vector<int> told;
    device.onTargetFrameRate = [&](int fps) { told.push_back(fps); };
    device.SetTargetFrameRate(30);
    // The default is resolved before the listener is called, so it hears 60 and not -1, and the
    // getter also returns 60.
    device.SetTargetFrameRate(-1);  // "platform default"
    EXPECT_EQ(told, (std::vector<int>{30, 60}));
    EXPECT_EQ(device.TargetFrameRate(), 60);
}

TEST(FakeDeviceTest, RecordsEverySettingInOrder) {
    FakeDevice device;
    device.platformName = "Android";
    EXPECT_TRUE(device.IsAndroid());
    device.SetFullScreen(true);
    device.SetStatusBarShown(false);
    device.SetOrientation(ScreenOrientation::LandscapeLeft);
    // The allowed directions go into one entry, joined by commas; portrait is off and therefore
    // absent.
    device.SetAutoRotation({.portrait = false, .landscapeLeft = true, .landscapeRight = true});
    device.SetNeverSleep(true);
    device.SetTargetFrameRate(30);
    device.SetFullScreen(false);
    // Setting something again adds an entry instead of replacing the earlier one, so FullScreen
    // appears twice, at its own places in the sequence.
    EXPECT_EQ(device.settings(),
              (std::vector<std::string>{"FullScreen=true", "StatusBarShown=false", "Orientation=LandscapeLeft",
                                        "AutoRotation=landscapeLeft,landscapeRight", "NeverSleep=true",
                                        "TargetFrameRate=30", "FullScreen=false"}));
    EXPECT_EQ(device.SettingsOf("FullScreen"), (std::vector<std::string>{"FullScreen=true", "FullScreen=false"}));
    // The fake turns its size with the orientation as well; LandscapeLeft was the last one set.
    EXPECT_EQ(device.ScreenSize(), QSize(844, 390));
    EXPECT_FALSE(device.FullScreen());
}

TEST(DesktopSystemTest, ClipboardReceivesUtf8Text) {
    QtClipboard clipboard;
    clipboard.SetText("Dúvida: ação nº 3");
    // The accents show that the bytes are decoded as UTF-8. Read as Latin-1, "ú" would arrive as
    // two characters.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Dúvida: ação nº 3"));
}

TEST(DesktopSystemTest, DesktopPushNeverDeliversAToken) {
    DesktopPush push;
    // Has to exist before the first request, or the line would go to another sink.
    CapturingLog log;
    push.RequestToken();
    push.RequestToken();
    EXPECT_FALSE(push.HasEvents());
    // Two requests give one line: the second is silent, so repeated requests do not fill the log.
    EXPECT_EQ(log.lines().size(), 1u) << log.Joined();
}

TEST(FakePushTest, EmitsTokensAndMessagesInOrder) {
    FakePushClient push;
    // With this set, RequestToken queues a token event at once, behind the message emitted before
    // it.
    push.tokenOnRequest = "fake-token-0001";
    push.EmitMessage("Chamada", "Aula ao vivo começou", {{"type", "rollcall"}, {"id", "7"}});
    push.RequestToken();
    EXPECT_EQ(push.requestCount(), 1);
    const auto events = push.Drain();
    // Guards the indexing below, which would be out of range on a shorter list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PushEvent::Kind::Message);
    EXPECT_EQ(events[0].body, "Aula ao vivo começou");
    EXPECT_EQ(events[0].data[0], (std::pair<std::string, std::string>{"type", "rollcall"}));
    EXPECT_EQ(events[1].kind, PushEvent::Kind::Token);
    EXPECT_EQ(events[1].token, "fake-token-0001");
    EXPECT_FALSE(push.HasEvents());
    // The test does not register the token itself; passing through the push client is what makes
    // the log mask it.
    EXPECT_EQ(MaskLogSecrets("deviceid=fake-token-0001"), "deviceid=***");
}
}  // namespace
