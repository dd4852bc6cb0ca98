/*
 * Checks how a label shows text, either literally or with a small set of tags turned into HTML.
 * Draw passes a text through RichToHtml into a QTextDocument, so the checks look at the characters
 * and formats Qt ends up with, not at the HTML. A table covers the tags and the malformed input
 * that must stay visible; other tests cover escaped text inside a template, colour values, wrapped
 * height and a label inside a button.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace {

// What a rich text looks like once Qt has read the HTML we made of it.
struct Drawn {
    QString text;
    // The index counts visible characters from 0, so it belongs to the text above and not to the
    // string with its tags. It must be below the text's length.
    QTextCharFormat FormatAt(int index) const {
        QTextCursor c(doc.get());
        c.setPosition(index + 1);  // the format of the character before the cursor
        return c.charFormat();
    }
    // FormatAt reads from the document, so it has to live as long as the result. A QTextDocument
    // cannot be copied, but sharing it lets Drawn be returned and copied.
    std::shared_ptr<QTextDocument> doc;
};

Drawn Draw(std::string_view rich) {
    auto doc = std::make_shared<QTextDocument>();
    doc->setHtml(ui::RichToHtml(rich));
    return {doc->toPlainText(), doc};
}

TEST(Label, PlainTextIsShownLiterally) {
    ui::Label label;
    label.SetText("<b>x</b> & <i>y</i>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("<b>x</b> & <i>y</i>"));
    EXPECT_EQ(label.Text(), "<b>x</b> & <i>y</i>");
}

TEST(Label, RichModeKeepsTheTextAsGivenAndDrawsHtml) {
    ui::Label label;
    label.SetRich(true);
    label.SetText("<b>Você</b>");
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    // Text gives back the string as it was set, tags included, while Qt's own text holds the HTML
    // made from it.
    EXPECT_EQ(label.Text(), "<b>Você</b>");
    EXPECT_TRUE(label.text().contains("<b>"));
    // Leaving rich mode changes what is shown at once, without another SetText.
    label.SetRich(false);
    EXPECT_EQ(label.text(), QString::fromUtf8("<b>Você</b>"));
}

TEST(Label, RichModeDrawsATextWithoutMarkupAsPlainText) {
    ui::Label label;
    label.SetRich(true);
    label.SetText("Bom dia,  professora\nTudo bem?");
    // HTML would fold the two spaces into one and turn the line break into a space, so a text with
    // no markup goes to Qt as plain text.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QString::fromUtf8("Bom dia,  professora\nTudo bem?"));
    // The escaped text counts as markup, so it takes the rich way, and drawing it brings the "<"
    // back.
    label.SetText(ui::EscapeRich("2 < 3"));
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    EXPECT_EQ(Draw(label.Text()).text, QStringLiteral("2 < 3"));
}

struct RichCase {
    const char* rich;
    const char* shown;      // the visible text
    int at;                 // a character to look at
    bool bold;
    bool italic;
    const char* color;      // "" when the default colour
    int pixelSize;          // 0 when the default size
};

class RichConversion : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichConversion, DrawsTagsAndShowsTheRestLiterally) {
    const RichCase& c = GetParam();
    const Drawn d = Draw(c.rich);
    EXPECT_EQ(d.text, QString::fromUtf8(c.shown));
    const QTextCharFormat f = d.FormatAt(c.at);
    EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold);
    EXPECT_EQ(f.fontItalic(), c.italic);
    // An empty colour means that no foreground may be set at all; a text explicitly coloured black
    // would fail.
    if (*c.color) {
        ASSERT_TRUE(f.hasProperty(QTextFormat::ForegroundBrush));
        // The tags put alpha last and HexArgb puts it first, so <color=#FF000080> is expected as
        // #80ff0000.
        EXPECT_EQ(f.foreground().color().name(QColor::HexArgb), QString(c.color));
    } else {
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
    }
    // A size of 0 skips this check, so those rows say nothing about the size.
    if (c.pixelSize) {
        EXPECT_EQ(f.property(QTextFormat::FontPixelSize).toInt(), c.pixelSize);
    }
}

// Rows with the same text look at different characters: in a<b>b</b>c index 1 is bold and index 2
// is not. In <b><i>x</b>y</i> the </b> ends only the bold, so y at index 1 is still italic. An
// unclosed tag runs to the end, while a stray closing tag, an unknown tag or a bad colour stays in
// the visible text.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichConversion,
    ::testing::Values(
        RichCase{"a<b>b</b>c", "abc", 1, true, false, "", 0},
        RichCase{"a<b>b</b>c", "abc", 2, false, false, "", 0},
        RichCase{"<B>x</B>", "x", 0, true, false, "", 0},
        RichCase{"<i>x</i>", "x", 0, false, true, "", 0},
        RichCase{"<Color=Red>Erro</Color>", "Erro", 0, false, false, "#ffff0000", 0},
        RichCase{"<color=lime>ok</color>", "ok", 1, false, false, "#ff00ff00", 0},
        RichCase{"<color=#FFD35C>Ação</color>", "Ação", 3, false, false, "#ffffd35c", 0},
        RichCase{"<color=#FF000080>meio</color>", "meio", 0, false, false, "#80ff0000", 0},
        RichCase{"<color=\"orange\">x</color>", "x", 0, false, false, "#ffffa500", 0},
        RichCase{"<size=30>G</size>", "G", 0, false, false, "", 30},
        RichCase{"<b><i>x</b>y</i>", "xy", 1, false, true, "", 0},          // closed out of order
        RichCase{"<b>open", "open", 2, true, false, "", 0},                 // never closed
        RichCase{"</b>x", "</b>x", 3, false, false, "", 0},                  // close without open
        RichCase{"<u>x</u>", "<u>x</u>", 3, false, false, "", 0},           // not a tag of ours
        RichCase{"<color=nada>x</color>", "<color=nada>x</color>", 0, false, false, "", 0},
        RichCase{"<img src=x>", "<img src=x>", 0, false, false, "", 0},
        RichCase{"1 < 2 > 0 & ok", "1 < 2 > 0 & ok", 0, false, false, "", 0},
        RichCase{"Resposta errada! \nTente", "Resposta errada! \nTente", 0, false, false, "", 0},
        RichCase{"a  b", "a  b", 0, false, false, "", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RichText, EscapedServerTextStaysLiteralInsideATemplate) {
    const std::vector<std::string> serverTexts = {
        "<b>não negrito</b>", "</color><color=red>x", "&lt;b&gt;", "a & b", "<size=99>", "<img src=\"file:///etc/passwd\">",
    };
    for (const std::string& server : serverTexts) {
        // Only the server's part is escaped; the colour tags around it must keep working.
        const std::string rich = "<color=#FFD35C>Você: " + ui::EscapeRich(server) + "</color>";
        const Drawn d = Draw(rich);
        EXPECT_EQ(d.text, QString::fromUtf8("Você: " + server)) << server;
        // Looks at each character, because a </color> that got through would end the template's
        // colour only from that point on.
        for (int i = 0; i < d.text.size(); ++i) {
            const QTextCharFormat f = d.FormatAt(i);
            EXPECT_EQ(f.foreground().color().name(), QStringLiteral("#ffd35c")) << server << " at " << i;
            EXPECT_LT(f.fontWeight(), int(QFont::Bold)) << server;
        }
        // Searches the HTML itself, since a picture tag would not appear as letters in the drawn
        // text.
        EXPECT_FALSE(ui::RichToHtml(rich).contains("<img")) << server;
    }
}

TEST(RichText, ColourValues) {
    EXPECT_EQ(ui::ParseRichColor("RED"), QColor(255, 0, 0));
    // Three digits are doubled, so 0f0 means 00ff00. Eight digits carry alpha, and five digits or
    // letters outside hex give an empty result, which a caller can tell from black.
    EXPECT_EQ(ui::ParseRichColor("#0f0"), QColor(0, 255, 0));
    EXPECT_EQ(ui::ParseRichColor("#00000000"), QColor(0, 0, 0, 0));
    EXPECT_FALSE(ui::ParseRichColor("#12345"));
    EXPECT_FALSE(ui::ParseRichColor("#GG0000"));
    EXPECT_FALSE(ui::ParseRichColor(""));
}

TEST(Label, PreferredHeightGrowsWithWrappedLines) {
    ui::Label label;
    label.SetWordWrap(true);
    label.SetText("Uma mensagem curta");
    const int oneLine = label.PreferredHeight(300);
    // Three words of 40 letters, so the text can break only at its two spaces. At 300 pixels it
    // must be more than twice as high as the short text, and at 2000 lower again.
    label.SetText(std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z'));
    const int threeLines = label.PreferredHeight(300);
    EXPECT_GT(threeLines, oneLine * 2);
    EXPECT_GT(label.PreferredWidth(), 300);  // the same text on one line
    EXPECT_LT(label.PreferredHeight(2000), threeLines);
}

}  // namespace

namespace {

// A label placed inside a button takes the button's text role by default; its own colour must
// show all the same (the year tabs draw their names this way).
TEST(Label, ItsColourShowsInsideAButton) {
    ui::Button button;
    // With a clear button the yellow searched for below cannot come from its background.
    button.SetColor(ui::Color::Clear());
    button.resize(120, 40);
    // The button is the parent and deletes the label, so there is no delete here.
    auto* label = new ui::Label(&button);
    label->SetColor(ui::Color32(255, 203, 0, 255));
    label->SetFontSize(30);
    label->SetBold(true);
    // Full blocks fill their area, so some pixels carry the pure text colour rather than a
    // smoothed edge.
    label->SetText("███");
    label->setGeometry(0, 0, 120, 40);
    const QImage drawn = button.grab().toImage();
    bool yellow = false;
    for (int y = 0; y < drawn.height() && !yellow; ++y)
        for (int x = 0; x < drawn.width() && !yellow; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // A narrow window around (255, 203, 0): green must be from 191 to 214 and blue below
            // 20, so white or black text does not pass. One such pixel ends both loops.
            yellow = c.red() > 240 && c.green() > 190 && c.green() < 215 && c.blue() < 20;
        }
    EXPECT_TRUE(yellow) << "the label drew in the button's text colour instead of its own";
}

}  // namespace
