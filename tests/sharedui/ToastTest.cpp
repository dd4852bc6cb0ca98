/*
 * Checks the notices shown over the pages: which panel appears, how long it stays, what colour it
 * has and what its hiding does to the pages below. The fixture builds three pages with a known
 * background and a switcher whose current kind lists two of them, then the toast on top. A test
 * shows a notice, advances virtual time to just before or after the expected hide, and reads
 * panels, texts and colours. One hide serves both panels, so a later notice also decides when an
 * earlier one goes.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "SharedUiWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "ui/ColorBG.h"
#include "ui/Toast.h"
#include "ui/ToastView.h"

namespace {

constexpr ui::Color kRed{1, 0, 0, 1};
constexpr ui::Color kPageColour = ui::Color32(24, 26, 38);
constexpr ui::Color kPainted{0.5f, 0.5f, 0.5f, 1};

// The main scene in small: a page switcher whose current list holds two pages, each with a
// colour set on its background, and the toast built over them.
struct ToastFixture : ::testing::Test {
    SharedUiWorld world;
    Toast* toast = nullptr;
    Screen_Controller* pages = nullptr;
    Page* shownPage = nullptr;
    Page* hiddenPage = nullptr;
    Page* otherKindPage = nullptr;

    void SetUp() override {
        world.Scene([this](Engine& e) {
            pages = e.CreateObject("Screen_Controller")->AddComponent<Screen_Controller>();
            shownPage = MakePage(e, "Page_Home_Courses");
            hiddenPage = MakePage(e, "Page_User");
            otherKindPage = MakePage(e, "Page_Scheduled_Teacher_Classes");
            toast = BuildToast(e);
        });
        // Set after the switcher's own start so that this test alone decides what is shown.
        pages->Profiles = {{"Student", {shownPage, hiddenPage}}, {"Teacher", {otherKindPage}}};
        pages->Profile_Index = 0;
        shownPage->Show();
        hiddenPage->Hide();
        // Shown, though it belongs to the Teacher list while index 0 selects Student. This lets a
        // test tell a page that is merely visible from one that is visible and of the current
        // kind.
        otherKindPage->Show();
    }

    static Page* MakePage(Engine& e, const char* name) {
        Object* o = e.CreateObject(name);
        auto* background = o->SetWidget(new ui::Panel(kPageColour));
        auto* page = o->AddComponent<Page>(name);
        auto* colours = o->AddComponent<ColorBG>();
        colours->color = {kPageColour};
        // QPointer becomes null by itself when the widget is deleted, so the list does not keep a
        // dangling pointer.
        colours->imagesToChangeColor = {QPointer<QWidget>(background)};
        return page;
    }

    static ui::Panel* Background(Page* p) { return dynamic_cast<ui::Panel*>(p->gameObject()->widget()); }
    ui::Image* Banner() const { return dynamic_cast<ui::Image*>(toast->UpperPanel->widget()); }
    ColorBG* BannerColours() const { return toast->UpperPanel->GetComponent<ColorBG>(); }
    std::string LowerText() const { return toast->txtMessage->Text(); }
    std::string UpperText() const { return toast->txtMessage_Upper->Text(); }
};

TEST_F(ToastFixture, ANewNoticeReplacesTheTextAtOnceAndHidesThreeSecondsAfterItself) {
    const double t0 = world.Time();
    toast->ShowToast("Aguarde, carregando escola!");
    world.Advance(1.0);
    toast->ShowToast("Aguarde, carregando filho!.");
    EXPECT_EQ(LowerText(), "Aguarde, carregando filho!.");
    EXPECT_TRUE(toast->ToastShown());

    world.Advance(t0 + 3.9 - world.Time());  // the first notice's hide was cancelled
    EXPECT_TRUE(toast->ToastShown());
    EXPECT_EQ(LowerText(), "Aguarde, carregando filho!.");

    // The second notice came at 1 second and stays for 3, so it ends at 4. The checks at 3.9 and
    // 4.05 stand on either side, while the first notice alone would have ended at 3.
    world.Advance(t0 + 4.05 - world.Time());
    EXPECT_FALSE(toast->ToastShown());
    EXPECT_EQ(LowerText(), "");
    EXPECT_FALSE(toast->IsInvoking(&Toast::HideToast));
}

// Every form of the five, as the options stand for it: which panel, and how long it stays.
struct FormCase {
    const char* form;
    ToastOptions options;
    bool upper;
    double hideAfter;
};

// GoogleTest finds this function by its name and parameter type and prints the form's name for a
// failing case instead of its raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.form; }

// Joins the fixture's scene with a parameter, so every row of the table runs in a newly built
// world.
class ToastForms : public ToastFixture, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ToastForms, ShowTheirPanelForTheirTime) {
    const FormCase& c = GetParam();
    const double t0 = world.Time();
    toast->ShowToast(c.form, c.options);

    EXPECT_EQ(toast->BannerShown(), c.upper);
    EXPECT_EQ(toast->ToastShown(), !c.upper);
    EXPECT_EQ(c.upper ? UpperText() : LowerText(), c.form);
    EXPECT_EQ(c.upper ? LowerText() : UpperText(), "");

    // Looks 0.05 seconds before the end and, after the next step, 0.05 after it: a notice of 1.5
    // seconds is checked at 1.45 and at 1.55.
    world.Advance(t0 + c.hideAfter - 0.05 - world.Time());
    EXPECT_TRUE(toast->BannerShown() || toast->ToastShown());
    world.Advance(0.1);
    EXPECT_FALSE(toast->BannerShown());
    EXPECT_FALSE(toast->ToastShown());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToastForms,
    ::testing::Values(FormCase{"message only", {}, false, 3}, FormCase{"timed", ToastOptions::Timed(1.5), false, 1.5},
                      FormCase{"timed upper", ToastOptions::Timed(1, true), true, 1},
                      FormCase{"flag upper", ToastOptions().Upper(), true, 3},
                      FormCase{"coloured timed", ToastOptions::Timed(1, true).Tint(kRed), true, 1},
                      FormCase{"coloured upper", ToastOptions().Upper().Tint(kRed), true, 3},
                      FormCase{"coloured lower", ToastOptions().Tint(kRed), false, 3}));

TEST_F(ToastFixture, ALowerNoticeLeavesTheBannerUpUntilItsOwnHideTakesBoth) {
    toast->ShowToast("Código inválido", ToastOptions().Upper());
    world.Advance(1.0);
    // This notice comes at 1 second and lasts 1, so its hide is due at 2, while the banner alone
    // would have stayed until 3. By 2.05 both are gone.
    toast->ShowToast("Aguarde, carregando escola!", ToastOptions::Timed(1));
    EXPECT_TRUE(toast->BannerShown());
    EXPECT_EQ(UpperText(), "Código inválido");
    EXPECT_TRUE(toast->ToastShown());

    world.Advance(1.05);
    EXPECT_FALSE(toast->BannerShown());
    EXPECT_FALSE(toast->ToastShown());
    EXPECT_EQ(UpperText(), "");
    EXPECT_EQ(LowerText(), "");
}

TEST_F(ToastFixture, ABannerWithoutColourAfterARedOneShowsTheRestingColour) {
    toast->ShowToast("Código inválido", ToastOptions::Timed(1, true).Tint(kRed));
    EXPECT_EQ(Banner()->GetColor(), kRed);
    EXPECT_EQ(BannerColours()->color[0], kRed);
    world.Advance(1.1);
    // The hide itself puts the resting colour back, before another banner is shown.
    EXPECT_EQ(Banner()->GetColor(), toast->defaultColor);

    toast->ShowToast("Presença confirmada!", ToastOptions().Upper());
    EXPECT_EQ(Banner()->GetColor(), toast->defaultColor);
    EXPECT_EQ(BannerColours()->color[0], toast->defaultColor);
}

TEST_F(ToastFixture, AColouredLowerNoticeLeavesTheBannerColoursAlone) {
    toast->ShowToast("Aguarde", ToastOptions().Tint(kRed));
    // The tint belongs to the banner, so a notice on the lower panel must not leave red behind for
    // the next banner to show.
    EXPECT_EQ(BannerColours()->color[0], toast->defaultColor);
    EXPECT_EQ(Banner()->GetColor(), toast->defaultColor);
    EXPECT_FALSE(toast->BannerShown());
}

TEST_F(ToastFixture, TheHideRepaintsOnlyTheShownPagesOfTheCurrentKind) {
    // All three get a colour that differs from their own, so a repaint can be seen as a return to
    // the page colour.
    for (Page* p : {shownPage, hiddenPage, otherKindPage}) Background(p)->SetColor(kPainted);
    toast->ShowToast("Presença confirmada!", ToastOptions::Timed(1, true));
    world.Advance(1.1);
    EXPECT_EQ(Background(shownPage)->GetColor(), kPageColour);
    EXPECT_EQ(Background(hiddenPage)->GetColor(), kPainted);
    EXPECT_EQ(Background(otherKindPage)->GetColor(), kPainted);
}

TEST_F(ToastFixture, WithNoPageShownTheHideRepaintsNothing) {
    shownPage->Hide();
    // Painted after the page is hidden, so a colour that is still there at the end shows that the
    // hide passed over it.
    Background(shownPage)->SetColor(kPainted);
    toast->ShowToast("Aguarde", ToastOptions::Timed(1));
    world.Advance(1.1);
    EXPECT_EQ(Background(shownPage)->GetColor(), kPainted);
}

TEST_F(ToastFixture, OnlyAShownPanelTakesClicksFromThePagesBelow) {
    QWidget* window = world.engine->window();
    // Lets Qt deliver waiting layout and show events, since childAt answers from the current
    // geometry.
    QApplication::processEvents();
    const QPoint middle = window->rect().center();
    // A point 130 pixels above the lower edge, where the lower panel lies once it is shown.
    const QPoint nearBottom(window->width() / 2, window->height() - 130);
    // The expected page is the one of the other kind: it is shown and was created last, so it lies
    // above the first page.
    EXPECT_EQ(window->childAt(nearBottom), Background(otherKindPage)) << "nothing shown: the page is hit";

    toast->ShowToast("Aguarde, carregando escola!");
    world.Advance(0.05);
    QWidget* hit = window->childAt(nearBottom);
    ASSERT_NE(hit, nullptr);
    // The point may fall on the panel or on something inside it, such as its text, and both count
    // as the panel taking the click.
    EXPECT_TRUE(hit == toast->ToastPanel->widget() || toast->ToastPanel->widget()->isAncestorOf(hit));
    EXPECT_EQ(window->childAt(middle), Background(otherKindPage)) << "the rest of the screen stays with the page";
}

}  // namespace
