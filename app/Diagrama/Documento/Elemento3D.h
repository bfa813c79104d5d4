/*
 * Holds the state of a 3D model element and the set of changes it accepts. Readers use the const
 * accessors; a change travels as a Cambios value to copyWith, which returns a new element. The
 * base class reaches the same route through conComunes when just the common properties change, so
 * the rules kept in copyWith apply there too. LectorDiagrama, as a friend, can reach the fields
 * directly.
 */
#pragma once

#include "AccionBoton.h"
#include "ColorDocumentoPorDefecto.h"
#include "ContrasenaBoton.h"
#include "ElementoDiagrama.h"
#include "EntradaRecorrido.h"
#include "ParadaRecorrido.h"
#include "PuntoModelo3D.h"
#include "VinculoSvg.h"
#include "VistaCamara.h"

// Modelo 3D con puntos de información, piezas coloreadas por valor, vistas guardadas y recorrido.
class Elemento3D final : public ElementoDiagrama
{
public:
    Elemento3D() = default;

    // The text and the enumerator below identify the same kind of element, so they have to be
    // changed together.
    QString tipo() const override { return QStringLiteral("modelo3d"); }
    TipoElemento clase() const override { return TipoElemento::modelo3d; }

    const QString& url() const { return _url; }
    bool autoRotar() const { return _autoRotar; }
    bool interactivo() const { return _interactivo; }
    const QList<PuntoModelo3D>& puntos() const { return _puntos; }
    QRgb colorPuntos() const { return _colorPuntos; }
    double tamanoPuntos() const { return _tamanoPuntos; }
    // Empty means that no size of its own has been set for the icons; no default is chosen here.
    const std::optional<double>& tamanoIconos() const { return _tamanoIconos; }
    const QList<VinculoSvg>& piezas() const { return _piezas; }
    const QList<VistaCamara>& vistas() const { return _vistas; }
    const std::optional<QString>& vistaInicial() const { return _vistaInicial; }
    const std::optional<VistaCamara>& encuadre() const { return _encuadre; }
    bool mostrarVistas() const { return _mostrarVistas; }
    bool recorrible() const { return _recorrible; }
    const std::optional<EntradaRecorrido>& entrada() const { return _entrada; }
    bool recorridoCompleto() const { return _recorridoCompleto; }
    const QList<ParadaRecorrido>& paradas() const { return _paradas; }
    double segundosParada() const { return _segundosParada; }
    bool minimapa() const { return _minimapa; }
    bool sombreado() const { return _sombreado; }
    const std::optional<AccionBoton>& accion() const { return _accion; }
    const std::optional<ContrasenaBoton>& contrasena() const { return _contrasena; }

    // La vista inicial si existe; si no, el encuadre; si no, nada.
    std::optional<VistaCamara> vistaDeInicio() const;

    // Each empty optional asks for no change. That leaves no way to say "clear this" for fields
    // that are optional themselves, so those have a separate quitar flag. Designated initializers
    // must follow the declaration order, so moving a member can break calls that name several.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> url{};
        std::optional<bool> autoRotar{}, interactivo{};
        std::optional<QList<PuntoModelo3D>> puntos{};
        std::optional<QRgb> colorPuntos{};
        std::optional<double> tamanoPuntos{}, tamanoIconos{};
        std::optional<QList<VinculoSvg>> piezas{};
        std::optional<QList<VistaCamara>> vistas{};
        std::optional<QString> vistaInicial{};
        std::optional<VistaCamara> encuadre{};
        std::optional<bool> mostrarVistas{}, recorrible{};
        std::optional<EntradaRecorrido> entrada{};
        std::optional<bool> recorridoCompleto{};
        std::optional<QList<ParadaRecorrido>> paradas{};
        std::optional<double> segundosParada{};
        std::optional<bool> minimapa{}, sombreado{};
        std::optional<AccionBoton> accion{};
        std::optional<ContrasenaBoton> contrasena{};
        bool quitarVistaInicial = false, quitarEncuadre = false, quitarEntrada = false, quitarAccion = false,
             quitarContrasena = false;
    };
    // Works on a clone and leaves this element as it was. The lists are implicitly shared by Qt,
    // so cloning does not duplicate their contents until one side writes.
    std::shared_ptr<const Elemento3D> copyWith(const Cambios& c) const;

protected:
    // Only the common part is filled in; the other members keep their empty initial values, and so
    // the model's own data passes to the copy as it is.
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _url;
    bool _autoRotar = true;
    bool _interactivo = true;
    QList<PuntoModelo3D> _puntos;
    QRgb _colorPuntos = colorDocumentoPorDefecto;
    double _tamanoPuntos = 15.0;
    std::optional<double> _tamanoIconos;
    QList<VinculoSvg> _piezas;
    QList<VistaCamara> _vistas;
    // Id of one of _vistas, kept as text instead of a position so that reordering the list does
    // not change the chosen view. It may name a view that is no longer there; vistaDeInicio covers
    // that case.
    std::optional<QString> _vistaInicial;
    std::optional<VistaCamara> _encuadre;
    bool _mostrarVistas = true;
    bool _recorrible = false;
    std::optional<EntradaRecorrido> _entrada;
    bool _recorridoCompleto = false;
    QList<ParadaRecorrido> _paradas;
    double _segundosParada = 6.0;
    bool _minimapa = true;
    bool _sombreado = true;
    std::optional<AccionBoton> _accion;
    // Has meaning only next to _accion; copyWith clears it whenever the resulting element has no
    // action.
    std::optional<ContrasenaBoton> _contrasena;
};
