/*
 * Builds the data that the settings panel draws, without painting or keeping any state between
 * calls. contenidoAjustes picks live or sample groups, filters the live parameters by the search
 * text, counts them and settles which case the body shows. tramosSeccionAjustes then splits a
 * section into loose rows and keyed foldable stretches. The numeric helpers work out how many
 * decimals a parameter needs, the size of a step and the pending value after it.
 */
#include "ContenidoAjustes.h"

#include "Vivo/Controles/ControlesController.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ContenidoAjustesInterno {

// Tolerance under which a stepped value counts as equal to the current one.
constexpr double igualdad = 1e-9;

ParametroControl parametroMuestra(qint64 id, CategoriaParametro categoria, const QString& nombre,
                                  std::optional<double> valor, const QString& unidad,
                                  std::optional<double> minimo, std::optional<double> maximo,
                                  const QString& categoriaTexto = {})
{
    ParametroControl p;
    p.id = id;
    p.nombre = nombre;
    p.categoria = categoria;
    p.valor = valor;
    p.unidad = unidad;
    p.minimo = minimo;
    p.maximo = maximo;
    p.categoriaTexto = categoriaTexto;
    return p;
}

// Los ocho parámetros de muestra, en el orden de su tabla.
QList<ParametroControl> parametrosMuestra()
{
    using C = CategoriaParametro;
    QList<ParametroControl> r;
    r.append(parametroMuestra(1, C::configuracion, u"Diferencial"_s, 2, u"ºC"_s, 0.5, 10));
    r.append(parametroMuestra(2, C::configuracion, u"Retardo de arranque"_s, 30, u"s"_s, 0, 600));
    // Has neither unit nor range; its value 1 matches the second metadata entry, "Gas caliente".
    ParametroControl modo =
        parametroMuestra(3, C::configuracion, u"Modo de desescarche"_s, 1, {}, std::nullopt, std::nullopt);
    modo.metadatos = {{{0}, u"Resistencia"_s}, {{1}, u"Gas caliente"_s}};
    r.append(modo);
    r.append(parametroMuestra(4, C::configuracion, u"Intervalo de desescarche"_s, 6, u"h"_s, 1, 24,
                              u"Desescarche"_s));
    r.append(
        parametroMuestra(7, C::configuracion, u"Duración máxima"_s, 20, u"min"_s, 1, 60, u"Desescarche"_s));
    r.append(parametroMuestra(8, C::configuracion, u"Retardo entre compresores"_s, 15, u"s"_s, 0, 300,
                              u"Compresores"_s));
    r.append(parametroMuestra(5, C::consigna, u"Consigna temperatura"_s, -18.5, u"ºC"_s, -40, 10));
    ParametroControl comando = parametroMuestra(6, C::comando, u"Desescarche manual"_s, std::nullopt, {},
                                                std::nullopt, std::nullopt);
    comando.valorProtocolo = 1;
    r.append(comando);
    return r;
}

} // namespace ContenidoAjustesInterno

QString tituloSeccionAjustes(CategoriaParametro categoria)
{
    switch (categoria) {
    case CategoriaParametro::configuracion:
        return u"Configuración"_s;
    case CategoriaParametro::consigna:
        return u"Consignas"_s;
    case CategoriaParametro::comando:
        return u"Comandos"_s;
    default:
        return categoria.etiqueta();
    }
}

// Decomposing splits an accented letter into base and mark, so dropping the marks leaves the base:
// "Duración" becomes "duracion", and "ñ" becomes "n".
QString plegarTextoAjustes(const QString& texto)
{
    const QString descompuesto = texto.toLower().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r.normalized(QString::NormalizationForm_C);
}

// Text and query are folded alike, so "maxima" finds "Duración máxima". A blank query lets
// everything through.
bool pasaBusquedaAjustes(const ParametroControl& parametro, const QString& busqueda)
{
    const QString consulta = plegarTextoAjustes(busqueda.trimmed());
    if (consulta.isEmpty())
        return true;
    return plegarTextoAjustes(parametro.nombre + u' ' + parametro.descripcion + u' ' +
                              parametro.categoriaTexto)
        .contains(consulta);
}

