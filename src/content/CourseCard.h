#pragma once
// One course card of the home rows and of the category page: picture, title and progress.
#include <QImage>
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/CacheImage.h"

class AllCourses;
class GoBack;
class Screen_Controller;
class Toast;

class CourseCard final : public Component {
public:
    static constexpr const char* kComingSoon = "Em breve!";

    QPointer<ui::Image> imgCourse;
    QPointer<ui::Slider> sliderProgress;  // 0 to 1
    QPointer<ui::Label> txtProgress;
    float progressValue = 0;
    std::string userid;
    std::string urlCourse;   // the picture loaded each time the card becomes active
    std::string comingsoon;  // "true": the course is not open yet
    std::string profileid;
    int categoryid = 0;
    int page = 0;
    std::string thumbUrl;
    QPointer<ui::Label> LabelName;
    CacheImage cacheImage;
    Ref<AllCourses> allCourses;
    Ref<Toast> toast;
    std::string CourseID;
    Ref<Screen_Controller> screen_Controller;
    QImage defaultImage;  // what imgCourse shows until its picture arrives
    Ref<GoBack> goBack;
    QPointer<ui::Button> button;  // the whole card

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    // Opens the course page, or says the course is coming soon.
    void Infos_Course();
    void LoadImages_Courses(std::string url);
    void Reload_ProgressSeasons();

    // The slider at `share` and the text of the slider's value ("50%").
    void SetProgress(float share);
    // Runs Infos_Course on a tap.
    void BindButton();

private:
    void LookUp();
};
