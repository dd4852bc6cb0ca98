#pragma once
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "ui/CacheImage.h"

// One row of the live and the recorded class lists. The list's row holder writes these fields
// every time the row is bound to a class; the card's own start runs once, after its first
// binding.
class Lives_Cards : public Component {
public:
    int index = 0;                       // the class's position in its answer
    QPointer<ui::Label> Title;           // row number and title
    QPointer<ui::Label> Description;
    QPointer<ui::Label> txtVideoDuration;  // optional
    std::string url;                     // as the holder writes it: two leading blanks
    std::string schoolid;
    std::string levelid;
    std::string subjectid;
    std::string roomid;
    std::string profileid;
    std::string videoType;
    std::string videoDuration;
    std::string thumb;
    bool isLive = false;
    bool isClasses = false;
    bool isCourses = false;
    bool videoWatchedFull = false;
    std::string ClassID;
    std::string SeasonID;
    std::string SubjectID;
    std::string SchoolID;
    std::string UserID;
    std::string Custom_LevelID;
    bool canOpenURL = false;
    CacheImage cacheImage;               // the thumbnail slot

    // Runs once, after the first binding. The card's buttons, launch and roll-call actions are
    // set up here once the live-classes page exists.
    void Start() override {}
};
