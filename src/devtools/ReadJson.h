#pragma once
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

// Downloads the home rows and writes them to "Jsons/HomeCourses.json" in the app's packaged
// assets, showing how it went in `_result`. Nothing reads the file.
class ReadJson final : public Component {
public:
    QPointer<ui::Label> _result;              // rich text: the status display
    List<Getdata_db::HomeCourses> homeCourses;

    static constexpr const char* kFile = "Jsons/HomeCourses.json";

    void Start() override;
    Routine GetHomeCourses();
    // The file's path; empty when this device has no packaged-assets folder.
    std::string FilePath() const;

private:
    void Show(const std::string& rich);
    // Writes the rows through a temporary file, so a failure never leaves half a file.
    bool WriteFile(std::string* error) const;
};
