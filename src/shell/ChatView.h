#pragma once
// The back step (GoBack.cpp) drives the chat. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// The chat (Chat_WebSocket): emptied, its doubt forgotten, when a back step leaves it.
class ChatView {
public:
    virtual ~ChatView() = default;
    virtual void CleanMessages_View() = 0;
    virtual void Reset_FastdoubtID() = 0;
};
