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

// A phone may kill the app once it is in the background: what a page wrote must be on disk by then.
TEST(AppScenes, EverySceneSavesThePreferencesWhenTheAppIsPausedOrQuits) {
    for (const char* scene : {"Login", "Main", "Booking"}) {
        SCOPED_TRACE(scene);
        AppHarness app;
        app.LoadScene(scene);
        app.RunFrames(1);
        app.prefs().SetString("Escolha", "pausa");
        app.engine().SetPaused(true);
        EXPECT_TRUE(app.prefs().SavedHas("Escolha"));
        app.engine().SetPaused(false);
        app.prefs().SetString("Escolha", "saída");
        app.engine().Quit();
        app.prefs().Restart();   // killed: only what was saved comes back
        EXPECT_EQ(app.prefs().GetString("Escolha"), "saída");
    }
}
