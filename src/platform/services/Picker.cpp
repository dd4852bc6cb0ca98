/*
 * Gives each permission answer its fixed name; a value outside the enum falls past the switch and
 * reads as "Denied".
 */
#include "platform/services/Picker.h"

std::string_view PermissionName(Permission p) {
    switch (p) {
        case Permission::Denied: return "Denied";
        case Permission::Granted: return "Granted";
        case Permission::ShouldAsk: return "ShouldAsk";
        case Permission::Unavailable: return "Unavailable";
    }
    return "Denied";
}
