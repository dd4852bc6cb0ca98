// The source folders depend one way: platform <- records <- ui <- shell <- {content, doubts,
// liveclasses, appointments} <- devtools <- app. A folder that includes one above it is a fault,
// and so is one of the four content subsystems including another of them, and a folder of src/
// that has no place in the order.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace {

struct Layer {
    const char* folder;
    int level;  // the four content subsystems share one level
};

constexpr Layer kLayers[] = {
    {"platform", 0}, {"records", 1},     {"ui", 2},           {"shell", 3},    {"content", 4},
    {"doubts", 4},   {"liveclasses", 4}, {"appointments", 4}, {"devtools", 5}, {"app", 6},
};

const Layer* LayerOf(const QString& folder) {
    for (const Layer& layer : kLayers)
        if (folder == QLatin1String(layer.folder)) return &layer;
    return nullptr;
}

// Checks the folders of one source root (a src/ folder) against the order.
class LayerCheck {
public:
    explicit LayerCheck(const QString& srcRoot) : root_(QDir(srcRoot).canonicalPath()) {}

    // The faults of one file below the root, one line each.
    QStringList FaultsOfFile(const QString& path) const {
        QStringList out;
        const QString from = FolderOf(path);
        const Layer* fromLayer = LayerOf(from);
        for (const Include& inc : IncludesOf(path)) {
            const QString to = FolderOf(inc.target);
            if (to == from) continue;
            const QString line = Shown(path) + ": " + inc.line + " (" + Shown(inc.target) + ")";
            const Layer* toLayer = LayerOf(to);
            if (!fromLayer) {
                out << line + ": from a folder the order does not know";
            } else if (!toLayer) {
                out << line + ": reaches a folder the order does not know";
            } else if (toLayer->level > fromLayer->level) {
                out << line + ": reaches a folder above it";
            } else if (toLayer->level == fromLayer->level) {
                out << line + ": reaches another content subsystem";
            }
        }
        return out;
    }

    // Every folder of the root that the order does not know, and the faults of every file.
    QStringList Faults() const {
        QStringList out;
        for (const QString& folder : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!LayerOf(folder)) out << "src/" + folder + ": a folder the order does not know";
        QDirIterator it(root_, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << FaultsOfFile(it.next());
        return out;
    }

    // How many includes of a folder's files reach one of our files (the real tree must have some).
    int ProjectIncludesOf(const QString& folder) const {
        int n = 0;
        QDirIterator it(root_ + "/" + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) n += int(IncludesOf(it.next()).size());
        return n;
    }

private:
    struct Include {
        QString line;    // as written
        QString target;  // the file it names
    };

    // The includes of a file that name one of our files.
    std::vector<Include> IncludesOf(const QString& path) const {
        std::vector<Include> out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << path.toStdString() << ": cannot be read";
            return out;
        }
        // Both quote forms, with or without a space after "include".
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                                QRegularExpression::MultilineOption);
        const QString dir = QFileInfo(path).absolutePath();
        for (auto it = include.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
            const auto m = it.next();
            const QString target = Resolve(dir, m.captured(1));
            if (!target.isEmpty()) out.push_back({m.captured(0).trimmed(), target});
        }
        return out;
    }

    // The file an include names: from the root first, then from the including file's folder.
    QString Resolve(const QString& includingDir, const QString& written) const {
        for (const QString& base : {root_, includingDir}) {
            const QFileInfo file(base + "/" + written);
            if (file.isFile()) {
                const QString canonical = file.canonicalFilePath();
                if (canonical.startsWith(root_ + "/")) return canonical;
            }
        }
        return {};
    }

    // The folder of src/ a file lies in.
    QString FolderOf(const QString& path) const {
        return QFileInfo(path).canonicalFilePath().mid(root_.size() + 1).section('/', 0, 0);
    }

    QString Shown(const QString& path) const { return "src/" + QFileInfo(path).canonicalFilePath().mid(root_.size() + 1); }

    QString root_;
};

// A small source tree to try the checker on.
class SourceLayers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* file : {"doubts/StudentArea.h", "shell/Page.h", "content/Card.h", "liveclasses/Here.h",
                                 "platform/runtime/Runtime.h", "app/Scenes.h", "newfolder/Thing.h"})
            Write(file, "#pragma once\n");
    }

    QString Write(const QString& relative, const QString& text) {
        const QString path = src() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toUtf8());
        return path;
    }

    QString src() const { return dir_.path() + "/src"; }

    QTemporaryDir dir_;
};

TEST_F(SourceLayers, CatchesEveryFormOfAnIncludeThatBreaksTheOrder) {
    struct Case {
        const char* file;  // below src/
        const char* line;
        const char* fault;  // part of the expected fault, or "" for none
    };
    const Case cases[] = {
        {"liveclasses/A.cpp", "#include \"doubts/StudentArea.h\"", "another content subsystem"},
        {"liveclasses/A.cpp", "#include \"../doubts/StudentArea.h\"", "another content subsystem"},
        {"liveclasses/A.cpp", "#include <doubts/StudentArea.h>", "another content subsystem"},
        {"liveclasses/A.cpp", "#include\"doubts/StudentArea.h\"", "another content subsystem"},
        {"liveclasses/A.cpp", "#include<doubts/StudentArea.h>", "another content subsystem"},
        {"liveclasses/A.cpp", "  #  include \"doubts/StudentArea.h\"", "another content subsystem"},
        {"shell/A.h", "#include \"content/Card.h\"", "above it"},
        {"shell/A.h", "#include \"../app/Scenes.h\"", "above it"},
        {"platform/runtime/A.h", "#include \"../../shell/Page.h\"", "above it"},
        {"shell/A.h", "#include \"newfolder/Thing.h\"", "reaches a folder the order does not know"},
        {"newfolder/A.h", "#include \"shell/Page.h\"", "from a folder the order does not know"},
        // What the order allows.
        {"liveclasses/A.cpp", "#include \"shell/Page.h\"", ""},
        {"liveclasses/A.cpp", "#include <shell/Page.h>", ""},
        {"liveclasses/A.cpp", "#include \"../shell/Page.h\"", ""},
        {"liveclasses/A.cpp", "#include \"Here.h\"", ""},
        {"liveclasses/A.cpp", "#include <vector>", ""},
        {"liveclasses/A.cpp", "#include \"doubts/Missing.h\"", ""},
        {"app/A.cpp", "#include \"platform/runtime/Runtime.h\"", ""},
    };
    const LayerCheck check(src());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const QString path = Write(c.file, QString::fromUtf8(c.line) + "\n");
        const QStringList faults = check.FaultsOfFile(path);
        if (*c.fault) {
            EXPECT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            if (!faults.isEmpty()) {
                EXPECT_TRUE(faults[0].contains(QString::fromUtf8(c.fault))) << faults[0].toStdString();
            }
        } else {
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
    }
}

TEST_F(SourceLayers, NamesAFolderOfSrcThatTheOrderDoesNotKnow) {
    const QStringList faults = LayerCheck(src()).Faults();
    EXPECT_TRUE(faults.contains("src/newfolder: a folder the order does not know")) << faults.join('\n').toStdString();
}

TEST_F(SourceLayers, EveryFolderHasItsPlaceAndIncludesOnlyWhatTheOrderAllows) {
    const LayerCheck check(QStringLiteral(ESCOLA_SOURCE_DIR) + "/src");
    for (const Layer& layer : kLayers) EXPECT_GT(check.ProjectIncludesOf(layer.folder), 0) << layer.folder;
    for (const QString& line : check.Faults()) ADD_FAILURE() << line.toStdString();
}

}  // namespace
