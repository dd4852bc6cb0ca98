/*
 * Loads the developer scene in the app harness, works its controls by name and checks the effect
 * on the device, the list and the chat. The steps build on each other in one run, so the list that
 * starts with 12 items has 13 after one AddEnd. At the end it takes a picture of each section and
 * leaves for the login scene.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>

#include "devtools/ListExperiments.h"
#include "devtools/MyVertical.h"
#include "devtools/OldSwitchers.h"
#include "doubts/Chat_ProfessorArea.h"
#include "content/Video.h"
#include "platform/ui/ScrollView.h"
#include "support/AppHarness.h"
#include "ui/StatusBar_Custom.h"

TEST(DeveloperScene, HostsTheComponentsAndTheirControlsWork) {
    AppHarness app;
    // Scripted before the scene loads. An empty list is still a valid answer, so the tool does not
    // ask again and the count below stays at 1.
    app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]"));
    app.LoadScene("Developer");
    app.Advance(1.5);
    EXPECT_EQ(app.engine().activeSceneName(), "Developer");
    for (bool present : {app.Find<MyVertical>() != nullptr, app.Find<Chat_ProfessorArea>() != nullptr,
                         app.Find<Video>() != nullptr, app.Find<PARALEL_FOR>() != nullptr,
                         app.Find<OLD_Screen_Page>() != nullptr})
        EXPECT_TRUE(present);
    EXPECT_EQ(app.http().Count("/prod/course"), 1) << "the home-rows tool asked once";
    EXPECT_EQ(app.Find<MyVertical>()->GetItemsCount(), 12);
    EXPECT_EQ(app.Find<Lista_NovaLib>()->gameObject()->childCount(), 5u);

    ASSERT_TRUE(app.Click("HideStatusBar"));
    EXPECT_FALSE(app.device().StatusBarShown());
    ASSERT_TRUE(app.Click("ShowStatusBar"));
    EXPECT_TRUE(app.device().StatusBarShown());
    ASSERT_TRUE(app.Click("AddEnd"));
    app.RunFrames(1);
    EXPECT_EQ(app.Find<MyVertical>()->GetItemsCount(), 13);
    ASSERT_TRUE(app.Click("Paralell"));
    ASSERT_TRUE(app.Type("Message", "Olá, professor"));
    ASSERT_TRUE(app.Click("Send"));
    app.RunFrames(1);
    // Stops the test here if no connection was opened, since the next line dereferences it.
    ASSERT_NE(app.webSockets().Latest(), nullptr);
    EXPECT_NE(app.webSockets().Latest()->Sent().back().find("\"message\":\"Olá, professor\""), std::string::npos);
    EXPECT_EQ(app.Find<Chat_ProfessorArea>()->Content_Chat->childCount(), 1u);

    const QImage shot(app.Screenshot("developer-scene"));
    EXPECT_EQ(shot.size(), QSize(390, 844));
    // One picture per section, each scrolled to the top of the window, for a person to look at.
    auto* page = app.WidgetAs<ui::ScrollView>("DeveloperPage");
    ASSERT_NE(page, nullptr);
    for (const char* section : {"Viewers", "SimpleChat", "TestList", "Tools", "Pictures", "ListExperiments",
                                "OldSwitchers"}) {
        QWidget* w = app.Widget(section);
        ASSERT_NE(w, nullptr) << section;
        // The y of a widget is relative to its parent, which makes it the scroll offset for a
        // section lying directly in the scrolled content. The scroll bar limits the value to its
        // range, so a section near the end may stay below the top.
        page->verticalScrollBar()->setValue(w->y());
        app.RunFrames(2);
        EXPECT_FALSE(QImage(app.Screenshot(QString("developer-%1").arg(section))).isNull());
    }

    // Leaving the scene stops the worker and closes the chat's own connection.
    app.LoadScene("Login");
    // Runs frames so that the old scene's objects are gone before the search.
    app.RunFrames(2);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    EXPECT_EQ(app.Find<PARALEL_FOR>(true), nullptr);
}