// Tries 0, 1 and 2 decimals and returns the first that represents the value: -18.5 gives 1, and
// 0.125 stops at the limit of 2. The tolerance absorbs binary error, as 0.29 * 100 is not exactly
// 29.
int decimalesNumeroAjuste(std::optional<double> v)
{
    if (!v)
        return 0;
    for (int i = 0; i <= 2; ++i) {
        const double escalado = *v * std::pow(10.0, i);
        if (std::abs(escalado - std::round(escalado)) < 1e-6)
            return i;
    }
    return 2;
}

// The limits count too: a value of 2 with a minimum of 0.5 needs one decimal.
int decimalesAjuste(const ParametroControl& p)
{
    return std::max(
        {decimalesNumeroAjuste(p.valor), decimalesNumeroAjuste(p.minimo), decimalesNumeroAjuste(p.maximo)});
}

double pasoAjuste(int decimales)
{
    return decimales <= 0 ? 1.0 : std::pow(10.0, -decimales);
}

// Starts from the pending value, else the current one, else the minimum, else 0. An empty result
// means nothing is left to apply: from -18.5, a step of 0.1 gives -18.4, and stepping back gives
// empty.
std::optional<double> sumarPasoAjuste(const ParametroControl& p, std::optional<double> pendiente, double paso)
{
    const double base = pendiente.value_or(p.valor.value_or(p.minimo.value_or(0)));
    // Rounding through text stops binary error from building up over repeated steps.
    double r = QString::number(base + paso, 'f', decimalesAjuste(p)).toDouble();
    // Both limits are dereferenced, so tieneRango() must imply that they exist, and std::clamp
    // needs the minimum not to exceed the maximum.
    if (p.tieneRango())
        r = std::clamp(r, *p.minimo, *p.maximo);
    if (p.valor && std::abs(*p.valor - r) < ContenidoAjustesInterno::igualdad)
        return std::nullopt;
    return r;
}

// Returns the first reason that applies, and the last text is the fallback. It never returns
// empty, so the caller must already know that the setting is blocked.
QString motivoBloqueoAjuste(bool puedeEscribir, const ControlDravium* equipo)
{
    if (!puedeEscribir)
        return u"Sin permiso para modificar"_s;
    if (!equipo)
        return u"Equipo no disponible"_s;
    if (!equipo->enLinea)
        return u"Equipo desconectado"_s;
    return u"El cloud no permite cambiarlo"_s;
}

ControlDravium equipoMuestraAjustes()
{
    ControlDravium c;
    c.uuid = u"muestra"_s;
    c.nombre = u"Equipo"_s;
    c.enLinea = true;
    c.habilitado = true;
    c.alarmasActivas = 0;
    c.puedeAjustar = true;
    c.puedeComandos = true;
    c.puedeConfigurar = true;
    return c;
}

// Every group gets the same sample parameters, unfiltered by any search. An element without
// equipment still yields one group.
QList<GrupoAjustes> gruposMuestraAjustes(const ElementoAjustes& elemento,
                                         const QList<CategoriaParametro>& secciones)
{
    QList<QString> nombres;
    for (const EquipoAlarmas& e : elemento.equipos())
        nombres.append(e.equipo.isEmpty() ? u"Equipo"_s : e.equipo);
    if (nombres.isEmpty())
        nombres.append(u"Equipo"_s);
    const QList<ParametroControl> parametros = ContenidoAjustesInterno::parametrosMuestra();
    QList<GrupoAjustes> r;
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        GrupoAjustes g;
        // Sample equipment shares one uuid and its parameter ids repeat, so the index is what
        // tells the groups apart.
        g.identidad = u"muestra"_s + QString::number(i);
        g.nombre = nombres[i];
        g.equipo = equipoMuestraAjustes();
        for (CategoriaParametro c : secciones) {
            SeccionAjustes s{c, {}};
            for (const ParametroControl& p : parametros)
                if (p.categoria == c)
                    s.parametros.append(p);
            g.secciones.append(s);
        }
        r.append(g);
    }
    return r;
}

