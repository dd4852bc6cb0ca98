/*
 * Drives the app through the test harness: one test loads scenes and checks their name and a
 * painted screenshot, the other steps frames to see how long a pressed back key reads as down.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "support/AppHarness.h"

TEST(AppScenes, TheLoginSceneComesFirstAndEveryScenePaintsTheWindow) {
    AppHarness app;
    app.engine().LoadScene(0);
    app.RunFrames(2);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    // Login stands last so that it is also loaded on the way back from another scene.
    for (const char* scene : {"Main", "Booking", "Login"}) {
        app.LoadScene(scene);
        app.RunFrames(1);
        EXPECT_EQ(app.engine().activeSceneName(), scene);
        const QString shot = app.Screenshot(QStringLiteral("scene-%1").arg(scene));
        const QImage img(shot);
        // An unreadable screenshot ends the test here, since the size and pixel checks need a
        // picture.
        ASSERT_FALSE(img.isNull()) << shot.toStdString();
        EXPECT_EQ(img.size(), QSize(390, 844));
        // The page covers the whole window with its dark colour.
        EXPECT_EQ(img.pixelColor(5, 5), QColor(24, 26, 38));
    }
}

TEST(AppHarnessBack, ThePressedBackKeyIsDownForOneFrame) {
    AppHarness app;
    app.LoadScene("Login");
    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(app.input().BackKeyDown());
    app.RunFrames(1);
    EXPECT_FALSE(app.input().BackKeyDown());
}
