#pragma once
#include <string>

#include "platform/runtime/Runtime.h"
#include "shell/Page.h"

class Screen_Controller;

// Remembers which classes mode was open ("Live" or "Recorder") and opens it again.
class Save_States final : public Component {
public:
    Ref<Screen_Controller> screen_Controller;
    Page* Page_Live = nullptr;      // scene data
    Page* Page_Recorder = nullptr;  // scene data

    void Save(const std::string& value);
    void Load(const std::string& nameKey);
};
