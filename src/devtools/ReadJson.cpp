/*
 * Fetches the home rows when the component starts, holds them in memory and saves them as JSON,
 * with each outcome put on a label. The start hook launches a coroutine that waits for the request
 * helper to fill a local list. That list is moved into `homeCourses` before the writer runs,
 * because the writer serialises the member and takes no rows as an argument. A write problem comes
 * back as a string, which the coroutine both logs and shows.
 */
#include "devtools/ReadJson.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/ImageDownloader.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/RichText.h"
#include "shell/StoredLogin.h"

void ReadJson::Start() {
    if (!services().http) {
        Show("<Color=Magenta>Erro no Load INICIAL: " + ui::EscapeRich("no HTTP client") + "</Color>");
        return;
    }
    StartRoutine(GetHomeCourses());
}

void ReadJson::Show(const std::string& rich) {
    // The label is looked up on the component's own object when none was assigned; with neither,
    // the status text is dropped.
    if (!_result) _result = gameObject()->widgetAs<ui::Label>();
    if (!_result) return;
    // The status strings carry colour tags, so callers must escape whatever text they put between
    // them.
    _result->SetRich(true);
    _result->SetText(rich);
}

std::string ReadJson::FilePath() const {
    const ImageDownloader* files = services().imageDownloader.get();
    const std::string base = files ? files->BaseFolder(CacheDirectory::PackagedAssets) : std::string();
    if (base.empty()) return {};
    return QDir(QString::fromStdString(base)).filePath(kFile).toStdString();
}

bool ReadJson::WriteFile(std::string* error) const {
    const std::string path = FilePath();
    if (path.empty()) {
        *error = "no packaged-assets folder on this device";
        return false;
    }
    const QString qpath = QString::fromStdString(path);
    if (!QDir().mkpath(QFileInfo(qpath).absolutePath())) {
        *error = "could not create the folder of " + path;
        return false;
    }
    QSaveFile file(qpath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString().toStdString();
        return false;
    }
    // The target file is replaced only by commit(): a short write or a failed commit returns here
    // with the previous file still in place.
    const std::string text = json::Write(homeCourses);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

Routine ReadJson::GetHomeCourses() {
    // The user id as stored when each attempt goes out.
    RequestMaker next = [this] {
        const QueryParams query{{"userid", services().prefs->GetString("UserID")}};
        return DeadlinedJson("GET", RestUrl(services(), "/prod/course", query));
    };
    FailureNote failed = [this](const std::string& problem) {
        Log("Trying get API again!");
        Show(ui::EscapeRich(problem) + "\n");
    };
    List<Getdata_db::HomeCourses> rows;
    HttpReply reply;
    // `rows` and `reply` live in the coroutine's frame, so what points at them stays valid while
    // the request is under way.
    co_await SendUntilRead(*services().http, std::move(next), "Home - API", ReadsInto(rows), &reply, std::move(failed));
    Log("Home - API: " + LogExcerpt(reply.text));
    homeCourses = std::move(rows);
    std::string error;
    if (!WriteFile(&error)) {
        Log("ReadJson: " + error);
        Show("<Color=RED>Home Error: " + ui::EscapeRich(error) + "</Color>");
        co_return;
    }
    Show("Home: Sucessfull! \n" + ui::EscapeRich(reply.text));
}
