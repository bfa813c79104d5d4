#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ValorPortada.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

// Reglas del editor de una tarjeta de enlace que no dependen de su ventana: la URL de destino y la lista
// de valores de la portada.
namespace ReglasEnlace {

inline constexpr const char* modoInterno = "interno";
inline constexpr const char* modoExterno = "externo";
inline constexpr const char* textoUrlNoValida = "La URL no es válida (incluye https://)";

// Si la URL (ya recortada) se puede guardar en ese modo: solo http o https con un host; vacía, solo en el
// modo "interno". Una URL no vacía que no valga se rechaza también en "interno". Cualquier otro esquema
// ("javascript:", "file:", "data:"...) o un nombre de host suelto no vale: el gestor la abre después.
APP_EXPORT bool urlAceptable(const QString& url, const QString& modoDiagrama);

// La imagen guardada de una cabecera, para ajustarla otra vez: el cuerpo de un 200 que llega entero antes
// del plazo, no pasa del tope y se decodifica como imagen; nada si no.
APP_EXPORT QCoro::Task<std::optional<QByteArray>> descargarImagenGuardada(QString url, int plazoMs,
                                                                          qint64 limiteBytes);

} // namespace ReglasEnlace

// Los valores de la portada que el editor va eligiendo, en su orden: como mucho cuatro, sin dos de la misma
// clave y con nombres de 24 caracteres como mucho. Los cambios ponen una copia en el mismo sitio.
class APP_EXPORT ListaValoresPortada
{
public:
    static constexpr int maximoNombre = 24;

    enum class Resultado
    {
        anadido,
        lleno,
        repetido,
    };

    ListaValoresPortada() = default;
    explicit ListaValoresPortada(QList<ValorPortada> valores);

    const QList<ValorPortada>& valores() const { return _valores; }
    qsizetype tamano() const { return _valores.size(); }
    bool lleno() const { return _valores.size() >= ValorPortada::maximo; }
    // "2/4".
    QString contador() const;

    Resultado anadir(const ValorPortada& valor);
    // El nombre recortado y cortado a 24 caracteres; uno vacío no cambia nada. Falso si no cambió.
    bool renombrar(qsizetype indice, const QString& nombre);
    // Nada quita el icono.
    bool cambiarIcono(qsizetype indice, std::optional<TipoIcono> icono);
    bool quitar(qsizetype indice);

    static QString textoRepetido();
    static QString textoLleno();

private:
    QList<ValorPortada> _valores;
};
