#pragma once

#include "app_export.h"

#include "InterpretacionModbus.h"

#include "Plataforma/Cajas/ErrorCaja.h"
#include "Plataforma/Resultado.h"
#include "Plataforma/Xlsx/LibroXlsx.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>
#include <vector>

// Un número de una librería tal como se escribió: entero o real (se guarda como 2 o como 2.0).
using NumeroLibreria = std::variant<qint64, double>;

// Un valor con nombre de un registro de órdenes.
struct LibraryCommandOption
{
    QString etiqueta;
    NumeroLibreria valor = qint64{0};

    nlohmann::ordered_json toJson() const;
    // Ninguna si una clave trae un valor de otro tipo.
    static std::optional<LibraryCommandOption> fromJson(const nlohmann::ordered_json& mapa);
    bool operator==(const LibraryCommandOption&) const = default;
};

// Un punto de una librería: un registro (o un campo de bits de uno) de un modelo de equipo. Tipos de tabla:
// 1 bobinas, 2 entradas discretas, 3 registros de retención, 4 registros de entrada.
struct LibraryPoint
{
    // El número del libro; la dirección en el bus es este más el desplazamiento de la ventana.
    int registro = 0;
    QString nombre;
    std::optional<QString> descripcion;
    QString categoria;
    int tipoLectura = 3;
    // Ninguno (solo lectura), 1 (se escribe como bobina) o 3 (como registro de retención).
    std::optional<int> tipoEscritura;
    std::optional<QString> unidad;
    double multiplicador = 1.0;
    // El "addition" del libro; se suma tras multiplicar (`interpretacionDe`).
    std::optional<double> adicionSinAplicar;
    int bits = 16;
    bool conSigno = false;
    std::optional<NumeroLibreria> minValor;
    std::optional<NumeroLibreria> maxValor;
    // Nunca 0.
    std::optional<int> mascara;
    std::optional<std::vector<LibraryCommandOption>> opciones;

    nlohmann::ordered_json toJson() const;
    static std::optional<LibraryPoint> fromJson(const nlohmann::ordered_json& mapa);
    bool operator==(const LibraryPoint&) const = default;
};

// Una librería importada de un libro de Excel.
struct ModbusLibrary
{
    // El nombre del archivo, "_" y los milisegundos desde la época del momento de importar.
    QString clave;
    QString nombreArchivo;
    QDateTime fechaImportacion;
    // Por `registro` ascendente.
    std::vector<LibraryPoint> puntos;
    int filasNoReconocidas = 0;

    nlohmann::ordered_json toJson() const;
    // `ahora`: la fecha de una librería que no la trae o la trae mal.
    static std::optional<ModbusLibrary> fromJson(const nlohmann::ordered_json& mapa, const QDateTime& ahora);
    bool operator==(const ModbusLibrary&) const = default;
};

namespace Modbus {

inline const QString cajaLibrerias = QStringLiteral("modbus_librerias");

// El nombre del archivo de una ruta, con cualquiera de los dos separadores.
APP_EXPORT QString nombreArchivoDeRuta(const QString& ruta);

// Lee la librería de un libro entero; `ahora` da su fecha y su clave. Falla con el error del lector cuando
// los bytes no son un libro legible.
APP_EXPORT Resultado<ModbusLibrary, ErrorXlsx>
parsearLibreriaExcel(const QByteArray& bytes, const QString& nombreArchivo, const QDateTime& ahora);

// La interpretación de un punto en una ventana de librería: su ancho, signo, multiplicador, unidad, máscara
// y su suma.
APP_EXPORT Interpretacion interpretacionDe(const LibraryPoint& punto);

// Los puntos de una ventana con ese desplazamiento: los que caen dentro del bus (0 a 65535), y cuántos se
// quedan fuera.
struct PuntosEnBus
{
    std::vector<LibraryPoint> puntos;
    int fuera = 0;
};
APP_EXPORT PuntosEnBus puntosEnBus(const ModbusLibrary& libreria, int desplazamiento);

// El historial, en la caja "modbus_librerias" de la instancia de las cajas: una entrada por librería con su
// `clave`.
APP_EXPORT Resultado<Nada, ErrorCaja> guardarLibreriaEnHistorial(const ModbusLibrary& libreria);
// Las librerías guardadas, la más nueva primero. Un valor que no es un mapa se ignora, y uno que no se puede
// leer se salta (con una línea de depuración): las demás se listan igual.
APP_EXPORT Resultado<std::vector<ModbusLibrary>, ErrorCaja> cargarHistorialLibrerias();
APP_EXPORT Resultado<Nada, ErrorCaja> eliminarLibreriaDeHistorial(const QString& clave);

} // namespace Modbus
