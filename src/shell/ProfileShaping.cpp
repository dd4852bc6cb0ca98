#include "shell/ProfileShaping.h"

#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "shell/Children_Screen.h"
#include "shell/PagesAndObjectsToHideByProfiles.h"

namespace {
// A name that finds nothing means the shaping is out of step with the scene: say so, and hide
// nothing in its place.
Object* Named(Engine& e, const char* name) {
    Object* o = e.FindObject(name);
    if (!o) Log(std::string("Profile shaping: no object named ") + name);
    return o;
}
}  // namespace

PagesAndObjectsToHideByProfiles* BuildProfileShaping(Engine& e, Object& holder) {
    auto* shaping = holder.AddComponent<PagesAndObjectsToHideByProfiles>();
    shaping->bnt_CoursesTab = Named(e, "bnt_CoursesTab");
    shaping->bnt_PlantoesTab = Named(e, "bnt_PlantoesTab");
    shaping->bnt_ActivityTab = Named(e, "bnt_ActivityTab");
    shaping->InputField_UserScreen_Sala = Named(e, "InputField_UserScreen_Sala");
    if (Object* o = Named(e, "Button_CalendlyToSelect")) shaping->Button_CalendlyToSelect = o->widgetAs<ui::Image>();
    if (Object* o = Named(e, "Button_ClassesToSelect")) shaping->Button_ClassesToSelect = o->widgetAs<ui::Image>();
    shaping->children_Screen = e.Find<Children_Screen>(true);
    return shaping;
}
