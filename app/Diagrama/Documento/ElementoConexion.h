/*
 * Holds the settings of a connection indicator for one device or for the whole installation. The
 * scope object keeps the uuid and name of the device, and the accessors for both read straight
 * from it, so there is a single source for them. Changes go through copyWith, where the flag for
 * all devices goes to the scope along with the uuid and the name.
 */
#pragma once

#include "AmbitoEquipo.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"

// Only selects how the element is drawn; changing it leaves the scope, history and text style
// alone.
enum class AspectoConexion
{
    cadena,
    tarjeta,
    pildora,
    radar
};

QString etiquetaAspectoConexion(AspectoConexion aspecto);
QString descripcionAspectoConexion(AspectoConexion aspecto);

// Calidad de la conexión entre la aplicación, el cloud y un equipo (o toda la instalación).
class ElementoConexion final : public ElementoDiagrama
{
public:
    // A new element starts with no device set by this constructor, a fixed title and the base
    // style for its type; the title is ordinary data and can be replaced by any text.
    ElementoConexion()
        : _titulo(QStringLiteral("Conexión")), _estiloTexto(EstiloTexto::baseDe(TipoElemento::conexion))
    {}

    QString tipo() const override { return QStringLiteral("conexion"); }
    TipoElemento clase() const override { return TipoElemento::conexion; }

    // Nada: toda la instalación.
    const AmbitoEquipo& ambito() const { return _ambito; }
    const std::optional<QString>& controlUuid() const { return _ambito.controlUuid; }
    const QString& equipo() const { return _ambito.equipo; }
    const QString& titulo() const { return _titulo; }
    AspectoConexion aspecto() const { return _aspecto; }
    bool botonComprobar() const { return _botonComprobar; }
    int diasHistorial() const { return _diasHistorial; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // `todosLosEquipos` quita el equipo y su nombre, aunque se den en la misma llamada.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> controlUuid{}, equipo{}, titulo{};
        std::optional<AspectoConexion> aspecto{};
        std::optional<bool> botonComprobar{};
        std::optional<int> diasHistorial{};
        std::optional<EstiloTexto> estiloTexto{};
        // Needed because an empty controlUuid in this structure means "no change" and so cannot
        // ask for the device to be removed.
        bool todosLosEquipos = false;
    };
    std::shared_ptr<const ElementoConexion> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    AmbitoEquipo _ambito;
    QString _titulo;
    AspectoConexion _aspecto = AspectoConexion::cadena;
    bool _botonComprobar = true;
    int _diasHistorial = 7;
    EstiloTexto _estiloTexto;
};
