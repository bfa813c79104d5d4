#pragma once

#include "app_export.h"

#include "EvaluacionDiagnostico.h"

#include "Diagrama/Conexion/VistasConexion.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

// Lo que hay en el cuerpo del elemento, en el orden en que se decide.
enum class CuerpoDiagnostico
{
    sinCloud,
    error,
    cargando,
    sinFichas,
    tarjetas,
    todoCorrecto,
    vacio
};

// Lo que recibe la vista del elemento de diagnóstico, rehecho con cada aviso de su estado.
struct APP_EXPORT DatosVistaDiagnostico
{
    std::shared_ptr<const ElementoDiagnostico> elemento;
    std::optional<ResultadoDiagnostico> resultado;
    bool cargando = false;
    // La última pasada no dio nada y no había resultado antes.
    bool error = false;
    bool muestra = false;
    // La instalación está vinculada al cloud.
    bool conCloud = false;
    // El instante de las edades de las tarjetas.
    QDateTime ahora;
    // Las tarjetas con sus soluciones abiertas, por su clave.
    QHash<QString, bool> abiertas;

    CuerpoDiagnostico cuerpo() const;
    // Se ofrece el botón de volver a pasar (o su anillo mientras pasa).
    bool conBoton() const { return !muestra && conCloud; }
    // Las tarjetas dicen su equipo: con diagnósticos de dos o más equipos, o de uno cuando el elemento mira
    // toda la instalación.
    bool equipoEnTarjetas() const;
};

// La clave de la tarjeta de un diagnóstico: su regla y su equipo.
APP_EXPORT QString claveTarjeta(const DiagnosticoActivo& d);
// La edad corta de las tarjetas: "menos de 1 min", "N min", "N h", "1 día", "N días".
APP_EXPORT QString haceDiagnostico(qint64 minutos);
// "N comprobación(es) en M equipo(s)".
APP_EXPORT QString textoTodoCorrecto(int reglas, int equipos);
// La entrada de la tarjeta i: 380 ms y 70 más por cada una hasta la sexta (800 ms como mucho).
APP_EXPORT int duracionEntradaTarjeta(int indice);
// El cambio ya está hecho: el valor actual se conoce y está a menos de 0.001 del propuesto.
APP_EXPORT bool cambioAplicado(const CambioConfiguracion& cambio, std::optional<double> actual);
// Los trozos del chip de un cambio, en orden (el tachado es el valor actual que se cambiaría).
struct APP_EXPORT TrozoChip
{
    enum class Forma
    {
        normal,
        negrita,
        tachado,
        flecha
    };
    QString texto;
    Forma forma = Forma::normal;

    bool operator==(const TrozoChip&) const = default;
};
APP_EXPORT QList<TrozoChip> trozosChip(const CambioConfiguracion& cambio, std::optional<double> actual);

// La vista del elemento de diagnóstico para un tamaño: la cabecera (icono de la gravedad mayor, título,
// equipo y el botón de volver a pasar) y el cuerpo (un aviso, el anillo de espera, las tarjetas o «Todo
// correcto»). Toda medida es un múltiplo del tamaño del texto del elemento.
//
//   ┌──────────────────────────────────────────────┐
//   │ (!) Autodiagnóstico          Enfriadora 1  ⟳ │  cabecera
//   │ ┃ (!) Seguramente caudal bajo     [Probable] │  tarjeta: borde y tinte de la gravedad
//   │ ┃ Enfriadora 1 · desde hace 12 min           │
//   │ ┃ • evidencia …                              │
//   │ ┃ causa en cursiva                           │
//   │ ┃ 🔧 Soluciones posibles (3)              ⌄  │  se abre y se cierra (260 ms)
//   │ ┃  ① texto   [⚙ AL04  10 → 15 s]           │
//   └──────────────────────────────────────────────┘
class APP_EXPORT VistaDiagnostico
{
public:
    // Con qué se pinta una vez; sin transiciones, todo está en su sitio.
    struct Pincel
    {
        TransicionesConexion* transiciones = nullptr;
        qint64 ahoraMs = 0;
    };

    VistaDiagnostico(DatosVistaDiagnostico datos, QSizeF tamano);

    const DatosVistaDiagnostico& datos() const { return _datos; }
    QSizeF tamano() const { return _tamano; }

    void pintar(QPainter& pintor, const Pincel& pincel) const;

    // Dónde está el botón de volver a pasar; vacío sin él.
    QRectF zonaBoton() const { return _boton; }
    // Las cabeceras de soluciones que se tocan, por clave de tarjeta, con cada tarjeta en reposo (abierta o
    // cerrada del todo).
    QList<std::pair<QString, QRectF>> zonasSoluciones(const Pincel& pincel) const;
    // El cuerpo gira (el anillo de espera o el del botón).
    bool gira() const;

private:
    struct Medidas;
    double pintarTarjeta(QPainter& p, int i, const QRectF& caja, double abierta, double flecha,
                         const Pincel& c, QRectF* zonaSoluciones) const;
    void pintarCabecera(QPainter& p, const Pincel& c) const;
    void pintarCuerpo(QPainter& p, CuerpoDiagnostico cuerpo, double opacidad, const Pincel& c) const;
    void pintarAviso(QPainter& p, char32_t glifo, const QString& texto) const;
    void pintarTodoCorrecto(QPainter& p, const Pincel& c) const;
    void pintarTarjetas(QPainter& p, const Pincel& c, QList<std::pair<QString, QRectF>>* zonas) const;

    DatosVistaDiagnostico _datos;
    QSizeF _tamano;
    double _a = 22;
    QRectF _cabecera;
    QRectF _boton;
    QRectF _cuerpo;
};
