/*
 * Checks the text field's events, their order and the text they carry, along with masking, the
 * length limit and the disabled state. The fixture records the field's five events as "name:text"
 * strings in one list, so a test can compare a whole sequence at once. Keys and focus changes go
 * through Qt's own event handling.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/TextInput.h"

namespace {

// A window with the field and a second focusable widget, so focus can really move.
class TextInputTest : public ::testing::Test {
protected:
    TextInputTest() {
        window.resize(390, 200);
        input = new ui::TextInput(&window);
        input->setGeometry(10, 10, 300, 44);
        other = new ui::TextInput(&window);
        other->setGeometry(10, 80, 300, 44);
        window.show();
        window.activateWindow();
        // Focus events reach a field only in the active window, so the setup waits for that.
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other field and before recording begins, so a later
        // input->setFocus() is a real change and the list starts empty.
        other->setFocus();
        Record(input->onValueChanged, "changed");
        Record(input->onSubmit, "submit");
        Record(input->onEndEdit, "end");
        Record(input->onSelect, "select");
        Record(input->onDeselect, "deselect");
    }
    void Record(ui::Event<const std::string&>& event, std::string name) {
        event.AddListener([this, name](const std::string& text) { events.push_back(name + ":" + text); });
    }
    // Declared before the window, so it is destroyed after it: a listener that runs while the
    // fields are torn down still has a live list to write to.
    std::vector<std::string> events;
    QWidget window;
    ui::TextInput* input = nullptr;
    ui::TextInput* other = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(TextInputTest, TypingThenDoneSelectsChangesSubmitsAndEnds) {
    input->setFocus();
    QTest::keyClicks(input, "ab");
    QTest::keyClick(input, Qt::Key_Return);
    // Return submits and ends the edit but leaves the focus where it is, which is why deselect
    // comes later and without a second end.
    EXPECT_EQ(events, (Events{"select:", "changed:a", "changed:ab", "submit:ab", "end:ab"}));
    events.clear();
    other->setFocus();  // already ended: leaving only deselects
    EXPECT_EQ(events, (Events{"deselect:ab"}));
}

TEST_F(TextInputTest, LeavingWhileEditingEndsTheEdit) {
    input->setFocus();
    QTest::keyClicks(input, "x");
    other->setFocus();
    EXPECT_EQ(events, (Events{"select:", "changed:x", "end:x", "deselect:x"}));
}

TEST_F(TextInputTest, AnotherWindowTakingOverKeepsTheFieldSelected) {
    input->setFocus();
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Losing focus to another window counts neither as ending the edit nor as leaving the field,
    // and coming back does not select it again.
    EXPECT_EQ(events, (Events{"select:"}));
    EXPECT_TRUE(input->IsFocused());
}

TEST_F(TextInputTest, AccentedTextArrivesWhole) {
    input->setFocus();
    // The letters are sent as text with an unknown key code, since accented ones have no plain key
    // in QTest; each is a single UTF-16 unit here.
    for (QChar ch : QString::fromUtf8("ação"))
        QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(input->Text(), "ação");
}

TEST_F(TextInputTest, SetTextNotifiesAndWithoutNotifyDoesNot) {
    input->SetTextWithoutNotify("silencioso");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(input->Text(), "silencioso");
    input->SetText("Você");
    EXPECT_EQ(events, (Events{"changed:Você"}));
}

TEST_F(TextInputTest, PasswordMasksTheTextUntilShown) {
    input->SetText("segredo");
    input->SetContentType(ui::TextInput::ContentType::Password);
    EXPECT_FALSE(input->displayText().contains("segredo"));
    // One mask character per letter: the length still shows, the text does not.
    EXPECT_EQ(input->displayText().size(), 7);
    EXPECT_EQ(input->Text(), "segredo");
    input->SetContentType(ui::TextInput::ContentType::Standard);
    EXPECT_EQ(input->displayText(), QStringLiteral("segredo"));
}

TEST_F(TextInputTest, CharacterLimitCutsTypingAndZeroMeansNone) {
    input->SetCharacterLimit(3);
    input->setFocus();
    QTest::keyClicks(input, "abcdef");
    EXPECT_EQ(input->Text(), "abc");
    input->SetCharacterLimit(0);
    // Removing the limit keeps the cut text, and typing goes on from its end.
    QTest::keyClicks(input, "def");
    EXPECT_EQ(input->Text(), "abcdef");
}

TEST_F(TextInputTest, NotInteractableTakesNoTyping) {
    input->SetInteractable(false);
    // The click would normally focus the field; here not even a select event may follow.
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClicks(input, "abc");
    EXPECT_EQ(input->Text(), "");
    EXPECT_TRUE(events.empty());
}

}  // namespace
