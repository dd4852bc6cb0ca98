// The source folders depend one way: platform below the shared UI and the records, those below
// the shell, the shell below the app. A lower folder that includes a higher one is a fault.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Every project include of the files under src/<folder>, as "file: include".
QStringList IncludesOf(const QString& folder) {
    QStringList out;
    const QString root = QStringLiteral(ESCOLA_SOURCE_DIR) + "/src/" + folder;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) out << path.mid(root.size() + 1) + ": " + m.next().captured(1);
    }
    return out;
}

TEST(SourceLayers, NoFolderIncludesOneAboveIt) {
    struct Layer {
        const char* folder;
        QStringList above;
    };
    const Layer layers[] = {
        {"platform", {"ui/", "records/", "shell/", "app/"}},
        {"records", {"ui/", "shell/", "app/"}},
        {"ui", {"shell/", "app/"}},
        {"shell", {"app/"}},
    };
    for (const Layer& layer : layers) {
        const QStringList includes = IncludesOf(layer.folder);
        EXPECT_FALSE(includes.isEmpty()) << layer.folder;
        for (const QString& line : includes) {
            const QString target = line.section(": ", 1);
            for (const QString& higher : layer.above)
                EXPECT_FALSE(target.startsWith(higher)) << "src/" << layer.folder << "/" << line.toStdString();
        }
    }
}

}  // namespace
