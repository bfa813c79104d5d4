/*
 * Holds the data of an eight-step form for creating or editing an installation, and turns it into
 * what gets saved. The constructor fills the fields from an existing card or leaves them for a new
 * one; lists that arrive later enter through ponerEnlacesCargados, aplicarAccesos and ponerAvisos.
 * Navigation, error marks and the completed count are all derived on demand from those fields,
 * with erroresDe as the single source of validation. At the end guardado gathers the card plus the
 * lists whose loaded flag is set, so loading has to come before saving when editing. Images still
 * to be uploaded travel apart from the links, joined to them by a local key.
 */
#include "EstadoTarjetaForm.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace EstadoTarjetaFormInterno {

using Paso = EstadoTarjetaForm::Paso;

constexpr std::array<Paso, EstadoTarjetaForm::totalPasos> todos = {
    Paso::datos,     Paso::ubicacion, Paso::planificacion, Paso::enlaces,
    Paso::controles, Paso::accesos,   Paso::avisos,        Paso::resumen};

// Text made only of spaces becomes empty, which tarjetaAGuardar then treats as no value for the
// client and the cloud id.
QString recortado(const QString& texto)
{
    return texto.trimmed();
}

constexpr qint64 msDia = 86'400'000LL;
// Ceiling for the day count in plazo, so a very distant date still yields a number of at most five
// digits.
constexpr qint64 diasMaximos = 99'999;

} // namespace EstadoTarjetaFormInterno

PasoAsistente EstadoTarjetaForm::asistente(Paso paso)
{
    switch (paso) {
    case Paso::datos:
        return {u"Datos generales"_s, u"Nombre, cliente y vínculo con el cloud"_s, IconoMaterial(0xe873)};
    case Paso::ubicacion:
        return {u"Ubicación"_s, u"Dónde está la instalación en el mapa"_s, IconoMaterial(0xe55f)};
    case Paso::planificacion:
        return {u"Planificación"_s, u"Garantía, mantenimiento y vencimientos"_s, IconoMaterial(0xe878)};
    case Paso::enlaces:
        return {u"Enlaces"_s, u"Accesos web y diagramas de la instalación"_s, IconoMaterial(0xe157)};
    case Paso::controles:
        return {u"Controles visibles"_s, u"Qué parámetros del cloud se enseñan"_s, IconoMaterial(0xe429)};
    case Paso::accesos:
        return {u"Accesos"_s, u"Quién puede verla y con qué permisos"_s, IconoMaterial(0xe7ef)};
    case Paso::avisos:
        return {u"Avisos"_s, u"Correos cuando salte una alarma o se pierda la conexión"_s,
                IconoMaterial(0xe7f7)};
    // Leaves the switch to reach the final return, which gives the function a result on every path
    // while the switch still names each step.
    case Paso::resumen:
        break;
    }
    return {u"Resumen"_s, u"Revisa todo antes de guardar"_s, IconoMaterial(0xe862)};
}

const std::vector<PasoAsistente>& EstadoTarjetaForm::pasosAsistente()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later calls cost nothing.
    static const std::vector<PasoAsistente> lista = [] {
        std::vector<PasoAsistente> l;
        for (const Paso p : EstadoTarjetaFormInterno::todos)
            l.push_back(asistente(p));
        return l;
    }();
    return lista;
}

