#pragma once

#include "AccionBoton.h"
#include "ContrasenaBoton.h"
#include "Elemento3D.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "FondoPantalla.h"
#include "IconoAsignado.h"
#include "VistaCamara.h"

enum class EstiloTarjeta
{
    ola,
    degradado,
    cristal,
    minimal,
    foto,
    noche
};
enum class EfectoTarjeta
{
    inclinar,
    elevar
};
enum class CentroTarjeta
{
    imagen,
    modelo3d
};

QString nombreEstiloTarjeta(EstiloTarjeta estilo);
QString ayudaEstiloTarjeta(EstiloTarjeta estilo);
QString nombreEfectoTarjeta(EfectoTarjeta efecto);
QString ayudaEfectoTarjeta(EfectoTarjeta efecto);
QString nombreCentroTarjeta(CentroTarjeta centro);

// Un color de la paleta del acento de una tarjeta: su nombre y su color.
struct ColorPaletaTarjeta
{
    QString nombre;
    QRgb color;
};
// Los ocho colores de la paleta, en su orden; el primero es el acento de una tarjeta que no lo lleva.
const QList<ColorPaletaTarjeta>& paletaTarjeta();

// Tarjeta de menú pulsable: título y descripción sobre un fondo decorado, icono arriba, imagen o
// modelo 3D en el centro y una acción de botón, quizá con contraseña.
class ElementoTarjeta final : public ElementoDiagrama
{
public:
    ElementoTarjeta() : _estiloTexto(EstiloTexto::baseDe(TipoElemento::tarjeta)) {}

    QString tipo() const override { return QStringLiteral("tarjeta"); }
    TipoElemento clase() const override { return TipoElemento::tarjeta; }

    const QString& titulo() const { return _titulo; }
    const QString& descripcion() const { return _descripcion; }
    EstiloTarjeta estilo() const { return _estilo; }
    EfectoTarjeta efecto() const { return _efecto; }
    CentroTarjeta centro() const { return _centro; }
    const QString& imagen() const { return _imagen; }
    AjusteImagen ajuste() const { return _ajuste; }
    const QString& modelo3D() const { return _modelo3D; }
    bool autoRotar() const { return _autoRotar; }
    const std::optional<VistaCamara>& vista3D() const { return _vista3D; }
    const std::optional<IconoAsignado>& icono() const { return _icono; }
    bool iconoPlano() const { return _iconoPlano; }
    const std::optional<QRgb>& colorIcono() const { return _colorIcono; }
    QRgb color() const { return _color; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }
    bool mostrarFlecha() const { return _mostrarFlecha; }
    bool animarAlPasar() const { return _animarAlPasar; }
    const std::optional<AccionBoton>& accion() const { return _accion; }
    const std::optional<ContrasenaBoton>& contrasena() const { return _contrasena; }

    // Modelo 3D del centro, hecho de nuevo en cada llamada.
    std::shared_ptr<const Elemento3D> elemento3D() const;

    // Sin `vista3D` ni quitarla, la vista solo sigue si no se da otro `modelo3D`.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> titulo{}, descripcion{};
        std::optional<EstiloTarjeta> estilo{};
        std::optional<EfectoTarjeta> efecto{};
        std::optional<CentroTarjeta> centro{};
        std::optional<QString> imagen{};
        std::optional<AjusteImagen> ajuste{};
        std::optional<QString> modelo3D{};
        std::optional<bool> autoRotar{};
        std::optional<VistaCamara> vista3D{};
        std::optional<IconoAsignado> icono{};
        std::optional<bool> iconoPlano{};
        std::optional<QRgb> colorIcono{}, color{};
        std::optional<EstiloTexto> estiloTexto{};
        std::optional<bool> mostrarFlecha{}, animarAlPasar{};
        std::optional<AccionBoton> accion{};
        std::optional<ContrasenaBoton> contrasena{};
        bool quitarAccion = false, quitarContrasena = false, quitarIcono = false, quitarColorIcono = false,
             quitarVista3D = false;
    };
    std::shared_ptr<const ElementoTarjeta> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _titulo;
    QString _descripcion;
    EstiloTarjeta _estilo = EstiloTarjeta::ola;
    EfectoTarjeta _efecto = EfectoTarjeta::inclinar;
    CentroTarjeta _centro = CentroTarjeta::imagen;
    QString _imagen;
    AjusteImagen _ajuste = AjusteImagen::contener;
    QString _modelo3D;
    bool _autoRotar = true;
    std::optional<VistaCamara> _vista3D;
    std::optional<IconoAsignado> _icono;
    bool _iconoPlano = false;
    std::optional<QRgb> _colorIcono;
    QRgb _color = 0xFF1E6FD9;
    EstiloTexto _estiloTexto;
    bool _mostrarFlecha = true;
    bool _animarAlPasar = true;
    std::optional<AccionBoton> _accion;
    std::optional<ContrasenaBoton> _contrasena;
};
