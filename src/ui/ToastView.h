#pragma once
class Engine;
class Object;
class Toast;

// Builds the toast's scene objects: an overlay object "Toast" (with the Toast component) that
// fills its parent's area (the whole scene when parent is null) and holds the lower panel
// "ToastPanel" (a rounded dark panel near the bottom, text "txtMessage") and the banner
// "UpperPanel" (near the top, background image in the toast's defaultColor, text
// "txtMessage_Upper", with a ColorBG whose image 0 is that background). Both panels start
// hidden. The overlay takes no clicks: only a shown panel covers what lies below it, so the
// pages keep working under it. Build it after the pages so that it draws over them (it also
// comes to the front whenever a panel is shown).
Toast* BuildToast(Engine& engine, Object* parent = nullptr);
