#pragma once

#include "ControlAjeno.h"
#include "PantallaDiagrama.h"
#include "ParametroCalculado.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>

#include <utility>

enum class TransicionPantallas
{
    suave,
    fundido,
    deslizar,
    deslizarVertical,
    zoom,
    ninguna
};
enum class VelocidadTransicion
{
    rapida,
    normal,
    lenta
};

QString etiquetaTransicion(TransicionPantallas transicion);
QString etiquetaVelocidadTransicion(VelocidadTransicion velocidad);
int duracionTransicionMs(VelocidadTransicion velocidad);

// Equipos de otras instalaciones, por id del equipo en el cloud, en el orden en que se leyeron.
using ControlesAjenos = QList<std::pair<QString, ControlAjeno>>;

// Error al leer el texto de un documento que no es JSON o no es un objeto.
struct ErrorLecturaDiagrama
{
    QString detalle;
};

// Documento del diagrama de un enlace (versión de formato 1). Valor inmutable.
class Diagrama
{
public:
    static constexpr int versionFormato = 1;

    Diagrama() = default;
    // Documento nuevo con una pantalla "Principal".
    static Diagrama nuevo();

    int version() const { return _version; }
    const QString& pantallaInicialId() const { return _pantallaInicialId; }
    const QList<PantallaDiagrama>& pantallas() const { return _pantallas; }
    TransicionPantallas transicion() const { return _transicion; }
    VelocidadTransicion velocidad() const { return _velocidad; }
    const QList<ParametroCalculado>& calculados() const { return _calculados; }
    const ControlesAjenos& controlesAjenos() const { return _controlesAjenos; }

    // La pantalla inicial, o la primera; nada sin pantallas.
    const PantallaDiagrama* pantallaInicial() const;
    const PantallaDiagrama* pantalla(const QString& id) const;
    const ParametroCalculado* calculado(const QString& id) const;
    const ControlAjeno* controlAjeno(const QString& controlId) const;

    struct Cambios
    {
        std::optional<QString> pantallaInicialId{};
        std::optional<QList<PantallaDiagrama>> pantallas{};
        std::optional<TransicionPantallas> transicion{};
        std::optional<VelocidadTransicion> velocidad{};
        std::optional<QList<ParametroCalculado>> calculados{};
        std::optional<ControlesAjenos> controlesAjenos{};
    };
    Diagrama copyWith(const Cambios& c) const;

    static Diagrama desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

    // Lectura y escritura directas del texto JSON, sin pasar por un árbol intermedio.
    static Resultado<Diagrama, ErrorLecturaDiagrama> desdeTexto(QByteArrayView texto);
    QByteArray aTexto() const;

private:
    friend struct LectorDiagrama;

    int _version = 1;
    QString _pantallaInicialId;
    QList<PantallaDiagrama> _pantallas;
    TransicionPantallas _transicion = TransicionPantallas::suave;
    VelocidadTransicion _velocidad = VelocidadTransicion::normal;
    QList<ParametroCalculado> _calculados;
    ControlesAjenos _controlesAjenos;
};
