#pragma once
class QWidget;
struct Services;

// Fills the preferences, credentials, device, clock, URL opener, browser, notifications,
// clipboard, sound and push members of `services` with their real desktop forms (the others are
// left as they are). `window` is the phone-sized window the device reports as its screen. Probes
// the keyring once (about a second at most).
void AddSystemServices(Services& services, QWidget* window);
