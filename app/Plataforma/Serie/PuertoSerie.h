#pragma once

#include "app_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Paridad de una línea serie (8 bits de datos, 1 de parada, sin control de flujo: lo único que se abre).
enum class Paridad
{
    ninguna,
    par,
    impar
};

// Un puerto serie del sistema. Nada bloquea: leer y escribir toman lo que haya sin esperar, y las esperas
// vuelven en cuanto el puerto está listo o pasado su plazo. Un resultado negativo es un error del puerto,
// cuyo texto da `error()`. Un objeto lo usa un solo hilo.
class APP_EXPORT PuertoSerie
{
public:
    virtual ~PuertoSerie();

    // Abre el puerto para leer y escribir con esa velocidad y paridad; false si no se pudo (queda cerrado).
    virtual bool abrir(int baudios, Paridad paridad) = 0;
    virtual void cerrar() = 0;
    virtual bool abierto() const = 0;

    // Bytes recibidos que esperan lectura.
    virtual int bytesEsperando() = 0;
    // Lee como mucho `maximo` bytes sin esperar: los leídos (0 si no había).
    virtual int leer(char* destino, int maximo) = 0;
    // Escribe sin esperar: los bytes que el puerto aceptó.
    virtual int escribir(const char* origen, int longitud) = 0;
    // Descarta lo recibido sin leer y lo escrito sin enviar.
    virtual void vaciar() = 0;
    // Espera como mucho `ms` a que haya algo que leer (o, la de escritura, a que quepa algo).
    virtual void esperarLectura(int ms) = 0;
    virtual void esperarEscritura(int ms) = 0;

    virtual QString error() const = 0;
};

// Los puertos serie: los que el sistema lista y los virtuales del ajuste `puertosSerieExtra`.
APP_EXPORT QStringList puertosSerie();
// Su descripción sin abrirlo (vacía si el sistema no la da).
APP_EXPORT QString descripcionPuertoSerie(const QString& nombre);
// El puerto de ese nombre, cerrado: un pseudoterminal por termios, cualquier otro por libserialport.
APP_EXPORT std::unique_ptr<PuertoSerie> crearPuertoSerie(const QString& nombre);

// Los puertos virtuales (pseudoterminales) que se añaden a la lista: el ajuste `puertosSerieExtra`.
APP_EXPORT void fijarPuertosSerieExtra(QStringList nombres);
APP_EXPORT QStringList puertosSerieExtra();
