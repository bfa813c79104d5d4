#pragma once

#include <QByteArray>
#include <QStringList>

// Documentos PDF que hacen las pruebas de los visores: páginas con sus líneas de texto, y uno cifrado.
namespace DocumentosPrueba {

// Un PDF de `paginas` páginas; cada una lleva "Página N" y las líneas de `lineas` (las mismas en todas).
QByteArray pdf(int paginas, const QStringList& lineas = {});
// Un PDF cifrado con una contraseña de usuario que no se da: no se abre sin ella.
QByteArray pdfConContrasena();

} // namespace DocumentosPrueba
