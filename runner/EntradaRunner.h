#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// El arranque del programa: con un enlace "velmora://" lo entrega a la instancia que ya corre y acaba;
// sin enlace, o sin instancia, abre la ventana de la aplicación y corre el bucle de eventos.
namespace EntradaRunner {

inline constexpr const char16_t* marcaEnlace = u"velmora://";
inline constexpr const char16_t* tituloVentana = u"Velmora";
// Opción para medir el arranque: sale (con 0) en cuanto la ventana pinta su primer fotograma.
inline constexpr const char16_t* opcionSalirTrasPrimerFotograma = u"--salir-tras-primer-fotograma";

// El enlace del arranque: el primer argumento que empieza por "velmora://" (distingue mayúsculas).
std::optional<QString> enlaceDeArranque(const QStringList& argumentos);

// Los argumentos sin la ruta del programa; uno que no es UTF-8 válido queda vacío.
QStringList argumentosDe(int argc, char** argv);

// Carpeta del programa (la de /proc/self/exe, o la de argv[0]).
QString carpetaPrograma(const char* argv0);

int ejecutar(int argc, char** argv);

} // namespace EntradaRunner
