#pragma once
// Object name of element i of a control array: "Name(i)".
#include <QString>

namespace krv {

inline QString item(QStringView name, int i)
{
    return name.toString() + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

inline QString item(const char *name, int i)
{
    return item(QString::fromLatin1(name), i);
}

} // namespace krv
