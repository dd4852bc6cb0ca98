#pragma once
#include <string>

#include "platform/services/Services.h"

class QWidget;

// Every service in its real desktop form. `window` is the phone-sized window.
Services MakeRealServices(QWidget* window, const Backend& backend);
