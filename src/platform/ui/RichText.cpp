/*
 * Turns tagged text into the HTML that Qt draws, in one pass from left to right. A stack of open
 * tags drives the pass: an opening tag is pushed with its HTML, a closing tag unwinds the stack to
 * its match, and whatever is still open at the end is closed there. Characters that form no
 * recognised tag or escape are escaped one at a time, so stray markup shows as text. The escaping
 * offered to callers produces exactly the escapes that the converter copies through.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ui {
namespace {

// The colour is packed with red in the top byte and alpha in the lowest. Names must be lower case,
// because the lookup lowers its input before comparing.
struct NamedColor {
    const char* name;
    unsigned rgba;
};

// The engine's colour names.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},     {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},     {"yellow", 0xffff00ff},
}};

// Takes the digits without the leading #. The loop turns away signs and the x of a 0x prefix,
// which toInt would accept, so the conversions below need no error check of their own.
std::optional<QColor> ParseHexColor(const QString& hex) {
    for (QChar ch : hex)
        if (!ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(ch)) return std::nullopt;
    auto digits = [&](int from, int count) { return hex.mid(from, count).toInt(nullptr, 16); };
    switch (hex.size()) {
        case 3:
        case 4: {
            // Multiplying by 17 doubles a hex digit: f is 15 and becomes 255, 8 becomes 136. So
            // f80 gives 255, 136, 0, and a missing fourth digit means opaque.
            const int a = hex.size() == 4 ? digits(3, 1) * 17 : 255;
            return QColor(digits(0, 1) * 17, digits(1, 1) * 17, digits(2, 1) * 17, a);
        }
        case 6:
        case 8: {
            const int a = hex.size() == 8 ? digits(6, 2) : 255;
            return QColor(digits(0, 2), digits(2, 2), digits(4, 2), a);
        }
        default:
            return std::nullopt;
    }
}

std::optional<QColor> ParseColorValue(QString value) {
    value = value.trimmed();
    // The size test keeps a lone quote from counting as both its own opening and closing quote.
    // Only a matching pair is stripped, and the inside is trimmed again.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2).trimmed();
    if (value.startsWith('#')) return ParseHexColor(value.mid(1));
    const QString lower = value.toLower();
    for (const NamedColor& c : kNamedColors)
        if (lower == QLatin1String(c.name))
            return QColor(int(c.rgba >> 24), int((c.rgba >> 16) & 0xff), int((c.rgba >> 8) & 0xff), int(c.rgba & 0xff));
    return std::nullopt;
}

QString CssColor(const QColor& c) {
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The opening HTML is kept whole, so that a tag closed early by an outer one can be reopened with
// the same colour or size.
struct OpenTag {
    QString name;  // "b", "i", "color", "size"
    QString open;  // the HTML that opened it
};

QString CloseHtml(const QString& name) {
    if (name == QLatin1String("b")) return QStringLiteral("</b>");
    if (name == QLatin1String("i")) return QStringLiteral("</i>");
    // Colour and size tags both open a span, so they share its closing tag.
    return QStringLiteral("</span>");
}

// Parses the inside of <...>; returns the HTML to open the tag, or nothing when it is not one.
std::optional<OpenTag> ParseOpenTag(const QString& body) {
    // b and i must fill the whole body, while color and size are recognised by the name before the
    // first equals sign. A refused value makes the whole tag unrecognised, and the caller then
    // prints it literally.
    const QString lower = body.trimmed().toLower();
    if (lower == QLatin1String("b")) return OpenTag{"b", "<b>"};
    if (lower == QLatin1String("i")) return OpenTag{"i", "<i>"};
    const int eq = body.indexOf('=');
    if (eq < 0) return std::nullopt;
    const QString name = body.left(eq).trimmed().toLower();
    const QString value = body.mid(eq + 1);
    if (name == QLatin1String("color")) {
        const auto color = ParseColorValue(value);
        if (!color) return std::nullopt;
        return OpenTag{"color", QStringLiteral("<span style=\"color:%1\">").arg(CssColor(*color))};
    }
    if (name == QLatin1String("size")) {
        QString v = value.trimmed();
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
        bool ok = false;
        const double px = v.toDouble(&ok);
        if (!ok || px <= 0 || px > 1000) return std::nullopt;
        return OpenTag{"size", QStringLiteral("<span style=\"font-size:%1px\">").arg(qRound(px))};
    }
    return std::nullopt;
}

void AppendEscaped(QString& out, QChar ch) {
    switch (ch.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\n': out += QLatin1String("<br/>"); break;
        // Dropped so that a CR LF pair gives one line break, not two.
        case '\r': break;
        default: out += ch;
    }
}

}  // namespace

// The ampersand has to be escaped too: a text that already reads &lt; becomes &amp;lt; and is
// shown as typed instead of turning into a bracket. Working byte by byte is sound for UTF-8, whose
// multi-byte characters contain no ASCII bytes. Quotes are left alone because RichToHtml escapes
// them itself.
std::string EscapeRich(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += ch;
        }
    }
    return out;
}

std::optional<QColor> ParseRichColor(std::string_view value) {
    return ParseColorValue(QString::fromUtf8(value.data(), qsizetype(value.size())));
}

QString RichToHtml(std::string_view rich) {
    const QString s = QString::fromUtf8(rich.data(), qsizetype(rich.size()));
    QString body;
    std::vector<OpenTag> open;

    for (qsizetype i = 0; i < s.size();) {
        const QChar ch = s[i];
        if (ch == '&') {
            static const std::array<QLatin1String, 3> kEscapes{QLatin1String("&lt;"), QLatin1String("&gt;"),
                                                               QLatin1String("&amp;")};
            bool matched = false;
            for (const QLatin1String& e : kEscapes) {
                if (QStringView(s).mid(i).startsWith(e, Qt::CaseInsensitive)) {
                    // The lower-case form is written whatever case the input used, and the index
                    // skips the whole escape so that its ampersand is not escaped a second time.
                    body += e;
                    i += e.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                body += QLatin1String("&amp;");
                ++i;
            }
            continue;
        }
        if (ch == '<') {
            const qsizetype end = s.indexOf('>', i + 1);
            const qsizetype nextOpen = s.indexOf('<', i + 1);
            // A bracket starts a tag only if its > comes before the next <. In "a < b <i>" the
            // first bracket fails this and is printed, and the second can still open the italic
            // tag.
            if (end > i && (nextOpen < 0 || nextOpen > end)) {
                const QString inner = s.mid(i + 1, end - i - 1);
                if (inner.startsWith('/')) {
                    const QString name = inner.mid(1).trimmed().toLower();
                    // The search runs from the innermost tag outwards, so a closing tag ends the
                    // latest open tag of its name. Without a match, control falls through and the
                    // bracket is printed literally.
                    auto it = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& t) { return t.name == name; });
                    if (it != open.rend()) {
                        // Close down to the matching tag and reopen the ones inside it, so the
                        // HTML stays well nested whatever order the tags were closed in.
                        const size_t target = size_t(open.rend() - it) - 1;
                        // For "<b>x<i>y</b>z" the stack is b, i and the target is 0: </i> and </b>
                        // are written, then <i> is reopened, so z stays italic but is no longer
                        // bold.
                        for (size_t k = open.size(); k-- > target;) body += CloseHtml(open[k].name);
                        std::vector<OpenTag> reopen(open.begin() + qsizetype(target) + 1, open.end());
                        open.resize(target);
                        for (const OpenTag& t : reopen) {
                            body += t.open;
                            open.push_back(t);
                        }
                        i = end + 1;
                        continue;
                    }
                } else if (auto tag = ParseOpenTag(inner)) {
                    body += tag->open;
                    open.push_back(*tag);
                    i = end + 1;
                    continue;
                }
            }
        }
        AppendEscaped(body, ch);
        ++i;
    }
    // A tag that was never closed styles the rest of the text and is closed here, innermost first.
    // The outer span keeps runs of spaces, which HTML would otherwise collapse.
    for (size_t k = open.size(); k-- > 0;) body += CloseHtml(open[k].name);
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + body + QStringLiteral("</span>");
}

}  // namespace ui
