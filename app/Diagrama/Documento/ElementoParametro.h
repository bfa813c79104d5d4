/*
 * Describes a box for a live value: where the value comes from, how it is presented and which
 * action it may carry. The value itself is not stored here, only the settings. Getters read them,
 * and copyWith returns a new element with the changes applied and no password left without an
 * action.
 */
#pragma once

#include "AccionBoton.h"
#include "ContrasenaBoton.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "IconoAsignado.h"

enum class VistaParametro
{
    enLinea,
    apilada
};

// Caja que muestra un valor vivo (parámetro de un equipo o valor calculado) con etiqueta, unidad
// e icono, que puede permitir escribirlo o llevar una acción.
class ElementoParametro final : public ElementoDiagrama
{
public:
    ElementoParametro() = default;

    QString tipo() const override { return QStringLiteral("parametro"); }
    TipoElemento clase() const override { return TipoElemento::parametro; }

    const QString& controlUuid() const { return _controlUuid; }
    qint64 parametroId() const { return _parametroId; }
    const QString& nombre() const { return _nombre; }
    const QString& equipo() const { return _equipo; }
    const QString& categoria() const { return _categoria; }
    const std::optional<QString>& etiqueta() const { return _etiqueta; }
    bool mostrarEtiqueta() const { return _mostrarEtiqueta; }
    bool mostrarUnidad() const { return _mostrarUnidad; }
    // 0 is a number of decimals like any other, while empty says none was chosen, so test the
    // optional and not its value.
    const std::optional<int>& decimales() const { return _decimales; }
    bool permitirEscritura() const { return _permitirEscritura; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }
    VistaParametro vista() const { return _vista; }
    const std::optional<IconoAsignado>& icono() const { return _icono; }
    const QString& unidad() const { return _unidad; }
    const std::optional<double>& tamanoEtiqueta() const { return _tamanoEtiqueta; }
    const std::optional<double>& tamanoUnidad() const { return _tamanoUnidad; }
    const std::optional<double>& tamanoIcono() const { return _tamanoIcono; }
    // The calculated id sits beside controlUuid and parametroId: copyWith does not clear those
    // when it is set, and quitarCalculado removes just this id.
    const std::optional<QString>& calculadoId() const { return _calculadoId; }
    const std::optional<AccionBoton>& accion() const { return _accion; }
    const std::optional<ContrasenaBoton>& contrasena() const { return _contrasena; }

    // `etiqueta` cuando no está en blanco (tal cual), si no `nombre`.
    QString etiquetaVisible() const;
    // La categoría es exactamente "COMMAND".
    bool esComandoSegunEditor() const { return _categoria == u"COMMAND"; }

    // An empty optional leaves its field alone. A blank etiqueta and quitarEtiqueta are different
    // changes with the same visible result: the first stores a blank label, the second stores
    // none, and etiquetaVisible returns nombre for both.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> controlUuid{};
        std::optional<qint64> parametroId{};
        std::optional<QString> nombre{}, equipo{}, categoria{}, etiqueta{};
        std::optional<bool> mostrarEtiqueta{}, mostrarUnidad{};
        std::optional<int> decimales{};
        std::optional<bool> permitirEscritura{};
        std::optional<EstiloTexto> estiloTexto{};
        std::optional<VistaParametro> vista{};
        std::optional<IconoAsignado> icono{};
        std::optional<QString> unidad{};
        std::optional<double> tamanoEtiqueta{}, tamanoUnidad{}, tamanoIcono{};
        std::optional<QString> calculadoId{};
        std::optional<AccionBoton> accion{};
        std::optional<ContrasenaBoton> contrasena{};
        // There is one flag for each field that is optional in the element; a new optional field
        // needs its own if it is to be removable.
        bool quitarCalculado = false, quitarEtiqueta = false, quitarDecimales = false, quitarIcono = false,
             quitarTamanoEtiqueta = false, quitarTamanoUnidad = false, quitarTamanoIcono = false,
             quitarContrasena = false, quitarAccion = false;
    };
    std::shared_ptr<const ElementoParametro> copyWith(const Cambios& c) const;

protected:
    // Goes through copyWith, so the password rule also holds when only shared fields change.
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _controlUuid;
    // The initialiser is needed: a plain integer member without one would hold an indeterminate
    // value in a default-made element.
    qint64 _parametroId = 0;
    QString _nombre;
    QString _equipo;
    QString _categoria;
    std::optional<QString> _etiqueta;
    bool _mostrarEtiqueta = true;
    bool _mostrarUnidad = true;
    std::optional<int> _decimales;
    // Off at the start, so a new box does not permit writing until a change turns it on.
    bool _permitirEscritura = false;
    // Starts from EstiloTexto's own default, whereas ElementoGrafica asks baseDe for the style of
    // its type.
    EstiloTexto _estiloTexto;
    VistaParametro _vista = VistaParametro::enLinea;
    std::optional<IconoAsignado> _icono;
    QString _unidad;
    std::optional<double> _tamanoEtiqueta;
    std::optional<double> _tamanoUnidad;
    std::optional<double> _tamanoIcono;
    std::optional<QString> _calculadoId;
    std::optional<AccionBoton> _accion;
    // copyWith clears this when the copy has no action, so a password must come with an action or
    // be added after one.
    std::optional<ContrasenaBoton> _contrasena;
};