// With no card to edit, the three loaded flags go up at once, so guardado includes links, accesses
// and notices from the start. With a card, this body leaves the flags alone: those lists come
// separately, and until then guardado omits them.
EstadoTarjetaForm::EstadoTarjetaForm(std::optional<Tarjeta> editar, bool soloLectura)
    : _editar(std::move(editar)), _soloLectura(soloLectura)
{
    if (!_editar) {
        // Nada que cargar: lo que se elija se escribe entero.
        enlacesCargados = true;
        accesosCargados = true;
        avisosCargados = true;
        return;
    }
    const Tarjeta& t = *_editar;
    nombre = t.nombre();
    cliente = t.cliente().value_or(QString());
    cloud = t.cloudDraviumUuid().value_or(QString());
    // A date marked as pending is not shown as if it were real, so the field stays empty. Its
    // stored value is not lost: tarjetaAGuardar falls back to the one in _editar.
    if (!t.puestaenmarchapendiente() && t.puestaenmarcha().isValid())
        puestaEnMarcha = t.puestaenmarcha();
    if (!t.renovacionpendiente() && t.renovacion().isValid())
        renovacion = t.renovacion();
    if (t.activaciondravium().isValid())
        activacionCloud = t.activaciondravium();
    mantenimientoActivado = t.mantenimientoactivado();
    puestaEnMarchaPendiente = t.puestaenmarchapendiente();
    renovacionPendiente = t.renovacionpendiente();
    // A point needs both coordinates; a card with only one of them is treated as having no
    // location.
    if (t.latitud() && t.longitud())
        ubicacion = PosicionGeo{*t.latitud(), *t.longitud()};
    // An existing card has no unexplored steps, so pasoConError can flag its problems from the
    // first moment.
    visitarTodos();
}

// Marks both the step left and the step entered as visited, but not those jumped over: going from
// datos to enlaces leaves ubicacion and planificacion unmarked. Returns false, with nothing
// changed, when the step is already the current one.
bool EstadoTarjetaForm::irA(Paso paso)
{
    if (paso == _paso)
        return false;
    // Has to be worked out before _paso is overwritten below, as it compares the old step with the
    // new one: 1 is forward, -1 is back.
    _direccion = static_cast<int>(paso) > static_cast<int>(_paso) ? 1 : -1;
    _visitados.insert(_paso);
    _visitados.insert(paso);
    _paso = paso;
    // Reaching the summary counts as having seen everything, so errors in skipped steps show up
    // too.
    if (paso == Paso::resumen)
        visitarTodos();
    return true;
}

std::optional<EstadoTarjetaForm::Paso> EstadoTarjetaForm::siguiente() const
{
    if (_paso == Paso::resumen)
        return std::nullopt;
    // Adding one works only while the values of Paso are consecutive and follow the display order,
    // with resumen last. The check above keeps the cast from producing a value past the end;
    // anterior relies on the same rule at the other end.
    return static_cast<Paso>(static_cast<int>(_paso) + 1);
}

std::optional<EstadoTarjetaForm::Paso> EstadoTarjetaForm::anterior() const
{
    if (_paso == Paso::datos)
        return std::nullopt;
    return static_cast<Paso>(static_cast<int>(_paso) - 1);
}

void EstadoTarjetaForm::visitarTodos()
{
    for (const Paso p : EstadoTarjetaFormInterno::todos)
        _visitados.insert(p);
}

