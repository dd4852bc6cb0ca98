/*
 * Builds one phone-sized page out of the UI widgets, renders it off screen and saves it as a PNG
 * for a person to look at. Helpers draw the pictures in code, so no image files are needed, and
 * make the labels and course cards. The test fills a fixed 390 x 844 column from top to bottom,
 * shows and lays out the whole tree, and only then grabs it. A few checks on size, background
 * colour and the grid's position catch a broken or overflowing page before the file is written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayout.h"

namespace {

// The environment variable wins over the directory compiled in through the macro of the same name;
// unset and empty count the same.
QString ArtifactsDir() {
    const QString fromEnv = qEnvironmentVariable("ESCOLA_TEST_ARTIFACTS");
    return fromEnv.isEmpty() ? QStringLiteral(ESCOLA_TEST_ARTIFACTS) : fromEnv;
}

// A stand-in for a user's photo: a soft gradient with initials.
QImage Photo() {
    // A new QImage holds uninitialised pixels. The gradient covers the whole rectangle with opaque
    // colour, so no separate fill is needed here, unlike in the pictures with transparent parts.
    QImage img(96, 96, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 96, 96);
    g.setColorAt(0, QColor(94, 129, 244));
    g.setColorAt(1, QColor(160, 92, 220));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    p.setFont(ui::AppFont(34, true));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("VC"));
    return img;
}

// A white ring with a gap, as a loading spinner draws; tinted by the image colour.
QImage SpinnerPicture() {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
    // at 90 and running for 270 degrees leaves the top right quarter open. The 8 pixel margin
    // holds the outer half of the 7 pixel pen, 3.5, inside the image.
    p.drawArc(QRectF(8, 8, 48, 48), 90 * 16, 270 * 16);
    return img;
}

// A white book icon, tinted per card.
QImage BookIcon() {
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.addRoundedRect(QRectF(8, 6, 32, 36), 4, 4);
    p.fillPath(page, Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 0), 0));
    // Clear mode erases whatever it covers, so the three text lines become holes in the page and
    // the card's background shows through them. Painting a transparent colour in the default mode
    // would change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(14, 14, 20, 3), Qt::transparent);
    p.fillRect(QRectF(14, 21, 20, 3), Qt::transparent);
    p.fillRect(QRectF(14, 28, 12, 3), Qt::transparent);
    return img;
}

// The label has no parent yet, so the caller must add it to a layout or it leaks. The same holds
// for what Card() returns.
ui::Label* Text(const std::string& text, int size, const ui::Color& color = ui::palette::Text, bool bold = false) {
    auto* l = new ui::Label(text);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetBold(bold);
    return l;
}

ui::VerticalLayout* Card(const std::string& title, const std::string& detail, ui::Color iconTint) {
    auto* card = new ui::VerticalLayout();
    card->SetColor(ui::palette::CardBackground);
    card->SetCornerRadius(14);
    card->SetPadding(ui::Padding::All(10));
    card->SetSpacing(4);
    card->SetChildAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without force expand the icon keeps its 40 x 40 and the alignment above decides where it
    // sits; spare height stays at the bottom of the card.
    card->SetChildForceExpand(false, false);
    auto* icon = new ui::Image();
    icon->SetPicture(BookIcon());
    icon->SetColor(iconTint);
    ui::SetPreferredHeight(icon, 40);
    ui::SetPreferredWidth(icon, 40);
    card->Add(icon);
    auto* name = Text(title, ui::text_size::Body, ui::palette::Text, true);
    name->SetAlignment(Qt::AlignCenter);
    card->Add(name);
    auto* sub = Text(detail, ui::text_size::Small, ui::palette::TextMuted);
    sub->SetAlignment(Qt::AlignCenter);
    card->Add(sub);
    return card;
}

TEST(SamplePage, RendersEveryWidgetToAPng) {
    ui::VerticalLayout page;
    page.setFixedSize(390, 844);
    page.SetColor(ui::palette::PageBackground);
    // Left, right, top, bottom: 390 - 2 x 18 leaves 354 for the content, and the grid below needs
    // 3 x 110 + 2 x 9 = 348.
    page.SetPadding({18, 18, 20, 16});
    page.SetSpacing(12);

    // Header: photo, greeting, spinner.
    auto* header = new ui::HorizontalLayout();
    header->SetSpacing(12);
    auto* photo = new ui::Image();
    photo->SetPicture(Photo());
    photo->SetCircular(true);
    ui::SetPreferredWidth(photo, 56);
    ui::SetPreferredHeight(photo, 56);
    header->Add(photo);
    auto* names = new ui::VerticalLayout();
    names->SetSpacing(2);
    names->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    names->Add(Text("Olá, Você!", ui::text_size::Title, ui::palette::Text, true));
    names->Add(Text("Configurações da conta", ui::text_size::Small, ui::palette::TextMuted));
    header->Add(names);
    // The names take the width the photo and the spinner leave, which pushes the spinner to the
    // right edge. The stretch can be set only once the names are in the box.
    header->BoxLayout()->setStretchFactor(names, 1);
    auto* spinner = new ui::Image();
    spinner->SetPicture(SpinnerPicture());
    spinner->SetColor(ui::palette::Accent);
    spinner->SetRotation(-40);
    ui::SetPreferredWidth(spinner, 30);
    ui::SetPreferredHeight(spinner, 30);
    header->Add(spinner);
    ui::SetPreferredHeight(header, 60);
    page.Add(header);

    // Rich text the app composes, with a server text escaped into it, and a plain server text.
    auto* rich = new ui::Label();
    rich->SetRich(true);
    rich->SetWordWrap(true);
    // EscapeRich() makes the angle brackets around the subject show as text; unescaped they would
    // read as a tag. The second colour tag is written in mixed case with a named colour, so that
    // spelling is on the page too.
    rich->SetText("<b>Ação necessária:</b> <color=#FFD35C>3 tarefas</color> de " + ui::EscapeRich("<Matemática>") +
                  " — <Color=Red>prazo hoje</Color>");
    page.Add(rich);
    // Rich text is not turned on for this label, so the bold tags should be visible as typed.
    auto* plain = Text("Mensagem do servidor: <b>não é negrito</b>", ui::text_size::Small, ui::palette::TextMuted);
    page.Add(plain);

    // Form.
    auto* user = new ui::TextInput();
    user->SetPlaceholder("Usuário ou e-mail");
    page.Add(user);
    auto* password = new ui::TextInput();
    password->SetContentType(ui::TextInput::ContentType::Password);
    password->SetText("segredo123");
    page.Add(password);
    auto* subject = new ui::Dropdown();
    subject->AddOptions({"Matemática", "Língua Portuguesa", "Ciências"});
    page.Add(subject);

    auto* toggles = new ui::HorizontalLayout();
    toggles->SetSpacing(28);
    auto* notify = new ui::Toggle(ui::Toggle::Look::Switch);
    notify->SetText("Notificações");
    notify->SetIsOnWithoutNotify(true);
    toggles->Add(notify);
    auto* remember = new ui::Toggle(ui::Toggle::Look::Check);
    remember->SetText("Lembrar senha");
    remember->SetIsOnWithoutNotify(true);
    toggles->Add(remember);
    page.Add(toggles);

    // Progress: a seek slider and a plain bar.
    auto* seekRow = new ui::HorizontalLayout();
    seekRow->SetSpacing(10);
    seekRow->SetChildForceExpand(false, false);
    seekRow->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    seekRow->Add(Text("00:12:40", ui::text_size::Small, ui::palette::TextMuted));
    auto* seek = new ui::Slider();
    // Sets the starting value without calling listeners, as the toggles above do.
    seek->SetValueWithoutNotify(0.42f);
    seekRow->Add(seek);
    seekRow->BoxLayout()->setStretchFactor(seek, 1);
    seekRow->Add(Text("00:30:00", ui::text_size::Small, ui::palette::TextMuted));
    page.Add(seekRow);
    auto* progress = new ui::Slider();
    progress->SetShowHandle(false);
    // With no handle and no interaction the slider serves as a plain progress bar, 8 pixels high.
    progress->SetInteractable(false);
    progress->SetValueWithoutNotify(0.75f);
    ui::SetPreferredHeight(progress, 8);
    page.Add(progress);

    // Buttons.
    auto* buttons = new ui::HorizontalLayout();
    buttons->SetSpacing(10);
    buttons->SetChildForceExpand(true, true);
    auto* enter = new ui::Button("Entrar");
    buttons->Add(enter);
    auto* settings = new ui::Button("Configurações");
    settings->SetColor(ui::palette::FieldBackground);
    settings->SetTextColor(ui::palette::Text);
    buttons->Add(settings);
    page.Add(buttons);
    auto* disabled = new ui::Button("Ação indisponível");
    disabled->SetColor(ui::palette::AccentStrong);
    disabled->SetInteractable(false);
    page.Add(disabled);

    // A horizontal strip of school-year tabs.
    auto* strip = new ui::ScrollView(ui::ScrollView::Scroll::Horizontal);
    strip->Content()->SetSpacing(8);
    strip->SetScrollbarVisible(false);
    ui::SetPreferredHeight(strip, 36);
    int tab = 0;
    for (const char* year : {"1º Ano", "2º Ano", "3º Ano", "4º Ano", "5º Ano", "6º Ano"}) {
        auto* b = new ui::Button(year);
        b->SetFontSize(ui::text_size::Small);
        // Half of the tab's height of 36, which makes the ends fully round.
        b->SetCornerRadius(18);
        // The counter picks out the second tab, which keeps the button's default colours and so
        // looks selected among the others.
        if (tab++ != 1) {
            b->SetColor(ui::palette::CardBackground);
            b->SetTextColor(ui::palette::Tab);
        }
        ui::SetPreferredWidth(b, 84);
        ui::SetPreferredHeight(b, 36);
        strip->Content()->Add(b);
    }
    page.Add(strip);

    // A grid of course cards.
    auto* grid = new ui::GridLayout();
    grid->SetCellSize({110, 104});
    grid->SetSpacing(9);
    grid->SetConstraint(ui::GridLayout::Constraint::FixedColumnCount, 3);
    const std::vector<std::pair<std::string, std::string>> courses = {
        {"Álgebra", "12 aulas"}, {"Redação", "8 aulas"}, {"Física", "10 aulas"},
        {"História", "6 aulas"}, {"Química", "9 aulas"}, {"Inglês", "14 aulas"}};
    // Read with the same index as courses, so it needs at least as many entries; both have six.
    const std::vector<ui::Color> tints = {ui::palette::Accent, ui::Color32(94, 180, 244), ui::Color32(120, 210, 150),
                                          ui::Color32(240, 140, 110), ui::Color32(190, 140, 240), ui::palette::AccentStrong};
    for (size_t i = 0; i < courses.size(); ++i) {
        ui::VerticalLayout* card = Card(courses[i].first, courses[i].second, tints[i]);
        // Parenting is enough, the grid adopts the card. setParent() leaves a widget hidden,
        // though, and the loop over the page's descendants further down shows it.
        card->setParent(grid);
    }
    grid->Relayout();
    page.Add(grid);

    page.show();
    // findChildren() goes through all levels, so nested cards, labels and tabs are made visible as
    // well. Hidden widgets would take no room in the layout and be missing from the picture.
    for (QWidget* w : page.findChildren<QWidget*>()) w->show();
    ui::ScrollView::FlushLayout();
    // Comes after the flush because the scroll range depends on the laid out content; 0 is the
    // left end.
    strip->SetHorizontalNormalizedPosition(0);

    const QImage shot = page.grab().toImage();
    // The grab is measured in device pixels, so this also requires a device pixel ratio of 1.
    ASSERT_EQ(shot.size(), QSize(390, 844));
    // This point lies inside the page's padding, where no child can cover the background.
    EXPECT_EQ(shot.pixelColor(2, 2), ui::palette::PageBackground.ToQColor());
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_GE(grid->y() + grid->PreferredHeight(), 0);
    // The page has a fixed size and cannot grow, so content that is too tall shows up as a grid
    // reaching below 844.
    EXPECT_LE(grid->y() + grid->height(), 844) << "the sample page overflows";

    const QString dir = ArtifactsDir();
    // mkpath() creates missing parent directories too and succeeds if the directory is already
    // there.
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + QStringLiteral("/uibase_sample_page.png");
    ASSERT_TRUE(shot.save(file, "PNG")) << file.toStdString();
}

}  // namespace
