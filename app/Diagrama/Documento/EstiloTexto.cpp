#include "EstiloTexto.h"

#include "AplicarCambio.h"
#include "CatalogoTipos.h"

EstiloTexto EstiloTexto::baseDe(TipoElemento tipo)
{
    const FilaTipo* fila = filaTipo(tipo);
    const BaseEstiloTexto base = fila ? fila->estiloBase : BaseEstiloTexto();
    return EstiloTexto(base.tamano, base.color, base.negrita, false, base.alineacion,
                       AlineacionVertical::centro);
}

QPointF EstiloTexto::alignment() const
{
    const double x = _alineacion == AlineacionHorizontal::izquierda ? -1.0
                     : _alineacion == AlineacionHorizontal::centro  ? 0.0
                                                                    : 1.0;
    const double y = _alineacionVertical == AlineacionVertical::arriba   ? -1.0
                     : _alineacionVertical == AlineacionVertical::centro ? 0.0
                                                                         : 1.0;
    return QPointF(x, y);
}

Qt::Alignment EstiloTexto::alineacionParrafo() const
{
    switch (_alineacion) {
    case AlineacionHorizontal::izquierda:
        return Qt::AlignLeft;
    case AlineacionHorizontal::centro:
        return Qt::AlignHCenter;
    case AlineacionHorizontal::derecha:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

EstiloTexto EstiloTexto::copyWith(const Cambios& c) const
{
    EstiloTexto r = *this;
    aplicarCambio(r._fuente, c.fuente, c.quitarFuente);
    aplicarCambio(r._tamano, c.tamano);
    aplicarCambio(r._color, c.color);
    aplicarCambio(r._negrita, c.negrita);
    aplicarCambio(r._cursiva, c.cursiva);
    aplicarCambio(r._alineacion, c.alineacion);
    aplicarCambio(r._alineacionVertical, c.alineacionVertical);
    return r;
}