// Checks the shape only, 8-4-4-4-12 hexadecimal digits with hyphens; the version digit is not
// looked at, and braces or surrounding spaces make it fail. That is why errorCloud trims before
// calling it.
bool EstadoTarjetaForm::esUuidValido(const QString& texto)
{
    // Las dos cajas de letras están en las clases: no hace falta ignorar mayúsculas.
    static const QRegularExpression uuid(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    return uuid.match(texto).hasMatch();
}

std::optional<QString> EstadoTarjetaForm::errorNombre() const
{
    if (nombre.trimmed().isEmpty())
        return u"Ponle un nombre a la instalación"_s;
    return std::nullopt;
}

// The link to the cloud is optional, so an empty or blank text is not an error; only a non-empty
// text that lacks the UUID shape is.
std::optional<QString> EstadoTarjetaForm::errorCloud() const
{
    const QString c = cloud.trimmed();
    if (!c.isEmpty() && !esUuidValido(c))
        return u"No es un UUID válido"_s;
    return std::nullopt;
}

// Only datos and planificacion can yield errors. The other steps are optional and return an empty
// list, so they can be left blank without blocking anything that looks at errors.
QStringList EstadoTarjetaForm::erroresDe(Paso paso) const
{
    QStringList errores;
    switch (paso) {
    case Paso::datos:
        if (const auto e = errorNombre())
            errores.append(*e);
        if (const auto e = errorCloud())
            errores.append(*e);
        break;
    case Paso::planificacion:
        // Gives at most one message: with both dates missing and neither pending, only the start
        // date is reported, and the renewal appears once the first is settled. A pending mark
        // stands in for its date. The renewal is asked for whether or not mantenimientoActivado is
        // set.
        if (!puestaEnMarcha && !puestaEnMarchaPendiente)
            errores.append(u"Falta la fecha de puesta en marcha"_s);
        else if (!renovacion && !renovacionPendiente)
            errores.append(u"Falta la fecha de renovación del mantenimiento"_s);
        break;
    default:
        break;
    }
    return errores;
}

std::vector<std::pair<EstadoTarjetaForm::Paso, QString>> EstadoTarjetaForm::todosLosErrores() const
{
    std::vector<std::pair<Paso, QString>> lista;
    for (const Paso p : EstadoTarjetaFormInterno::todos)
        for (const QString& e : erroresDe(p))
            lista.emplace_back(p, e);
    return lista;
}

// The current step is excluded so that it isn't marked while being filled in; the mark appears
// after moving to another step.
bool EstadoTarjetaForm::pasoConError(Paso paso) const
{
    return paso != _paso && _visitados.contains(paso) && !erroresDe(paso).isEmpty();
}

// Complete means something different by step: the two validated ones need to be free of errors,
// while the optional ones need some content. An untouched optional step is therefore neither
// complete nor wrong.
bool EstadoTarjetaForm::pasoCompleto(Paso paso) const
{
    switch (paso) {
    case Paso::datos:
    case Paso::planificacion:
        return erroresDe(paso).isEmpty();
    case Paso::ubicacion:
        return ubicacion.has_value();
    case Paso::enlaces:
        return !enlaces.isEmpty();
    case Paso::controles:
        return hayControlesVisibles;
    case Paso::accesos:
        if (!accesos.isEmpty())
            return true;
        // Goes through the known folders instead of asking whether carpetasElegidas is empty, so a
        // chosen id that matches no folder in todasCarpetas doesn't complete the step.
        for (const CarpetaEnlaces& c : todasCarpetas)
            if (carpetasElegidas.contains(c.id))
                return true;
        return false;
    case Paso::avisos:
        // A notice that exists but is switched off doesn't count; avisoDe can add entries to the
        // list merely by being asked for them.
        return std::any_of(avisosCorreo.begin(), avisosCorreo.end(),
                           [](const AvisoCorreo& a) { return a.activo(); });
    case Paso::resumen:
        break;
    }
    return false;
}

// The summary is left out, so the result goes from 0 to 7.
int EstadoTarjetaForm::pasosCompletos() const
{
    int n = 0;
    for (const Paso p : EstadoTarjetaFormInterno::todos)
        if (p != Paso::resumen && pasoCompleto(p))
            ++n;
    return n;
}

// A card meant only for calculating coverage: it carries the dates and flags but no name, client
// or id, so it isn't fit for saving. A missing date goes in as an invalid QDateTime, which is why
// callers check the date they depend on first.
Tarjeta EstadoTarjetaForm::_tarjetaFormulario() const
{
    Tarjeta::Campos c;
    c.puestaenmarcha = puestaEnMarcha.value_or(QDateTime());
    c.renovacion = renovacion.value_or(QDateTime());
    c.mantenimientoactivado = mantenimientoActivado;
    c.puestaenmarchapendiente = puestaEnMarchaPendiente;
    c.renovacionpendiente = renovacionPendiente;
    return Tarjeta(c);
}

std::optional<EstadoTarjetaForm::Preview> EstadoTarjetaForm::estadoPreview() const
{
    if (!puestaUsable())
        return std::nullopt;
    // Las cuentas de la cobertura son las de la tarjeta: se le dan las fechas del formulario.
    const Tarjeta t = _tarjetaFormulario();
    const bool garantia = t.garantiaActiva();
    // The check on renovacion comes first so that an empty field is not judged through the invalid
    // date that _tarjetaFormulario puts in its place. With an active warranty and no renewal date
    // the result is "Amarillo".
    const bool mantenimiento = renovacion.has_value() && t.mantenimientoActivo();
    if (garantia && mantenimiento)
        return Preview{u"Verde"_s, u"Garantía y mantenimiento activos"_s};
    if (garantia)
        return Preview{u"Amarillo"_s, u"Solo garantía activa"_s};
    if (mantenimiento)
        return Preview{u"Azul"_s, u"Solo mantenimiento activo"_s};
    return Preview{u"Rojo"_s, u"Sin garantía ni mantenimiento"_s};
}

// The pending mark wins over the date: the field may still hold one, and it counts again if the
// mark is removed.
std::optional<QDateTime> EstadoTarjetaForm::puestaUsable() const
{
    if (puestaEnMarchaPendiente || !puestaEnMarcha)
        return std::nullopt;
    return puestaEnMarcha;
}

std::optional<QDateTime> EstadoTarjetaForm::renovacionUsable() const
{
    if (renovacionPendiente || !renovacion)
        return std::nullopt;
    return renovacion;
}

std::optional<QDateTime> EstadoTarjetaForm::finGarantia() const
{
    if (!puestaUsable())
        return std::nullopt;
    return _tarjetaFormulario().finGarantia();
}

// Needs maintenance switched on as well as a renewal date that is present and not pending;
// otherwise there is no end to show.
std::optional<QDateTime> EstadoTarjetaForm::finMantenimiento() const
{
    if (!mantenimientoActivado || !renovacionUsable())
        return std::nullopt;
    return _tarjetaFormulario().finMantenimiento();
}

std::optional<QString> EstadoTarjetaForm::faltaFechaVisible() const
{
    bool seEnsena = editando();
    // The comparison is strict, so being on planificacion is not enough. With datos and
    // planificacion visited nothing is shown; once enlaces is visited too, the missing date
    // appears. When editing it shows from the start.
    for (const Paso p : _visitados)
        if (static_cast<int>(p) > static_cast<int>(Paso::planificacion))
            seEnsena = true;
    const QStringList errores = erroresDe(Paso::planificacion);
    if (!seEnsena || errores.isEmpty())
        return std::nullopt;
    return errores.front();
}

// The result follows the order of todasCarpetas, not the order of choice, and ids without a known
// folder drop out.
QList<CarpetaEnlaces> EstadoTarjetaForm::carpetas() const
{
    QList<CarpetaEnlaces> r;
    for (const CarpetaEnlaces& c : todasCarpetas)
        if (carpetasElegidas.contains(c.id))
            r.append(c);
    return r;
}

// Counts whole days between the two instants, not calendar days: an end 36 hours ahead gives
// 129,600,000 / 86,400,000 = 1 day. An end equal to ahora is 0 days and not yet expired.
EstadoTarjetaForm::Plazo EstadoTarjetaForm::plazo(const QDateTime& fin, const QDateTime& ahora)
{
    using namespace EstadoTarjetaFormInterno;
    Plazo p;
    p.fin = fin;
    const qint64 ms = ahora.msecsTo(fin);
    p.vencido = ms < 0;
    // La división de enteros trunca hacia el cero: un fin que pasó hace unas horas da "hace 0 días".
    p.dias = std::clamp<qint64>((p.vencido ? -ms : ms) / msDia, 0, diasMaximos);
    return p;
}

QString EstadoTarjetaForm::Plazo::textoDias() const
{
    const QString n = QString::number(dias);
    if (vencido)
        return u"hace "_s + n + (dias == 1 ? u" día"_s : u" días"_s);
    return n + u" días"_s;
}

QString EstadoTarjetaForm::mostrarFecha(const std::optional<QDateTime>& fecha)
{
    if (!fecha)
        return u"Seleccionar fecha"_s;
    static const QLocale es(QLocale::Spanish, QLocale::Spain);
    // Converting to local time before taking the date decides which day is shown: an instant
    // stored as 23:30 UTC falls on the next day in a UTC+1 zone.
    return es.toString(fecha->toLocalTime().date(), u"dd/MM/yyyy"_s);
}

// Replaces whatever the form had and keeps a copy of the starting state. Chosen and initial
// folders begin equal, and guardado later hands over both so that additions and removals can be
// told apart.
void EstadoTarjetaForm::aplicarAccesos(const AccesosGuardados& guardados)
{
    accesos = guardados.accesos;
    accesosIniciales.clear();
    for (const AccesoDirecto& a : accesos)
        accesosIniciales.insert(a.usuario_id);
    todasCarpetas = guardados.carpetas;
    carpetasIniciales = guardados.carpetasDeInstalacion;
    carpetasElegidas = guardados.carpetasDeInstalacion;
    accesosCargados = true;
}

void EstadoTarjetaForm::anadirAccesos(const QList<Json>& filasUsuario)
{
    for (const Json& fila : filasUsuario) {
        AccesoDirecto a;
        a.usuario_id = FilasBackend::textoComoSea(fila, "id").value_or(QString());
        const QString nombreFila = FilasBackend::textoDe(fila, "nombre").value_or(QString());
        const auto email = FilasBackend::textoDe(fila, "email");
        // Takes the first non-empty value among the name and the email, and "Usuario" if neither
        // is there, so the row has a text to show and to sort by.
        a.nombre = !nombreFila.isEmpty() ? nombreFila : email && !email->isEmpty() ? *email : u"Usuario"_s;
        a.email = email;
        a.imagen = FilasBackend::textoDe(fila, "imagen");
        a.ver_alarmas = true;
        a.ver_controles = true;
        // Una política que no se entiende se queda sin restricciones: el acceso se da igual.
        (void)a.leerPolitica(&fila);
        accesos.append(std::move(a));
    }
    // Sorts the whole list, not just the new entries, so positions in accesos held from before the
    // call may no longer be valid. Names that differ only in case keep their relative order.
    std::stable_sort(accesos.begin(), accesos.end(), [](const AccesoDirecto& x, const AccesoDirecto& y) {
        return x.nombre.toLower() < y.nombre.toLower();
    });
}

Tarjeta EstadoTarjetaForm::tarjetaAGuardar() const
{
    using EstadoTarjetaFormInterno::recortado;
    // The clock is read once, so two dates that both fall back to now come out identical.
    const QDateTime ahora = Reloj::actual().ahora();
    Tarjeta::Campos c;
    if (_editar)
        c.id = _editar->id();
    c.nombre = recortado(nombre);
    // Form first, then the stored card, then now. Editing a card whose start date was pending
    // leaves the field empty, so the stored date is written back alongside the pending flag.
    c.puestaenmarcha = puestaEnMarcha ? *puestaEnMarcha : _editar ? _editar->puestaenmarcha() : ahora;
    c.renovacion = renovacion ? *renovacion : _editar ? _editar->renovacion() : ahora;
    // Uses the start date just resolved above, so it has to come after it.
    c.activaciondravium = activacionCloud.value_or(c.puestaenmarcha);
    if (const QString cl = recortado(cliente); !cl.isEmpty())
        c.cliente = cl;
    c.mantenimientoactivado = mantenimientoActivado;
    c.puestaenmarchapendiente = puestaEnMarchaPendiente;
    c.renovacionpendiente = renovacionPendiente;
    if (ubicacion) {
        c.latitud = ubicacion->latitud;
        c.longitud = ubicacion->longitud;
    }
    c.baja = false;
    if (const QString id = recortado(cloud); !id.isEmpty())
        c.cloudDraviumUuid = id;
    if (_editar) {
        // When editing, these two are carried over untouched instead of being recalculated from
        // the dates in the form.
        c.garantiaanterior = _editar->garantiaanterior();
        c.mantenimientoanterior = _editar->mantenimientoanterior();
    } else {
        // Lo que la cobertura de la nueva da por visto: sus reglas son las de la tarjeta ya hecha.
        const Tarjeta sinAcuse(c);
        // Calculated from a temporary card made out of c, so the dates and flags must already be
        // in place by this point.
        c.garantiaanterior = sinAcuse.garantiaActiva();
        c.mantenimientoanterior = sinAcuse.mantenimientoActivo();
    }
    return Tarjeta(c);
}

// A list that hasn't been loaded is left unset rather than sent empty, which keeps "not known yet"
// distinct from "the user removed them all".
Instalaciones::Guardado EstadoTarjetaForm::guardado() const
{
    Instalaciones::Guardado g;
    g.tarjeta = tarjetaAGuardar();
    if (_editar)
        g.id = _editar->id();
    if (enlacesCargados)
        g.enlaces = enlaces;
    if (accesosCargados) {
        g.carpetas = Instalaciones::Carpetas{carpetasElegidas, carpetasIniciales};
        g.accesos = Instalaciones::Accesos{accesos, accesosIniciales};
    }
    if (avisosCargados)
        g.avisos = avisosCorreo;
    return g;
}

// ── Enlaces ───────────────────────────────────────────────────────────────────────────────────────────

void EstadoTarjetaForm::ponerEnlacesCargados(QList<Json> filas)
{
    enlaces = std::move(filas);
    enlacesCargados = true;
    // The pending uploads belong to the rows being replaced; their keys would point to nothing in
    // the new list.
    subidasPendientes.clear();
    // Reads enlaces and not filas, which has already been moved from. It records the URLs as they
    // were on loading, before any edit.
    urlsEnlacesCargados = ImagenesEnlaces::urlsPropias(enlaces);
}

// Only an explicit false switches a link off. A missing key, a null or a number such as 0 all
// count as active.
bool EstadoTarjetaForm::enlaceActivo(const Json& enlace)
{
    const auto it = enlace.find("activo");
    return it == enlace.end() || !it->is_boolean() || it->get<bool>();
}

// Without an index it appends; with one it replaces that row, and an index out of range changes
// nothing. The row is rebuilt from r: only the id and the active state come straight from the old
// one, so any other key has to be written here to survive.
void EstadoTarjetaForm::ponerEnlace(std::optional<int> indice, const ResultadoEnlace& r)
{
    if (indice && (*indice < 0 || *indice >= enlaces.size()))
        return;
    const Json anterior = indice ? enlaces[*indice] : Json::object();
    Json e = Json::object();
    if (indice) {
        if (const auto it = anterior.find("id"); it != anterior.end() && !it->is_null())
            e["id"] = *it;
    }
    e["titulo"] = r.titulo.toStdString();
    e["url"] = r.url.toStdString();
    e["modo_diagrama"] = r.modoDiagrama.isEmpty() ? std::string("externo") : r.modoDiagrama.toStdString();
    e["descripcion"] = r.descripcion.isEmpty() ? Json(nullptr) : Json(r.descripcion.toStdString());
    e["imagen_url"] = r.imagenUrl ? Json(r.imagenUrl->toStdString()) : Json(nullptr);
    // Layers with bytes are still to be uploaded and stay out of the row; those with a URL go in,
    // and one with neither is dropped. With three layers, one of them carrying bytes, the row gets
    // two while pendiente.capas gets all three, in their order.
    Json capas = Json::array();
    bool capasPorSubir = false;
    for (const CapaEnlace& c : r.capas) {
        if (!c.bytes.isEmpty())
            capasPorSubir = true;
        else if (c.url && !c.url->isEmpty())
            capas.push_back(c.toMap());
    }
    e["capas"] = std::move(capas);
    e["valores_portada"] = r.valoresPortada.is_array() ? r.valoresPortada : Json::array();
    e["activo"] = indice ? enlaceActivo(anterior) : true;

    // Lo que queda por subir: la cabecera nueva, o la que ya esperaba si no se tocó la imagen.
    ImagenesEnlaces::SubidaPendiente pendiente;
    pendiente.cabecera = r.imagenProcesada;
    const auto local = anterior.find(ImagenesEnlaces::claveLocal);
    const QString claveAnterior = local != anterior.end() && local->is_string()
                                      ? QString::fromStdString(local->get<std::string>())
                                      : QString();
    if (!claveAnterior.isEmpty()) {
        // The old entry is taken out in every case, because the row gets a new key below if it
        // still has something to upload. Its header is reused only when there is no new one and
        // imagen_url hasn't changed; its layers are not, as r.capas already gives the current
        // ones.
        const auto previa = subidasPendientes.take(claveAnterior);
        if (!pendiente.cabecera && e["imagen_url"] == anterior.value("imagen_url", Json(nullptr)))
            pendiente.cabecera = previa.cabecera;
    }
    if (capasPorSubir)
        pendiente.capas = r.capas;
    else
        pendiente.capas.clear();
    if (pendiente.cabecera || capasPorSubir) {
        // Sin capas nuevas, las que ya tiene el mapa.
        if (!capasPorSubir)
            for (const Json& c : e["capas"])
                if (const auto capa = CapaEnlace::desdeJson(c))
                    pendiente.capas.append(*capa);
        const QString clave = nuevoIdDiagrama();
        // The same key goes into the row and into subidasPendientes; it is the only tie between
        // them. A row with nothing to upload carries no key.
        e[ImagenesEnlaces::claveLocal] = clave.toStdString();
        subidasPendientes.insert(clave, pendiente);
    }
    if (indice)
        enlaces[*indice] = std::move(e);
    else
        enlaces.append(std::move(e));
}

// Works on a copy of the whole row, so the id and the upload key are kept. A link without "activo"
// counts as active, so the first toggle writes false.
void EstadoTarjetaForm::alternarEnlaceActivo(int indice)
{
    if (indice < 0 || indice >= enlaces.size())
        return;
    Json copia = enlaces[indice];
    copia["activo"] = !enlaceActivo(copia);
    enlaces[indice] = std::move(copia);
}

bool EstadoTarjetaForm::moverEnlace(int de, int a)
{
    if (de < 0 || a < 0 || de >= enlaces.size() || a >= enlaces.size() || de == a)
        return false;
    // Pending uploads are found by key and not by position, so reordering doesn't disturb them.
    enlaces.move(de, a);
    return true;
}

void EstadoTarjetaForm::quitarEnlace(int indice)
{
    if (indice < 0 || indice >= enlaces.size())
        return;
    // The key is read from the row, so its pending upload must be discarded before the row is
    // removed.
    const auto local = enlaces[indice].find(ImagenesEnlaces::claveLocal);
    if (local != enlaces[indice].end() && local->is_string())
        subidasPendientes.remove(QString::fromStdString(local->get<std::string>()));
    enlaces.removeAt(indice);
}

// ── Avisos por correo ─────────────────────────────────────────────────────────────────────────────────

void EstadoTarjetaForm::ponerAvisos(const QList<AvisoCorreo>& cargados)
{
    // Leaves one notice per key. With a repeated key the last one wins but takes the place of the
    // first: A1, B, A2 ends up as A2, B.
    avisosCorreo.clear();
    for (const AvisoCorreo& a : cargados) {
        if (AvisoCorreo* ya = avisoPorClave(a.clave()))
            *ya = a;
        else
            avisosCorreo.append(a);
    }
}

// The pointer leads into avisosCorreo itself, so changes through it alter the form. It stops being
// valid when the list grows or is replaced; null means there is no such key.
AvisoCorreo* EstadoTarjetaForm::avisoPorClave(const QString& clave)
{
    for (AvisoCorreo& a : avisosCorreo)
        if (a.clave() == clave)
            return &a;
    return nullptr;
}

// Finds the notice or creates it, so asking for one can lengthen the list. Don't hold the
// reference across another call that may append.
AvisoCorreo& EstadoTarjetaForm::avisoDe(const QString& tipo, std::optional<qint64> regla)
{
    if (AvisoCorreo* ya = avisoPorClave(AvisoCorreo::claveDe(tipo, regla)))
        return *ya;
    avisosCorreo.append(AvisoCorreo(tipo, regla));
    return avisosCorreo.last();
}

QList<EstadoTarjetaForm::AvisoPrueba> EstadoTarjetaForm::avisosParaPrueba() const
{
    // A read-only search of its own, since avisoPorClave is not const and can't be called from
    // here.
    auto buscar = [this](const QString& clave) -> const AvisoCorreo* {
        for (const AvisoCorreo& a : avisosCorreo)
            if (a.clave() == clave)
                return &a;
        return nullptr;
    };
    QList<AvisoPrueba> lista;
    for (const TipoAvisoCorreo& t : tiposAvisoCorreo())
        if (const AvisoCorreo* a = buscar(AvisoCorreo::claveDe(QString::fromUtf16(t.tipo), std::nullopt));
            a && a->activo())
            lista.append({*a, QString::fromUtf16(t.etiqueta)});
    // Starts from the known alarms, so a stored notice whose rule is not in alarmasVelmora is left
    // out of the test. These come after the fixed types.
    for (const AlarmaVelmora& r : alarmasVelmora)
        if (const AvisoCorreo* a = buscar(AvisoCorreo::claveDe(u"velmora"_s, r.id)); a && a->activo())
            lista.append({*a, r.titulo()});
    return lista;
}

// Someone who appears in several notices counts once: users 7 and 9 in one notice and user 7 plus
// one address in another make 3.
int EstadoTarjetaForm::destinatariosDistintos(const QList<AvisoPrueba>& lista)
{
    QSet<QString> distintos;
    for (const AvisoPrueba& p : lista) {
        for (const QString& u : p.aviso.usuarios)
            distintos.insert(u);
        for (const QString& c : p.aviso.correos)
            distintos.insert(c);
    }
    return static_cast<int>(distintos.size());
}

EstadoTarjetaForm::Json EstadoTarjetaForm::cuerpoPrueba(const QList<AvisoPrueba>& lista) const
{
    auto textos = [](const QStringList& l) {
        Json salida = Json::array();
        for (const QString& t : l)
            salida.push_back(t.toStdString());
        return salida;
    };
    Json avisos = Json::array();
    for (const AvisoPrueba& p : lista)
        avisos.push_back(Json{{"tipo", p.aviso.tipo.toStdString()},
                              {"titulo", p.titulo.toStdString()},
                              {"usuarios", textos(p.aviso.usuarios)},
                              {"correos", textos(p.aviso.correos)},
                              {"espera_min", p.aviso.esperaMin},
                              {"avisar_resuelta", p.aviso.avisarResuelta}});
    // An installation not yet saved has no id, and the body then carries an explicit null instead
    // of omitting the key.
    const auto id = _editar ? _editar->id() : std::nullopt;
    return Json{{"instalacion", nombre.trimmed().toStdString()},
                {"instalacion_id", id ? Json(*id) : Json(nullptr)},
                {"avisos", std::move(avisos)}};
}

// Returns the sent count first and the failed count second. Anything missing or not numeric counts
// as 0: {"correos": 3, "fallidos": "1"} gives 3 and 0.
std::pair<int, int> EstadoTarjetaForm::cuentasPrueba(const Json& respuesta)
{
    if (!respuesta.is_object())
        return {0, 0};
    auto cuenta = [&](const char* clave) {
        const auto it = respuesta.find(clave);
        if (it == respuesta.end() || !it->is_number())
            return 0;
        return static_cast<int>(it->get<double>());
    };
    return {cuenta("correos"), cuenta("fallidos")};
}

// Empty both when the users haven't been loaded and when none has that id, so a caller can't tell
// the two apart from the result alone.
std::optional<EstadoTarjetaForm::Json> EstadoTarjetaForm::usuarioAviso(const QString& id) const
{
    if (!usuariosAvisos)
        return std::nullopt;
    for (const Json& u : *usuariosAvisos)
        if (FilasBackend::textoComoSea(u, "id").value_or(QString()) == id)
            return u;
    return std::nullopt;
}
