#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Un bus RS-485 simulado con varios esclavos Modbus RTU, descrito en JSON:
//
//   {"baudios": 19200, "paridad": "par",
//    "esclavos": [{"unidad": 1,
//                  "bobinas": {"0": 1}, "discretas": {"0": [0, 1, 1]},
//                  "mantenimiento": {"0": [100, 200]}, "entrada": {"10": 7},
//                  "identificacion": {"0": "Velmora", "1": "VX-10", "2": "1.4"},
//                  "excepciones": [{"funcion": 3, "desde": 50, "hasta": 59, "codigo": 4}],
//                  "retardoMs": 0, "apagado": false, "rechazarEscrituras": 0, "fallo": ""}]}
//
// Cada tabla de datos va por dirección: un número, o una lista de números desde esa dirección. Una
// dirección que no está responde la excepción 02; una regla de excepción sin "desde" vale para toda la
// función; "rechazarEscrituras", si no es 0, es la excepción con la que el esclavo rechaza las escrituras.
enum class ParidadBus
{
    ninguna,
    par,
    impar
};

struct AjustesLinea
{
    int baudios = 9600;
    ParidadBus paridad = ParidadBus::ninguna;
    int bitsParada = 1;
};

struct ReglaExcepcion
{
    int funcion = 0;
    int desde = 0;
    int hasta = 65535;
    int codigo = 4;
};

struct EsclavoSimulado
{
    int unidad = 1;
    std::map<int, bool> bobinas;
    std::map<int, bool> discretas;
    std::map<int, quint16> mantenimiento;
    std::map<int, quint16> entrada;
    std::map<int, std::string> identificacion;
    std::vector<ReglaExcepcion> excepciones;
    int retardoMs = 0;
    bool apagado = false;
    int rechazarEscrituras = 0;
    // Un esclavo averiado: "crc" (respuesta con el CRC mal), "unidad" (con la de otro), "funcion" (con otra
    // función), "corta" (sin sus tres últimos bytes); vacío si contesta bien.
    std::string fallo;
};

class BusModbus
{
public:
    // El bus de un JSON; ninguno (con el motivo en `error`) si no vale.
    static std::optional<BusModbus> desdeJson(const QByteArray& json, QString* error);

    const AjustesLinea& ajustes() const { return _ajustes; }
    EsclavoSimulado* esclavo(int unidad);

    struct Respuesta
    {
        QByteArray trama;
        std::chrono::milliseconds retardo{0};
    };
    // Lo que contesta el bus a una trama entera: nada si la trama no vale (CRC), si nadie tiene esa unidad,
    // si está apagado o si es a la difusión (unidad 0, cuyas escrituras se aplican en todos).
    std::optional<Respuesta> atender(const QByteArray& trama);

private:
    QByteArray responder(EsclavoSimulado& esclavo, const QByteArray& trama, bool difusion);

    AjustesLinea _ajustes;
    std::vector<EsclavoSimulado> _esclavos;
};

namespace LineaModbus {
quint16 crc16(const QByteArray& datos);
QByteArray conCrc(QByteArray datos);
int bitsCaracter(const AjustesLinea& ajustes);
std::chrono::microseconds duracionCaracter(const AjustesLinea& ajustes);
std::chrono::microseconds silencioTrama(const AjustesLinea& ajustes);
} // namespace LineaModbus
