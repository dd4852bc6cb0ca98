#pragma once
// One school-year tab. The recorded-classes page and the live-classes page build their strips
// from the same template (LevelTabTemplate in RecordedViews.h); a tab click stores the chosen
// year for its own page ("Custom_LevelID" + live) and reloads both pages.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class GetSubjectUser;
class Get_Lives;

class GetLevel final : public Component {
public:
    static constexpr const char* kLive = "_live";

    std::string levelid;
    std::string title;
    std::string live;            // "" on the recorded-classes page, "_live" on the live-classes page
    QPointer<ui::Label> Title;   // the tab's label
    QPointer<ui::Button> button; // the tab itself
    Ref<GetSubjectUser> subjectUser;
    Ref<Get_Lives> get_Lives;  // reloaded by a click on either strip; looked up when empty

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
