#pragma once
// The school-year tab strip that the recorded-classes page and the live-classes page share: one
// tab per year, built from LevelTabTemplate. A tab click stores the chosen year for its own page
// ("Custom_LevelID" + live) and reloads both pages, each reached through the interface it
// implements, so neither page names the other.
#include <QImage>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// A page whose classes follow the chosen school year.
class SchoolYearPage : public Component {
public:
    // Marks the stored year's tab as chosen and scrolls the strip to it.
    virtual void ShowInTabControl_Index(const std::string& index) = 0;
    // Asks again for the page's classes of the stored year.
    virtual void ReloadForYear() = 0;
};

// The recorded-classes page and the live-classes page, told apart by the tabs' lookups.
class RecordedYearPage : public SchoolYearPage {};
class LiveYearPage : public SchoolYearPage {};

// One school-year tab.
class GetLevel final : public Component {
public:
    static constexpr const char* kLive = "_live";

    std::string levelid;
    std::string title;
    std::string live;            // "" on the recorded-classes page, "_live" on the live-classes page
    QPointer<ui::Label> Title;   // the tab's label
    QPointer<ui::Button> button; // the tab itself
    Ref<RecordedYearPage> subjectUser;
    Ref<LiveYearPage> get_Lives;  // reloaded by a click on either strip; looked up when empty

    void Start() override;
    void Apply_CustomLevelID(const std::string& levelID);

    // The tab's look: the chosen tab has the selected background and a black label.
    void ShowSelected(bool selected, const QImage& background);

    // The tabs of a strip, in order (none for a missing strip).
    static std::vector<GetLevel*> TabsOf(const Object* strip);
    // Replaces the strip's tabs with one from `tmpl` per year record, titled and numbered by it;
    // `bind` finishes each tab for its page.
    template <class Years, class Bind>
    static void FillStrip(Object& strip, const Template& tmpl, const Years& years, Bind&& bind) {
        for (Object* child : strip.children()) strip.engine().Destroy(child);
        for (const auto& year : years) {
            if (!year) continue;
            Object* o = strip.engine().Instantiate(tmpl, strip);
            GetLevel* tab = o ? o->GetComponent<GetLevel>() : nullptr;
            if (!tab) continue;
            tab->title = year->title.Str();
            tab->levelid = year->levelid.Str();
            bind(*tab);
        }
    }
};

// The height of a tab; a strip leaves a little room around it.
inline constexpr int kLevelTabHeight = 38;

// One school-year tab (a GetLevel with its button and label); the page that builds a strip
// fills levelid, title, live and subjectUser before the tab starts.
Template LevelTabTemplate();
// The tab backgrounds: the chosen tab's and the others'.
QImage LevelTabBackground(bool selected);