ContenidoAjustes contenidoAjustes(const ElementoAjustes& elemento, const ControlesController* controlador,
                                  bool muestra, const QString& busqueda)
{
    ContenidoAjustes c;
    // The list below fixes the section order, whatever order the categories come in.
    const CategoriasAjustes categorias = categoriasDeAjustes(elemento);
    for (CategoriaParametro s :
         {CategoriaParametro::configuracion, CategoriaParametro::consigna, CategoriaParametro::comando})
        if (categorias.contains(s))
            c.secciones.append(s);
    // Without a controller the sample groups are used even if muestra is false. The later uses of
    // the controller rely on this check.
    const bool enVivo = controlador && !muestra;
    if (!enVivo) {
        c.grupos = gruposMuestraAjustes(elemento, c.secciones);
    } else {
        for (const EquipoAlarmas& e : elemento.equipos()) {
            GrupoAjustes g;
            g.identidad = e.controlUuid;
            if (const ControlDravium* control = controlador->control(e.controlUuid))
                g.equipo = *control;
            const auto cargados = controlador->parametros().constFind(e.controlUuid);
            for (CategoriaParametro s : c.secciones) {
                SeccionAjustes seccion{s, {}};
                if (cargados != controlador->parametros().cend())
                    for (const ParametroControl& p : *cargados)
                        if (p.categoria == s && pasaBusquedaAjustes(p, busqueda))
                            seccion.parametros.append(p);
                // Sections left empty by the filter are dropped, but their group is still added.
                if (!seccion.parametros.isEmpty())
                    g.secciones.append(seccion);
            }
            g.nombre = g.equipo ? g.equipo->nombre : e.equipo;
            c.grupos.append(g);
        }
    }
    for (const GrupoAjustes& g : c.grupos)
        for (const SeccionAjustes& s : g.secciones)
            c.total += static_cast<int>(s.parametros.size());
    // Until the first load completes, live content counts as loading.
    c.cargando = enVivo && (controlador->cargado() ? controlador->cargando() : true);
    // The order matters: c.cargando is true only in live mode, which protects the controller
    // access below. With no controls yet, loading wins over "no matches"; once there are some, a
    // zero total depends on the search text.
    if (elemento.equipos().isEmpty() && !muestra)
        c.caso = CasoAjustes::sinEquipos;
    else if (c.secciones.isEmpty())
        c.caso = CasoAjustes::sinSecciones;
    else if (c.total == 0 && c.cargando && controlador->controles().isEmpty())
        c.caso = CasoAjustes::cargando;
    else if (c.total > 0)
        c.caso = CasoAjustes::lista;
    else if (!busqueda.trimmed().isEmpty())
        c.caso = CasoAjustes::sinCoincidencias;
    else
        c.caso = CasoAjustes::vacio;
    return c;
}

// Loose parameters come first, then one stretch per distinct text in order of first appearance.
// The sample configuration gives 1, 2 and 3 loose, 4 and 7 under "Desescarche", and 8 under
// "Compresores".
QList<TramoAjustes> tramosSeccionAjustes(const QString& identidadGrupo, const SeccionAjustes& seccion)
{
    QList<TramoAjustes> r;
    TramoAjustes sueltas;
    for (const ParametroControl& p : seccion.parametros)
        if (p.categoriaTexto.isEmpty())
            sueltas.parametros.append(p);
    if (!sueltas.parametros.isEmpty())
        r.append(sueltas);
    for (const ParametroControl& p : seccion.parametros) {
        if (p.categoriaTexto.isEmpty())
            continue;
        auto it = std::find_if(r.begin(), r.end(),
                               [&](const TramoAjustes& t) { return t.categoriaTexto == p.categoriaTexto; });
        if (it == r.end()) {
            TramoAjustes t;
            t.categoriaTexto = p.categoriaTexto;
            // Group and category are part of the key, so equal texts in two groups or sections
            // fold separately.
            t.clave = identidadGrupo + u'|' + seccion.categoria.nombre() + u'|' + p.categoriaTexto;
            r.append(t);
            // Appending can move the list's storage, so the iterator is taken again.
            it = r.end() - 1;
        }
        it->parametros.append(p);
    }
    return r;
}
