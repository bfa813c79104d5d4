/*
 * Supplies the texts, the colour palette and the changed copies of a menu card, plus the 3D
 * element for its centre. copyWith works on a full copy and settles two linked pairs: a camera
 * view belongs to its model, and a password to its action. elemento3D builds a separate element
 * from the card's fields as they are at the time of the call.
 */
#include "ElementoTarjeta.h"

#include "AplicarCambio.h"
#include "ColorDocumentoPorDefecto.h"

using namespace Qt::StringLiterals;

// The name and the help text of a style live in two switches, so a new style needs a case in both;
// an unlisted value gives an empty text.
QString nombreEstiloTarjeta(EstiloTarjeta estilo)
{
    switch (estilo) {
    case EstiloTarjeta::ola:
        return u"Ola"_s;
    case EstiloTarjeta::degradado:
        return u"Degradado"_s;
    case EstiloTarjeta::cristal:
        return u"Cristal"_s;
    case EstiloTarjeta::minimal:
        return u"Minimal"_s;
    case EstiloTarjeta::foto:
        return u"Foto arriba"_s;
    case EstiloTarjeta::noche:
        return u"Noche"_s;
    }
    return {};
}

QString ayudaEstiloTarjeta(EstiloTarjeta estilo)
{
    switch (estilo) {
    case EstiloTarjeta::ola:
        return u"Fondo claro con una ola de color arriba"_s;
    case EstiloTarjeta::degradado:
        return u"Toda del color, con el texto en blanco"_s;
    case EstiloTarjeta::cristal:
        return u"Vidrio esmerilado con reflejos de color"_s;
    case EstiloTarjeta::minimal:
        return u"Limpia, con un fino contorno"_s;
    case EstiloTarjeta::foto:
        return u"La imagen ocupa toda la parte de arriba"_s;
    case EstiloTarjeta::noche:
        return u"Oscura, con el color como un brillo"_s;
    }
    return {};
}

QString nombreEfectoTarjeta(EfectoTarjeta efecto)
{
    // Only inclinar is tested, so a third effect would take the texts of elevar until it gets a
    // branch here and in the help below.
    return efecto == EfectoTarjeta::inclinar ? u"3D"_s : u"Suave"_s;
}

QString ayudaEfectoTarjeta(EfectoTarjeta efecto)
{
    return efecto == EfectoTarjeta::inclinar ? u"Se inclina hacia el ratón y un brillo lo sigue"_s
                                             : u"Solo se eleva y se ilumina"_s;
}

QString nombreCentroTarjeta(CentroTarjeta centro)
{
    return centro == CentroTarjeta::imagen ? u"Imagen"_s : u"Modelo 3D"_s;
}

std::shared_ptr<const Elemento3D> ElementoTarjeta::elemento3D() const
{
    // The suffix gives the model an id different from the card's: a card t1 makes t1_3d, in the
    // same frame.
    Elemento3D::Cambios c{.comunes = {.id = id() + u"_3d"_s, .marco = marco()},
                          .url = _modelo3D,
                          .autoRotar = _autoRotar,
                          .interactivo = false};
    // The view goes in as the optional it is, empty when the card has none.
    c.encuadre = _vista3D;
    return Elemento3D().copyWith(c);
}

std::shared_ptr<const ElementoTarjeta> ElementoTarjeta::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoTarjeta>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_descripcion, c.descripcion);
    aplicarCambio(r->_estilo, c.estilo);
    aplicarCambio(r->_efecto, c.efecto);
    aplicarCambio(r->_centro, c.centro);
    aplicarCambio(r->_imagen, c.imagen);
    aplicarCambio(r->_ajuste, c.ajuste);
    // This changes only the copy; _modelo3D without r-> is still the old model, which the view
    // check below compares with. From a.glb with a view, asking for b.glb drops the view, while
    // asking for a.glb again keeps it.
    aplicarCambio(r->_modelo3D, c.modelo3D);
    aplicarCambio(r->_autoRotar, c.autoRotar);
    // Quitar manda; sin vista nueva, otro modelo también deja sin vista.
    if (c.quitarVista3D || (!c.vista3D && c.modelo3D && *c.modelo3D != _modelo3D))
        r->_vista3D.reset();
    else if (c.vista3D)
        r->_vista3D = c.vista3D;
    aplicarCambio(r->_icono, c.icono, c.quitarIcono);
    aplicarCambio(r->_iconoPlano, c.iconoPlano);
    aplicarCambio(r->_colorIcono, c.colorIcono, c.quitarColorIcono);
    aplicarCambio(r->_color, c.color);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    aplicarCambio(r->_mostrarFlecha, c.mostrarFlecha);
    aplicarCambio(r->_animarAlPasar, c.animarAlPasar);
    aplicarCambio(r->_accion, c.accion, c.quitarAccion);
    aplicarCambio(r->_contrasena, c.contrasena, c.quitarContrasena || c.quitarAccion);
    // Runs after both changes: a password given to a card without an action is removed, but one
    // that arrives together with a new action stays.
    if (!r->_accion)
        r->_contrasena.reset();
    return r;
}

const QList<ColorPaletaTarjeta>& paletaTarjeta()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The first colour repeats the number that _color starts with; they are separate
    // literals, so change both together.
    static const QList<ColorPaletaTarjeta> paleta{
        {QStringLiteral("Azul"), 0xFF1E6FD9},        {QStringLiteral("Verde azulado"), 0xFF1A9E8F},
        {QStringLiteral("Azul marino"), 0xFF1846B8}, {QStringLiteral("Naranja"), 0xFFF08A24},
        {QStringLiteral("Morado"), 0xFF7A4FD6},      {QStringLiteral("Rojo"), colorDocumentoPorDefecto},
        {QStringLiteral("Verde"), 0xFF3F9A3A},       {QStringLiteral("Gris"), 0xFF5B6675},
    };
    return paleta;
}
