#pragma once
// Answers take their keys from the app's own record declarations, so the local back end can
// never drift from what the app reads: every field of the record, nothing else.
#include <QJsonArray>
#include <QJsonObject>

#include "platform/json/Reflect.h"

namespace backend {

// Exactly the record's keys: texts as strings ("" when the source lacks them), numbers as
// numbers (0), lists as arrays ([]), nested records only when the source has them.
QJsonObject Shape(const json::RecordInfo& info, const QJsonObject& source);
QJsonArray ShapeList(const json::RecordInfo& info, const QJsonArray& source);

template <json::Record T>
QJsonObject Shape(const QJsonObject& source) {
    return Shape(json::InfoOf<T>(), source);
}

template <json::Record T>
QJsonArray ShapeList(const QJsonArray& source) {
    return ShapeList(json::InfoOf<T>(), source);
}

}  // namespace backend
