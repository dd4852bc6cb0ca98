// Start-up: the app and a bare Qt window, each started as its own process (offscreen) in the
// same run. For each: the wall time from the start of the process to the first frame of its
// window (the app: the login page), and then, once it has settled, the memory of the process
// and every process it started (RSS; PSS where the kernel gives it), and how many of those are
// browser helpers. The goal: no browser process before the booking page opens, and the app at
// the login page within 4.5x the bare window's memory.
//   bench_startup [--runs N] [--settle SECONDS]
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "platform/qt/WebEngineBrowser.h"
#include "platform/ui/Application.h"
#include "startup/FirstFrame.h"

namespace {

constexpr const char* kModeVariable = "ESCOLA_STARTUP_CHILD";

int RunAppChild(int argc, char** argv) {
    // As the app's own main does.
    WebEngineBrowser::PrepareProcess();
    ui::Application qapp(argc, argv);
    FirstFrame frame("AppWindow");
    qapp.installEventFilter(&frame);
    return RunApp(qapp, [](QWidget* window) { return std::make_shared<WebEngineBrowser>(window); });
}

// ---- /proc --------------------------------------------------------------------------------

struct ProcInfo {
    int pid = 0;
    int ppid = 0;
    std::string name;
};

std::vector<ProcInfo> AllProcesses() {
    std::vector<ProcInfo> out;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        out.push_back({pid, ppid, line.substr(open + 1, close - open - 1)});
    }
    return out;
}

std::vector<ProcInfo> TreeOf(int root) {
    const auto all = AllProcesses();
    std::vector<ProcInfo> tree;
    std::vector<int> frontier = {root};
    for (const auto& p : all)
        if (p.pid == root) tree.push_back(p);
    while (!frontier.empty()) {
        const int parent = frontier.back();
        frontier.pop_back();
        for (const auto& p : all)
            if (p.ppid == parent) {
                tree.push_back(p);
                frontier.push_back(p.pid);
            }
    }
    return tree;
}

// kB of a "Key:   123 kB" line of a /proc file; -1 when absent or unreadable.
long FieldKb(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

struct Memory {
    double rssMb = 0;       // the process alone
    double treeRssMb = 0;   // with every process it started
    double treePssMb = -1;  // -1: the kernel gives no PSS
    int processes = 0;
    int browsers = 0;
};

Memory MeasureTree(int root) {
    Memory m;
    long pss = 0;
    bool pssKnown = true;
    for (const auto& p : TreeOf(root)) {
        const std::string dir = "/proc/" + std::to_string(p.pid);
        const long rss = FieldKb(dir + "/status", "VmRSS");
        if (rss < 0) continue;
        ++m.processes;
        if (p.pid == root) m.rssMb = rss / 1024.0;
        m.treeRssMb += rss / 1024.0;
        const long one = FieldKb(dir + "/smaps_rollup", "Pss");
        if (one < 0) pssKnown = false;
        else pss += one;
        if (p.name.find("QtWebEngine") != std::string::npos) ++m.browsers;
    }
    if (pssKnown) m.treePssMb = pss / 1024.0;
    return m;
}

// ---- One start ------------------------------------------------------------------------------

struct Start {
    bool ok = false;
    double frameMs = 0;
    Memory memory;
};

// `program` is started with nothing stored (a new user's login page), offscreen.
// What the started programs print goes to `log`, so that the run prints only its table.
Start StartOnce(const std::string& program, const char* mode, double settleSeconds, const std::string& log) {
    Start result;
    QTemporaryDir home;  // no stored login, nothing cached: the login page as a new user sees it
    int out[2];
    if (!home.isValid() || pipe(out) != 0) return result;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        if (const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600); err >= 0) dup2(err, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string h = home.path().toStdString();
        if (mode) setenv(kModeVariable, mode, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", h.c_str(), 1);
        setenv("XDG_DATA_HOME", (h + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (h + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", h.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(child, child);
    close(out[1]);
    std::string seen;
    char buffer[256];
    while (seen.find(kFirstFrameLine) == std::string::npos) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
    }
    if (seen.find(kFirstFrameLine) != std::string::npos) {
        result.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        result.memory = MeasureTree(child);
        result.ok = true;
    }
    // The child's own process group: the app and whatever it started.
    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(out[0]);
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Summary {
    double frameMs = 0, rssMb = 0, treeRssMb = 0, treePssMb = -1;
    int processes = 0, browsers = 0;
};

Summary Summarise(const std::vector<Start>& starts) {
    std::vector<double> frame, rss, tree, pss;
    Summary s;
    for (const auto& st : starts) {
        frame.push_back(st.frameMs);
        rss.push_back(st.memory.rssMb);
        tree.push_back(st.memory.treeRssMb);
        if (st.memory.treePssMb >= 0) pss.push_back(st.memory.treePssMb);
        s.processes = std::max(s.processes, st.memory.processes);
        s.browsers = std::max(s.browsers, st.memory.browsers);
    }
    s.frameMs = Median(frame);
    s.rssMb = Median(rss);
    s.treeRssMb = Median(tree);
    if (pss.size() == starts.size()) s.treePssMb = Median(pss);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv(kModeVariable)) return RunAppChild(argc, argv);

    int runs = 3;
    double settle = 2.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--settle") settle = std::max(0.0, std::atof(argv[i + 1]));
    }
    const std::string self = QFileInfo("/proc/self/exe").canonicalFilePath().toStdString();
    const std::string bareWindow = QFileInfo(QString::fromStdString(self)).dir().filePath("startup_bare_window").toStdString();
    const std::string log = self + ".log";
    std::remove(log.c_str());
    std::map<std::string, std::vector<Start>> starts;
    // Interleaved, so that a busy moment of the machine falls on both.
    for (int r = 0; r < runs; ++r)
        for (const bool isApp : {false, true}) {
            const Start s = isApp ? StartOnce(self, "app", settle, log) : StartOnce(bareWindow, nullptr, settle, log);
            if (!s.ok) {
                std::fprintf(stderr, "startup: the %s showed no frame\n", isApp ? "app" : "bare window");
                return 1;
            }
            starts[isApp ? "app" : "bare"].push_back(s);
        }
    const Summary bare = Summarise(starts["bare"]), app = Summarise(starts["app"]);
    std::printf("start-up, median of %d runs, memory %.1f s after the first frame\n", runs, settle);
    std::printf("%-22s %12s %12s %16s %16s %10s %9s\n", "", "frame (ms)", "RSS (MB)", "+children RSS", "+children PSS",
                "processes", "browsers");
    for (const auto& [name, s] : {std::pair<const char*, Summary>{"bare Qt window", bare}, {"app at the login page", app}}) {
        char pss[32] = "n/a";
        if (s.treePssMb >= 0) std::snprintf(pss, sizeof pss, "%.1f", s.treePssMb);
        std::printf("%-22s %12.0f %12.1f %16.1f %16s %10d %9d\n", name, s.frameMs, s.rssMb, s.treeRssMb, pss, s.processes,
                    s.browsers);
    }
    const double ratio = bare.treeRssMb > 0 ? app.treeRssMb / bare.treeRssMb : 0;
    std::printf("ratio app/bare (process and children, RSS): %.2fx (goal: at most 4.5x)", ratio);
    if (app.treePssMb >= 0 && bare.treePssMb > 0) std::printf("; PSS: %.2fx", app.treePssMb / bare.treePssMb);
    std::printf("; browser processes at the login page: %d (goal: 0)\n", app.browsers);
    return 0;
}
