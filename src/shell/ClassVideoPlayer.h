#pragma once
// The video page as the cards of other pages reach it: a card fills what the page needs to play
// its class, opens the page and hands this over. The page's component implements it.
#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

// One class to play, as its card holds it.
struct ClassVideo {
    bool isClasses = false;
    bool isCourses = false;
    std::string ClassID, SeasonID, SubjectID;
    bool videoWatchedFull = false;
    std::optional<std::string> title;  // absent for a card without a title label
    std::string link;
};

class ClassVideoPlayer : public Component {
public:
    // Plays a live-classes card's video from its start in the live layout (no notes); the caller
    // has already opened the video page.
    virtual void PlayLiveClass(const ClassVideo& video) = 0;
};
