#pragma once
#include <string_view>

#include "platform/runtime/Runtime.h"

class Login_Main;

// The start-up gate of the login scene: each start-up job that succeeds adds one to `result`;
// the first time the count exceeds 4 the gate fires, once, and the form opens the main scene a
// frame later.
class Result final : public Component {
public:
    int result = 0;
    bool call = false;       // the gate has fired
    Ref<Login_Main> login_Main;  // scene data; looked up when empty

    void LateUpdate() override;
    // A line break and the text, to the debug log.
    void Log(std::string_view errorLog);
};
