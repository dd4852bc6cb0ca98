#pragma once
// Small helpers shared by the store's source files.
#include <initializer_list>

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTime>

namespace backend::util {

inline QString Str(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// A composite key: the parts joined by "_", as the app's records name them.
inline QString Key(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QLatin1Char('_'));
}

inline bool Contains(const QJsonArray& list, const QString& value) {
    for (const QJsonValue& v : list) {
        if (v.toString() == value) return true;
    }
    return false;
}

// `day` days from `today` at "HH:mm" or "HH:mm:ss".
inline QDateTime At(const QDate& today, int day, const QString& time) {
    QTime t = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = QTime::fromString(time, QStringLiteral("HH:mm"));
    if (!t.isValid()) t = QTime(0, 0);
    return QDateTime(today.addDays(day), t);
}

// Replaces the entry whose `key` field equals the new one's, or appends it.
inline void Upsert(QJsonArray& list, const char* key, const QJsonObject& item) {
    const QString k = Str(item, key);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (Str(list[i].toObject(), key) == k) {
            list[i] = item;
            return;
        }
    }
    list.append(item);
}

inline bool RemoveWhere(QJsonArray& list, const char* key, const QString& value) {
    bool removed = false;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (Str(list[i].toObject(), key) == value) {
            list.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

// An ASCII name for picture addresses: "Matemática" -> "matematica".
inline QString Slug(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) out += c.toLower();
        else if (c.isSpace() || c == QLatin1Char('_')) out += QLatin1Char('-');
    }
    return out;
}

}  // namespace backend::util
