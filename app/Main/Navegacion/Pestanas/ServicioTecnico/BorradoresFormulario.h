#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/ValorObservable.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class AlmacenCajas;
class Caja;

// Lo que se guarda de un formulario a medio rellenar: textos, interruptores encendidos, opciones elegidas, el
// receptor y la fila de un envío que no acabó. Ni archivos ni firmas: el borrador no lleva bytes.
struct APP_EXPORT BorradorLocal
{
    QMap<QString, QString> textos;
    QMap<QString, bool> interruptores;
    QMap<QString, QString> desplegables;
    std::optional<QString> receptorId;
    std::optional<QString> respuestaIdFallida;
    std::optional<QDateTime> guardadoEn;

    // Nada que guardar: textos en blanco, ningún interruptor encendido, ninguna opción, sin receptor ni fila.
    bool vacio() const;
    // Las seis claves en su orden; sin hora de guardado, la de ahora (reloj del proyecto).
    nlohmann::ordered_json toJson() const;
    static BorradorLocal fromJson(const nlohmann::ordered_json& json);

    bool operator==(const BorradorLocal&) const = default;
};

// Los borradores de la caja "borradores_formularios": uno por usuario y formulario bajo la clave
// "<usuario>/<formulario>", con el JSON del borrador como texto. Cada operación se aplica entera al llamarla,
// en el hilo de la interfaz (un registro añadido al diario de la caja): las de una misma clave quedan en el
// orden en que se empezaron, así que el borrado que sigue a la escritura del envío siempre gana. Ninguna
// informa de fallos: escriben una línea de depuración y dejan lo demás como estaba. La caja guarda datos
// personales: su fichero solo lo lee su dueño.
class APP_EXPORT BorradoresFormulario
{
public:
    static constexpr const char* nombreCaja = "borradores_formularios";

    // Los ids de los formularios con borrador del usuario con sesión (`cargarIndice`); cada cambio publica
    // un conjunto nuevo.
    static ValorObservable<QSet<QString>>& conBorrador();

    static void cargarIndice(const QString& usuarioId);
    static std::optional<BorradorLocal> leer(const QString& usuarioId, const QString& formularioId);
    // Guarda el borrador; uno vacío borra el guardado.
    static void guardar(const QString& usuarioId, const QString& formularioId, const BorradorLocal& borrador);
    static void borrar(const QString& usuarioId, const QString& formularioId);

    // La clave; nada si un id está vacío o lleva "/" (daría la clave de otro usuario o formulario).
    static std::optional<QString> _clave(const QString& usuarioId, const QString& formularioId);
    // La caja abierta (la abre la primera vez), o nullptr si no se puede abrir.
    static Caja* _abrir();

    // El almacén de las cajas (por omisión el de la aplicación); las pruebas ponen uno propio.
    static void usarAlmacen(AlmacenCajas* almacen);

    // La edad de un borrador: "hace un momento", "hace N min", "hace N h", "ayer", "hace N días".
    static QString haceCuanto(const QDateTime& guardado, const QDateTime& ahora);
};
