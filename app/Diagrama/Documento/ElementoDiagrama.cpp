/*
 * Turns each edit of a common property into a CambiosComunes and passes it to the virtual
 * conComunes, where the concrete type builds its own copy. The static aplicar merges such changes
 * into a Comun for those types. An unset optional there means "leave as is", so emptying an
 * optional field takes a separate quitar flag.
 */
#include "ElementoDiagrama.h"

#include "AplicarCambio.h"
#include "IdDiagrama.h"

ElementoDiagrama::~ElementoDiagrama() = default;

ElementoDiagrama::Comun ElementoDiagrama::aplicar(const Comun& comun, const CambiosComunes& c)
{
    Comun r = comun;
    aplicarCambio(r.id, c.id);
    aplicarCambio(r.marco, c.marco);
    aplicarCambio(r.caja, c.caja);
    aplicarCambio(r.bloqueado, c.bloqueado);
    aplicarCambio(r.estados, c.estados);
    aplicarCambio(r.nombreCapa, c.nombreCapa);
    aplicarCambio(r.grupo, c.grupo, c.quitarGrupo);
    // Removal wins over a container or slot given in the same call. Otherwise each is set on its
    // own: passing only hueco = 3 keeps the current container and changes the slot.
    if (c.quitarContenedor) {
        r.contenedor.reset();
        r.hueco.reset();
    } else {
        if (c.contenedor)
            r.contenedor = c.contenedor;
        if (c.hueco)
            r.hueco = c.hueco;
    }
    aplicarCambio(r.animEntrada, c.animEntrada, c.quitarAnimEntrada);
    aplicarCambio(r.animSalida, c.animSalida, c.quitarAnimSalida);
    aplicarCambio(r.animContinua, c.animContinua, c.quitarAnimContinua);
    return r;
}

PunteroElemento ElementoDiagrama::conMarco(const Marco& marco) const
{
    return conComunes({.marco = marco});
}

PunteroElemento ElementoDiagrama::conCaja(const EstiloCaja& caja) const
{
    return conComunes({.caja = caja});
}

PunteroElemento ElementoDiagrama::conEstados(const QList<EstadoElemento>& estados) const
{
    return conComunes({.estados = estados});
}

PunteroElemento ElementoDiagrama::conBloqueo(bool bloqueado) const
{
    return conComunes({.bloqueado = bloqueado});
}

PunteroElemento ElementoDiagrama::conIdNuevo() const
{
    return conComunes({.id = nuevoIdDiagrama()});
}

PunteroElemento ElementoDiagrama::enHueco(std::optional<QString> contenedor, std::optional<int> hueco) const
{
    // Half a position counts as none: a container without a slot, or a slot without a container,
    // clears both fields.
    if (!contenedor || !hueco)
        return conComunes({.quitarContenedor = true});
    return conComunes({.contenedor = std::move(contenedor), .hueco = hueco});
}

PunteroElemento ElementoDiagrama::conAnimaciones(bool cambiarEntrada, bool cambiarSalida,
                                                 std::optional<AnimacionElemento> entrada,
                                                 std::optional<AnimacionElemento> salida) const
{
    // Each flag decides whether its argument counts: cambiarEntrada with an empty entrada removes
    // the animation, while without the flag entrada is ignored and the current one stays.
    CambiosComunes c;
    if (cambiarEntrada) {
        c.animEntrada = entrada;
        c.quitarAnimEntrada = !entrada;
    }
    if (cambiarSalida) {
        c.animSalida = salida;
        c.quitarAnimSalida = !salida;
    }
    return conComunes(c);
}

PunteroElemento ElementoDiagrama::conGrupo(std::optional<QString> grupo) const
{
    // A null group has to become quitarGrupo, since an unset grupo alone would change nothing.
    const bool quitar = !grupo;
    return conComunes({.grupo = std::move(grupo), .quitarGrupo = quitar});
}

PunteroElemento ElementoDiagrama::conNombreCapa(const QString& nombreCapa) const
{
    return conComunes({.nombreCapa = nombreCapa});
}

PunteroElemento ElementoDiagrama::conAnimContinua(std::optional<AnimacionContinua> animacion) const
{
    // Null removes the continuous animation, by the same translation as in conGrupo.
    const bool quitar = !animacion;
    return conComunes({.animContinua = std::move(animacion), .quitarAnimContinua = quitar});
}
