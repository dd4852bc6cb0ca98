/*
 * Pins down how a button calls its listeners: in order, after replacement or removal, while
 * disabled, and when a listener changes the list or deletes the button. Listeners append names to
 * a shared list that the tests compare. Taps arrive as Qt mouse events and Click comes from code,
 * and both follow the same rules.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/Button.h"

namespace {

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // The fixed size makes the point (100, 24) in Tap the exact middle of the button.
        button.resize(200, 48);
        button.show();
    }
    void Tap() { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 24)); }
    ui::Button button{"Entrar"};
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ListenersRunInOrderOnATap) {
    button.AddListener([&] { calls.push_back("a"); });
    button.AddListener([&] { calls.push_back("b"); });
    button.AddListener([&] { calls.push_back("c"); });
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ButtonTest, SetListenerReplacesAndRemoveAllClears) {
    button.AddListener([&] { calls.push_back("old1"); });
    button.AddListener([&] { calls.push_back("old2"); });
    button.SetListener([&] { calls.push_back("new"); });
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
    button.RemoveAllListeners();
    Tap();
    // The one entry is "new" from the first tap; the second tap added nothing.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, RemoveListenerById) {
    const auto first = button.AddListener([&] { calls.push_back("a"); });
    button.AddListener([&] { calls.push_back("b"); });
    button.RemoveListener(first);
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(ButtonTest, NotInteractableSwallowsTapsAndClicks) {
    button.AddListener([&] { calls.push_back("a"); });
    button.SetInteractable(false);
    // Mouse, code and keyboard are tried in turn, since each could reach the listeners by its own
    // way.
    Tap();
    button.Click();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(calls.empty());
    button.SetInteractable(true);
    Tap();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, NotInteractableIsDrawnFaded) {
    button.SetColor(ui::Color32(255, 211, 92));
    const QColor live = button.grab().toImage().pixelColor(5, 24);
    button.SetInteractable(false);
    const QColor faded = button.grab().toImage().pixelColor(5, 24);
    EXPECT_NE(live, faded);
}

TEST_F(ButtonTest, AListenerMayChangeTheListenersWhileTheyRun) {
    button.AddListener([&] {
        calls.push_back("a");
        // This removes the listener that is running, and "b" before its turn, yet both must
        // finish.
        button.RemoveAllListeners();
        button.AddListener([&] { calls.push_back("late"); });
    });
    button.AddListener([&] { calls.push_back("b"); });
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // this tap ran the list it started with
    // The first click left "late" as the only listener, so this one adds a single entry.
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(ButtonTest, AListenerMayDeleteTheButton) {
    auto* doomed = new ui::Button("x");
    doomed->resize(100, 40);
    doomed->show();
    bool ran = false;
    // A QPointer turns null when its widget is destroyed, so the checks can ask about the button
    // without touching freed memory.
    QPointer<ui::Button> watch(doomed);
    doomed->AddListener([&] {
        ran = true;
        delete doomed;  // the runtime destroys objects at once
    });
    // By the time this could run the button is gone, so the list being run must not live inside
    // it.
    doomed->AddListener([&] { EXPECT_TRUE(watch.isNull()); });
    QTest::mouseClick(doomed, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
