/*
 * Makes random identifiers; Id128 leaves out QUuid's usual braces and dashes.
 */
#include "platform/services/Guid.h"

#include <QUuid>

std::string NewGuid() { return QUuid::createUuid().toString(QUuid::Id128).toLower().toStdString(); }
