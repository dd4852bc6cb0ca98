/*
 * Holds a dropdown, a toggle and a slider to the same rules: a quiet write changes the value
 * without a notification, while a write from code or a change by the user notifies once. Builder
 * functions wrap each control in closures, so three parametrised tests serve them all through one
 * counter. The remaining tests cover what differs: the dropdown's empty list and caption, the
 * disabled toggle, and how the slider tells a drag from a write by the page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QTest>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

// The three controls whose value both code and the user change. Each entry knows how to change
// the value from code quietly, from code loudly, and as the user.
struct Control {
    // Owns the control. The closures below keep its plain address, which stays the same when this
    // struct is moved, but they must not be called after the widget is gone.
    std::unique_ptr<QWidget> widget;
    std::function<void()> setQuietly;
    std::function<void()> setFromCode;
    std::function<void()> actAsUser;
    std::function<bool()> valueMoved;  // the value differs from where it started
};

// The builder's listener counts into the caller's variable by reference, so that variable must
// outlive the control.
struct ControlCase {
    const char* name;
    std::function<Control(int& notifications)> make;
};

// With options added the dropdown starts at index 0. The quiet write goes to 2, the write from
// code to 1 and the Down key one step on to 1, so each of them leaves the start value.
Control MakeDropdown(int& n) {
    auto d = std::make_unique<ui::Dropdown>();
    d->AddOptions({"Matemática", "Português", "Ciências"});
    d->AddListener([&n](int) { ++n; });
    // Taken before the move below, after which d is empty.
    ui::Dropdown* raw = d.get();
    return {std::move(d), [raw] { raw->SetValueWithoutNotify(2); }, [raw] { raw->SetValue(1); },
            [raw] { QTest::keyClick(raw, Qt::Key_Down); }, [raw] { return raw->Value() != 0; }};
}

Control MakeToggle(int& n) {
    auto t = std::make_unique<ui::Toggle>();
    t->AddListener([&n](bool) { ++n; });
    ui::Toggle* raw = t.get();
    return {std::move(t), [raw] { raw->SetIsOnWithoutNotify(true); }, [raw] { raw->SetIsOn(true); },
            [raw] { QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(10, 10)); }, [raw] { return raw->IsOn(); }};
}

// The slider starts at 0, so each action only has to end elsewhere. With a margin of 10 pixels at
// both ends, as in SeekBar, a click at x=150 on a width of 200 gives (150 - 10) / 180, about 0.78.
Control MakeSlider(int& n) {
    auto s = std::make_unique<ui::Slider>();
    s->AddListener([&n](float) { ++n; });
    ui::Slider* raw = s.get();
    return {std::move(s), [raw] { raw->SetValueWithoutNotify(0.7f); }, [raw] { raw->SetValue(0.4f); },
            [raw] { QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(150, 14)); },
            [raw] { return raw->Value() != 0.0f; }};
}

class ChoiceControls : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override {
        control = GetParam().make(notifications);
        control.widget->resize(200, 44);
        control.widget->show();
    }
    // Declared before the control, so it is destroyed after it and the listener's reference stays
    // valid.
    int notifications = 0;
    Control control;
};

TEST_P(ChoiceControls, WithoutNotifyChangesTheValueSilently) {
    control.setQuietly();
    EXPECT_TRUE(control.valueMoved());
    EXPECT_EQ(notifications, 0);
}

TEST_P(ChoiceControls, SettingFromCodeNotifiesOnceAndNotAgainForTheSameValue) {
    control.setFromCode();
    EXPECT_TRUE(control.valueMoved());
    EXPECT_EQ(notifications, 1);
    // The same value a second time is no change, so the count stays at 1.
    control.setFromCode();
    EXPECT_EQ(notifications, 1);
}

TEST_P(ChoiceControls, TheUsersChangeNotifies) {
    control.actAsUser();
    EXPECT_TRUE(control.valueMoved());
    EXPECT_EQ(notifications, 1);
}

// The last argument names each run after its control. The name becomes part of the test's name, so
// it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Controls, ChoiceControls,
                         ::testing::Values(ControlCase{"Dropdown", MakeDropdown}, ControlCase{"Toggle", MakeToggle},
                                           ControlCase{"Slider", MakeSlider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dropdown, EmptyListReadsMinusOneAndIgnoresSetValue) {
    ui::Dropdown d;
    std::vector<int> seen;
    d.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(d.Value(), -1);
    EXPECT_EQ(d.CaptionText(), "");
    // No index is valid in an empty list, so both writes leave -1 and neither reaches the
    // listener.
    d.SetValue(0);
    d.SetValueWithoutNotify(3);
    EXPECT_EQ(d.Value(), -1);

    d.AddOptions({"Janeiro", "Fevereiro"});  // fills without notifying
    EXPECT_EQ(d.Value(), 0);
    EXPECT_EQ(d.CaptionText(), "Janeiro");
    d.SetValue(9);  // clamped to the last option
    EXPECT_EQ(d.Value(), 1);
    d.ClearOptions();
    EXPECT_EQ(d.Value(), -1);
    EXPECT_EQ(d.OptionText(0), "");
    // Only SetValue(9), clamped to 1, notified. Filling moved the value from -1 to 0 and clearing
    // moved it from 1 to -1, both silently.
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Dropdown, ListenersRunInOrderWithTheNewIndex) {
    ui::Dropdown d;
    d.AddOptions({"a", "b", "c"});
    std::vector<std::string> calls;
    d.AddListener([&](int v) { calls.push_back("first" + std::to_string(v)); });
    d.AddListener([&](int v) { calls.push_back("second" + std::to_string(v)); });
    d.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "second2"}));
}

TEST(Dropdown, CaptionCanBeOverriddenUntilTheValueChanges) {
    ui::Dropdown d;
    d.AddOptions({"100x", "150x"});
    // Replaces the shown text only; the value stays 0, so SetValue(1) is a real change and brings
    // back the option's own text.
    d.SetCaptionText("1x");
    EXPECT_EQ(d.CaptionText(), "1x");
    d.SetValue(1);
    EXPECT_EQ(d.CaptionText(), "150x");
}

TEST(Toggle, NotInteractableIgnoresTaps) {
    ui::Toggle t;
    t.resize(60, 32);
    t.show();
    int n = 0;
    t.AddListener([&](bool) { ++n; });
    t.SetInteractable(false);
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(t.IsOn());
    // The tap while disabled left no trace, so the next two switch on and off again: the toggle
    // ends off with two notifications.
    t.SetInteractable(true);
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(t.IsOn());
    EXPECT_EQ(n, 2);
}

// A seek bar: the page writes the value every frame and must tell the user's drag apart.
class SeekBar : public ::testing::Test {
protected:
    SeekBar() {
        slider.resize(220, 28);  // track from x=10 to x=210
        slider.show();
        slider.onPointerDown.AddListener([this] { log.push_back("down"); });
        slider.onPointerUp.AddListener([this] { log.push_back("up"); });
        slider.AddListener([this](float v) {
            // Asks ChangedByUser while the notification runs, which is when the page needs the
            // answer. Adding 0.5 rounds to the nearest hundredth, as int alone would turn 24.99
            // into 24.
            log.push_back((slider.ChangedByUser() ? "user " : "code ") + std::to_string(int(v * 100 + 0.5f)));
        });
    }
    ui::Slider slider;
    std::vector<std::string> log;
};

TEST_F(SeekBar, ADragReportsDownChangesAndUpAsTheUsers) {
    // The press already moves the value: (60 - 10) / 200 = 0.25, logged as "user 25" after "down".
    // The move to x=160 gives 150 / 200 = 0.75, and the release at the same point adds only "up".
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(60, 14));
    EXPECT_TRUE(slider.IsPointerDown());
    // Logged as "code 90" although the pointer is still down, so a held pointer alone does not
    // make a change the user's.
    slider.SetValue(0.9f);  // the page's own write during the drag
    QTest::mouseMove(&slider, QPoint(160, 14));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(160, 14));
    EXPECT_FALSE(slider.IsPointerDown());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "user 25", "code 90", "user 75", "up"}));
}

TEST_F(SeekBar, CodeNeverRaisesPointerEvents) {
    slider.SetValue(0.5f);
    // Moves the value from 0.5 to 0.2 without a log entry; the next line then logs 100.
    slider.SetValueWithoutNotify(0.2f);
    slider.SetNormalizedValue(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"code 50", "code 100"}));
    EXPECT_FALSE(slider.ChangedByUser());
}

TEST_F(SeekBar, ValuesStayInTheRange) {
    slider.SetRange(0, 10);
    slider.SetValue(42);
    EXPECT_EQ(slider.Value(), 10);
    // NaN compares false with every number, so a plain comparison with the limits could let it
    // through. It has to end at the lower limit, 0.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.Value(), 0);
    slider.SetValue(5);
    // Narrowing the range pulls the value in: 5 becomes 2, the new top, so the normalized value is
    // 2 / 2 = 1.
    slider.SetRange(0, 2);
    EXPECT_EQ(slider.Value(), 2);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(SeekBar, NotInteractableIgnoresThePointer) {
    slider.SetInteractable(false);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 14));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(slider.Value(), 0);
}

}  // namespace
