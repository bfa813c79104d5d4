#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Nombres de los ficheros de una exportación: la fecha de la tanda, el nombre de cada pantalla limpio
// de lo que un sistema de ficheros no admite y, entre nombres iguales (sin mirar mayúsculas), el número
// de orden. El texto no lleva la extensión.
//
//   «Sala», «sala», «Sala/1» a las 14:07 del 5 de marzo de 2025:
//   «Sala 05-03-2025 14.07», «sala (2) 05-03-2025 14.07», «Sala 1 05-03-2025 14.07»
namespace NombresExportar {

// Día, mes y año con guiones, un espacio y hora y minuto con punto; todo con dos cifras salvo el año.
QString fecha(const QDateTime& local);

// Sin \ / : * ? " < > | ni caracteres de control (cada uno, un espacio), los blancos seguidos en uno, sin
// blancos a los lados ni puntos o blancos al final, y sin nombres de dispositivo de Windows (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9, con cualquier extensión), que llevan un «_» tras la base: un fichero hecho
// aquí se abre en cualquier sistema. Vacío: «Pantalla».
QString limpio(const QString& nombre);

// Un nombre por pantalla, en orden, con la misma fecha.
QStringList nombres(const QStringList& nombresPantallas, const QString& fecha);

// El de un vídeo con varias pantallas: la primera, « y », cuántas más, « más » y la fecha.
QString variasEnUno(const QString& primera, int mas, const QString& fecha);

// La ruta con la extensión al final (sin mirar mayúsculas: «Planta.PNG» se queda).
QString conExtension(const QString& ruta, const QString& extension);

// Ruta de un fichero en una carpeta, con el separador del sistema.
QString enCarpeta(const QString& carpeta, const QString& nombre, const QString& extension);

} // namespace NombresExportar
