// The source folders depend one way: platform <- records <- ui <- shell <- {content, doubts,
// liveclasses, appointments} <- devtools <- app. A folder that includes one above it is a fault,
// and so is one of the four content subsystems including another of them.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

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

struct Include {
    QString file;    // below src/<folder>
    QString target;  // as written
};

// Every project include of the files under src/<folder>.
std::vector<Include> IncludesOf(const QString& folder) {
    std::vector<Include> out;
    const QString root = QStringLiteral(ESCOLA_SOURCE_DIR) + "/src/" + folder;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) out.push_back({path.mid(root.size() + 1), m.next().captured(1)});
    }
    return out;
}

// The includes of every folder that reach a folder `offends` picks out, one line each.
template <class Offends>
QStringList Offending(Offends offends) {
    QStringList out;
    for (const Layer& layer : kLayers) {
        const std::vector<Include> includes = IncludesOf(layer.folder);
        EXPECT_FALSE(includes.empty()) << layer.folder;
        for (const Include& inc : includes) {
            const Layer* target = LayerOf(inc.target.section('/', 0, 0));
            if (target && target != &layer && offends(layer, *target))
                out << QStringLiteral("src/%1/%2: #include \"%3\"").arg(layer.folder, inc.file, inc.target);
        }
    }
    return out;
}

TEST(SourceLayers, NoFolderIncludesOneAboveIt) {
    const QStringList faults = Offending([](const Layer& from, const Layer& to) { return to.level > from.level; });
    for (const QString& line : faults) ADD_FAILURE() << line.toStdString();
}

TEST(SourceLayers, ContentSubsystemsIncludeNoneOfOneAnother) {
    const QStringList faults = Offending([](const Layer& from, const Layer& to) { return to.level == from.level; });
    for (const QString& line : faults) ADD_FAILURE() << line.toStdString();
}

}  // namespace
