/*
 * Checks two dropdown helpers: one pairs each visible option with a hidden key, the other shows a
 * percentage text as a factor. The fixture runs a scene with one dropdown and then adds the key
 * component, so a test's SetOptions call fills the widget and the key list together. The factor
 * test uses no fixture; it builds a new world for each case under a chosen locale and reads the
 * label after the first frame.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "SharedUiWorld.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "support/CapturingLog.h"
#include "ui/Dropdown_ChangeText.h"
#include "ui/Dropdown_Keys.h"

namespace {

struct DropdownFixture : ::testing::Test {
    SharedUiWorld world;
    Object* object = nullptr;
    ui::Dropdown* dropdown = nullptr;
    Dropdown_Keys* keys = nullptr;

    void SetUp() override {
        world.Scene([this](Engine& e) {
            object = e.CreateObject("dp_SubjectsTeacher");
            dropdown = object->SetWidget(new ui::Dropdown());
        });
        keys = object->AddComponent<Dropdown_Keys>();  // added at run time, as the roll call does
    }
};

TEST_F(DropdownFixture, TheSelectedOptionGivesItsOwnHiddenKey) {
    keys->SetOptions({{"mat01", "Matemática"}, {"por02", "Português"}, {"cie03", "Ciências"}});
    EXPECT_EQ(dropdown->Options(), (std::vector<std::string>{"Matemática", "Português", "Ciências"}));
    // No SetValue has run yet: filling the list selects index 0, so a key is there at once.
    EXPECT_EQ(keys->SelectedKey(), "mat01");
    dropdown->SetValue(1);
    EXPECT_EQ(keys->SelectedKey(), "por02");
    EXPECT_EQ(keys->dropOptions[dropdown->Value()].value, "Português");
}

TEST_F(DropdownFixture, AnEmptyOrOutOfStepDropdownGivesNoKey) {
    keys->SetOptions({{"mat01", "Matemática"}});
    // Filling with an empty list drops the earlier pair and leaves the value at -1, so both -1 and
    // 0 are out of range for KeyAt.
    keys->SetOptions({});
    EXPECT_EQ(dropdown->OptionCount(), 0);
    EXPECT_TRUE(keys->dropOptions.empty());
    EXPECT_EQ(dropdown->Value(), -1);
    EXPECT_EQ(keys->SelectedKey(), std::nullopt);
    EXPECT_EQ(keys->KeyAt(-1), std::nullopt);
    EXPECT_EQ(keys->KeyAt(0), std::nullopt);

    dropdown->AddOption("Artes");  // written around the component: the lists no longer match
    EXPECT_EQ(keys->SelectedKey(), std::nullopt);
}

struct FactorCase {
    const char* locale;
    const char* text;
    const char* shown;  // null: not a number, the text stays
};

TEST(Dropdown_ChangeText, WritesThePercentageAsAFactorInTheDeviceCulture) {
    const QLocale before;
    // The number is divided by 100 and written without group separators: 123456x becomes 1234.56,
    // shown as 1234,56x in pt_BR, and 100000x becomes plain 1000x.
    const FactorCase cases[] = {
        {"en_US", "150x", "1.5x"}, {"en_US", "100x", "1x"},  {"en_US", "75x", "0.75x"},
        {"pt_BR", "150x", "1,5x"}, {"pt_BR", "75x", "0,75x"}, {"pt_BR", "100x", "1x"},
        {"pt_BR", "velocidade", nullptr}, {"en_US", "", nullptr},
        {"pt_BR", "100000x", "1000x"}, {"en_US", "100000x", "1000x"}, {"pt_BR", "123456x", "1234,56x"},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // Set before the scene runs, because the text is written during its first frame. The
        // default locale holds for the whole process, so the earlier one is put back after the
        // loop.
        QLocale::setDefault(QLocale(c.locale));
        SharedUiWorld world;
        ui::Label* source = nullptr;
        ui::Label* target = nullptr;
        world.Scene([&](Engine& e) {
            Object* o = e.CreateObject("Speed");
            source = o->CreateChild("Value")->SetWidget(new ui::Label(c.text));
            target = o->CreateChild("Shown")->SetWidget(new ui::Label("—"));
            auto* change = o->AddComponent<Dropdown_ChangeText>();
            change->textWithValue = source;
            change->textToShowValue = target;
        });
        EXPECT_EQ(target->Text(), c.shown ? c.shown : "—");
    }
    QLocale::setDefault(before);
}

}  // namespace
