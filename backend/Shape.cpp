/*
 * Rebuilds a JSON object along a record's reflected field list, so the result's keys come from the
 * declaration and source keys outside it are dropped. Shape walks the fields and passes plain
 * values to Scalar, which coerces them to the declared kind; nested records recurse through Shape,
 * and lists of records go through ShapeList and back.
 */
#include "backend/Shape.h"

#include <QString>

namespace backend {
namespace {

QJsonValue Scalar(json::Kind kind, const QJsonValue& v) {
    switch (kind) {
    case json::Kind::Text:
        if (v.isString()) return v;
        if (v.isDouble()) return QString::number(v.toDouble());
        if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        // Null, missing, array and object values all end as an empty JSON string, not null.
        return QString();
    case json::Kind::Bool:
        return v.isBool() ? v.toBool() : v.toString() == QLatin1String("true");
    case json::Kind::Int:
        // Text "12" gives 12; text that does not parse gives 0.
        return v.isString() ? v.toString().toInt() : v.toInt();
    case json::Kind::Long:
        return v.isString() ? v.toString().toLongLong() : v.toInteger();
    case json::Kind::Float:
    case json::Kind::Double:
        return v.isString() ? v.toString().toDouble() : v.toDouble();
    default:
        return QJsonValue();
    }
}

}  // namespace

QJsonObject Shape(const json::RecordInfo& info, const QJsonObject& source) {
    QJsonObject out;
    for (const json::FieldInfo& f : info.fields) {
        const QString key = QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size()));
        const QJsonValue v = source.value(key);
        if (f.kind == json::Kind::Record) {
            if (v.isObject()) out.insert(key, Shape(f.record(), v.toObject()));
        } else if (f.kind == json::Kind::List) {
            // A missing or non-array value reads as an empty array, so the key is still written.
            const QJsonArray items = v.toArray();
            if (f.list->elem == json::Kind::Record) {
                out.insert(key, ShapeList(f.list->record(), items));
            } else {
                QJsonArray values;
                for (const QJsonValue& item : items) values.append(Scalar(f.list->elem, item));
                out.insert(key, values);
            }
        } else {
            out.insert(key, Scalar(f.kind, v));
        }
    }
    return out;
}

QJsonArray ShapeList(const json::RecordInfo& info, const QJsonArray& source) {
    QJsonArray out;
    for (const QJsonValue& item : source) {
        // Non-object items are skipped, so the result can be shorter than the source.
        if (item.isObject()) out.append(Shape(info, item.toObject()));
    }
    return out;
}

}  // namespace backend
