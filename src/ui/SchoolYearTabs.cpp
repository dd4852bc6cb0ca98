/*
 * Makes the year tabs and carries a click from one tab to both class pages. The template builds a
 * button with its label and ties them to a GetLevel, whose Start sets the text and the click
 * listener. A click stores the year first, then has each page that is found mark its tab and
 * reload. The page strips restyle their tabs through TabsOf and ShowSelected.
 */
#include "ui/SchoolYearTabs.h"

#include <QPainter>
#include <QVBoxLayout>

#include "platform/services/Prefs.h"
#include "platform/ui/Color.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"

namespace {
namespace palette = ui::palette;

constexpr int kTabWidth = 112;
}  // namespace

void GetLevel::Start() {
    if (Title) Title->SetText(title);
    if (RecordedYearPage* page = subjectUser.get()) page->ShowInTabControl_Index(levelid);
    if (LiveYearPage* lives = Lazy(get_Lives, true)) lives->ShowInTabControl_Index(levelid);
    if (button) {
        // The listener holds a reference that reads empty once the tab is gone, so a late click
        // does nothing.
        Ref<GetLevel> self(this);
        button->SetListener([self] {
            if (self) self->Apply_CustomLevelID(self->levelid);
        });
    }
}

// The argument is ignored: the tab's own levelid is what gets stored and shown.
void GetLevel::Apply_CustomLevelID(const std::string& /*levelID*/) {
    Prefs& prefs = *services().prefs;
    // With live "_live" the key is "Custom_LevelID_live", so each strip keeps its own year. It is
    // written before the reloads below because they ask for the stored year.
    prefs.SetString("Custom_LevelID" + live, levelid);
    prefs.Save();
    if (RecordedYearPage* page = subjectUser.get()) {
        page->ShowInTabControl_Index(levelid);
        page->ReloadForYear();
    }
    if (LiveYearPage* lives = Lazy(get_Lives, true)) {
        lives->ShowInTabControl_Index(levelid);
        lives->ReloadForYear();
    }
}

void GetLevel::ShowSelected(bool selected, const QImage& background) {
    if (button) button->SetPicture(background);
    if (Title) Title->SetColor(selected ? ui::Color32(0, 0, 0, 255) : ui::Color32(255, 203, 0, 255));
}

std::vector<GetLevel*> GetLevel::TabsOf(const Object* strip) {
    std::vector<GetLevel*> out;
    if (strip)
        for (Object* child : strip->children())
            if (GetLevel* tab = child->GetComponent<GetLevel>()) out.push_back(tab);
    return out;
}

QImage LevelTabBackground(bool selected) {
    // Drawn at twice the tab's size, 224 by 76 pixels for a 112 by 38 tab.
    QImage img(kTabWidth * 2, kLevelTabHeight * 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is 3 pixels wide and reaches 1.5 beyond this rectangle, so the inset of 3 keeps
    // it from being cut at the edges.
    const QRectF r(3, 3, img.width() - 6, img.height() - 6);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::Accent.ToQColor());
    } else {
        p.setPen(QPen(palette::Accent.ToQColor(), 3));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(r, 30, 30);
    return img;
}

Template LevelTabTemplate() {
    return [](Object& parent) -> Object* {
        Object* o = parent.CreateChild("Level");
        auto* button = o->SetWidget(new ui::Button);
        // White as the tint leaves the picture's own colours unchanged.
        button->SetColor(ui::Color::White());
        button->SetPicture(LevelTabBackground(false));
        button->setFixedSize(kTabWidth, kLevelTabHeight);
        button->setCursor(Qt::PointingHandCursor);
        auto* inner = ui::InstallLayout(button, new QVBoxLayout);
        inner->setContentsMargins(2, 0, 2, 0);
        auto* label = o->CreateChild("Title")->SetWidget(new ui::Label);
        label->SetFontSize(ui::text_size::Small);
        label->SetBold(true);
        label->SetAlignment(Qt::AlignCenter);
        label->SetWordWrap(true);  // "1ª Série do Ensino Médio" takes two lines rather than being cut
        label->SetColor(ui::Color32(255, 203, 0, 255));
        // The label lies over the button, so it lets clicks through to it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* tab = o->AddComponent<GetLevel>();
        tab->Title = label;
        tab->button = button;
        return o;
    };
}

