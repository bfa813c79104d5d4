#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Textos de Qt legibles en los mensajes de GoogleTest.
inline void PrintTo(const QString& texto, std::ostream* salida)
{
    *salida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& lista, std::ostream* salida)
{
    *salida << '[' << lista.join(u", ").toStdString() << ']';
}
