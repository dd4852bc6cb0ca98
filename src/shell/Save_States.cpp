/*
 * Keeps the last classes mode as a word in the preferences and turns it back into a page change
 * through Screen_Controller.
 */
#include "shell/Save_States.h"

#include "platform/services/Prefs.h"
#include "shell/Screen_Controller.h"

void Save_States::Save(const std::string& value) {
    services().prefs->SetString("Last_Mode", value);
    services().prefs->Save();
}

// The caller names the key, which is "Last_Mode" for what Save wrote; any word but the two modes
// leaves the page unchanged.
void Save_States::Load(const std::string& nameKey) {
    const std::string mode = services().prefs->GetString(nameKey);
    Screen_Controller* sc = Lazy(screen_Controller);
    if (!sc) return;
    if (mode == "Live") sc->NavigateToPage(Page_Live);
    else if (mode == "Recorder") sc->NavigateToPage(Page_Recorder);
}
