#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Numero.h"
#include "Diagrama/Documento/OperadorRegla.h"

#include <QList>
#include <QString>
#include <QtGui/qrgb.h>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

// La biblioteca de diagnósticos: una ficha de reglas por modelo de equipo (el `library` que el cloud da a
// cada control), con sus reglas, condiciones, soluciones y cambios de configuración. Registros inmutables;
// su JSON es el de la columna `reglas` de `diagnosticos_modelos`. Los lectores nunca fallan: lo que no se
// entiende se descarta (salvo el `id` de una fila que no es número ni null). Los números guardan su forma
// (15 sigue siendo 15 y 2.5 sigue siendo 2.5).

// Las enumeraciones se escriben por nombre y se leen por nombre exacto; el orden cuenta (se ordena por él).
enum class CertezaDiagnostico
{
    seguro,
    probable,
    posible
};

enum class GravedadDiagnostico
{
    info,
    aviso,
    critico
};

enum class ModoCondiciones
{
    todas,
    alguna
};

enum class TipoCondicion
{
    alarma,
    parametro
};

APP_EXPORT QString etiquetaCerteza(CertezaDiagnostico c);
APP_EXPORT QString etiquetaGravedad(GravedadDiagnostico g);
APP_EXPORT QString etiquetaModo(ModoCondiciones m);
APP_EXPORT QString etiquetaTipoCondicion(TipoCondicion t);
// Color de cada gravedad (ARGB).
APP_EXPORT QRgb colorGravedad(GravedadDiagnostico g);
// El punto de código del glifo de cada gravedad en la fuente de iconos (redondeada); el de `critico` está
// fuera del plano básico.
APP_EXPORT char32_t glifoGravedad(GravedadDiagnostico g);

// Etiqueta de un valor codificado.
struct APP_EXPORT OpcionDiagnostico
{
    Numero valor;
    QString etiqueta;

    bool operator==(const OpcionDiagnostico&) const = default;
};
using OpcionesDiagnostico = QList<OpcionDiagnostico>;

// Un ajuste propuesto: poner el parámetro de biblioteca N en el valor V.
struct APP_EXPORT CambioConfiguracion
{
    qint64 libraryParameter = 0;
    QString nombre;
    QString unidad;
    OpcionesDiagnostico opciones;
    Numero valor;

    // Las claves que no son de este registro, en su orden: se escriben de nuevo detrás de las propias.
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    bool operator==(const CambioConfiguracion&) const = default;

    static std::optional<CambioConfiguracion> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
    CambioConfiguracion conValor(Numero v) const;

    // Texto de un valor con las opciones y la unidad del cambio.
    QString textoValor(double v) const;
    // "Poner <nombre> en <valor>".
    QString descripcion() const;
};

struct APP_EXPORT SolucionDiagnostico
{
    QString texto;
    std::optional<CambioConfiguracion> cambio;

    // Las claves que no son de este registro, en su orden: se escriben de nuevo detrás de las propias.
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    bool operator==(const SolucionDiagnostico&) const = default;

    static std::optional<SolucionDiagnostico> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

struct APP_EXPORT CondicionDiagnostico
{
    static constexpr int maxMinutos = 100000;
    // 48 h.
    static constexpr int maxVentana = 2880;

    TipoCondicion tipo = TipoCondicion::parametro;
    qint64 libraryParameter = 0;
    QString nombre;
    QString unidad;
    OpcionesDiagnostico opciones;
    OperadorRegla operador = OperadorRegla::mayor;
    Numero valor;
    std::optional<Numero> valor2;
    // Alarmas: duración mínima en minutos (0: cualquiera).
    int minutos = 0;
    // Minutos hacia atrás (0: solo ahora).
    int ventana = 0;

    // Las claves que no son de este registro, en su orden: se escriben de nuevo detrás de las propias.
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    bool operator==(const CondicionDiagnostico&) const = default;

    static std::optional<CondicionDiagnostico> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;

    // "entre a y b" o el símbolo del operador y el valor, con las opciones y sin unidad.
    QString limite() const;
};

struct APP_EXPORT ReglaDiagnostico
{
    QString id;
    QString titulo;
    CertezaDiagnostico certeza = CertezaDiagnostico::probable;
    GravedadDiagnostico gravedad = GravedadDiagnostico::aviso;
    QString causa;
    QList<SolucionDiagnostico> soluciones;
    ModoCondiciones modo = ModoCondiciones::todas;
    QList<CondicionDiagnostico> condiciones;
    bool activa = true;

    // Las claves que no son de este registro, en su orden: se escriben de nuevo detrás de las propias.
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    bool operator==(const ReglaDiagnostico&) const = default;

    static std::optional<ReglaDiagnostico> fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

// Una ficha: una fila de `diagnosticos_modelos`.
struct APP_EXPORT FichaDiagnostico
{
    std::optional<qint64> id;
    QString nombre;
    QString library;
    std::optional<QString> referenciaCloudUuid;
    std::optional<QString> referenciaControlUuid;
    QList<ReglaDiagnostico> reglas;

    bool operator==(const FichaDiagnostico&) const = default;

    // Las columnas que leen las consultas de la tabla.
    static const QString columnas;

    // La ficha de una fila; nada sin `library` usable. El `id` que no es número ni null lanza
    // std::invalid_argument (la única lectura que falla).
    static std::optional<FichaDiagnostico> desdeFila(const nlohmann::ordered_json& fila);
    // La fila que se guarda (sin `id`).
    nlohmann::ordered_json aFila() const;

    // Las reglas que se evalúan.
    QList<const ReglaDiagnostico*> activas() const;
};

// El texto de un valor: la etiqueta de la primera opción a menos de 0.001, o el número con la unidad.
APP_EXPORT QString textoValorDiagnostico(double valor, const OpcionesDiagnostico& opciones,
                                         const QString& unidad);

namespace ModeloDiagnosticoJson {
// El primer miembro cuyo nombre es exactamente el texto dado; si no, el de por defecto.
template <typename E, std::size_t N>
E enumDe(const std::array<std::pair<E, const char*>, N>& miembros, const nlohmann::ordered_json& v,
         E porDefecto)
{
    if (!v.is_string())
        return porDefecto;
    const auto& s = v.get_ref<const std::string&>();
    for (const auto& [m, nombre] : miembros)
        if (s == nombre)
            return m;
    return porDefecto;
}
APP_EXPORT OpcionesDiagnostico opcionesDeJson(const nlohmann::ordered_json& j);
APP_EXPORT nlohmann::ordered_json opcionesAJson(const OpcionesDiagnostico& o);
} // namespace ModeloDiagnosticoJson
