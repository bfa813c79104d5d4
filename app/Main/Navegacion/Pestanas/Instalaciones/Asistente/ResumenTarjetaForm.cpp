/*
 * Turns the wizard's state into summary cards, shared by two hosts: PasoResumen, where the cards
 * can jump to their step, and FichaSoloLectura, where they can't. Both hosts first build a text
 * signature of the state and return if it equals the last one, and otherwise they discard the old
 * cards and create new ones. A value added to a card therefore has to be added to the signature
 * too, or the card will show old data until something else changes. Nothing here writes to the
 * state: the actions go through irA() and mostrarLeyenda() of the screen.
 */
#include "ResumenTarjetaForm.h"

#include "PasoPlanificacion.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/AvisoResumenAsistente.h"
#include "Kit/Asistente/DatoResumen.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TokensAI = TokensAsistenteInstalacion;

namespace ResumenTarjetaFormInterno {

using Paso = EstadoTarjetaForm::Paso;

constexpr IconoMaterial iconoPlanificacion{0xebcc};
constexpr IconoMaterial iconoUbicacion{0xe55f};
constexpr IconoMaterial iconoEnlaces{0xe157};
constexpr IconoMaterial iconoAccesos{0xe7ef};
constexpr IconoMaterial iconoAvisos{0xe0be};
constexpr IconoMaterial iconoNota{0xe745};
constexpr int retrasoBloqueMs = 60;

// A missing key and a value of another type both give an empty string, so malformed rows don't
// throw as a direct get<std::string>() would.
QString textoJson(const nlohmann::ordered_json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// Un enlace sin `activo` cuenta como habilitado, y sin `modo_diagrama` como web.
QString tipoEnlace(const nlohmann::ordered_json& enlace)
{
    // Disabled wins over the kind of link, so a disabled diagram reads "Deshabilitado". The value
    // must be a real boolean false: 0 or "false" leaves the link enabled.
    const auto activo = enlace.find("activo");
    if (activo != enlace.end() && activo->is_boolean() && !activo->get<bool>())
        return u"Deshabilitado"_s;
    return textoJson(enlace, "modo_diagrama") == u"interno"_s ? u"Diagrama"_s : u"Web"_s;
}

// Fecha del resumen: "Pendiente de asignar", la fecha o "—"; apagada si no hay fecha que enseñar.
QWidget* filaFecha(const QString& etiqueta, const std::optional<QDateTime>& fecha, bool pendiente)
{
    // Pending is checked first, so a date that is still in the state isn't shown while the pending
    // mark is on.
    if (pendiente)
        return new DatoResumen(etiqueta, u"Pendiente de asignar"_s, true);
    if (!fecha)
        return new DatoResumen(etiqueta, u"—"_s, true);
    return new DatoResumen(etiqueta, EstadoTarjetaForm::mostrarFecha(fecha));
}

// Barra fina de carga de 2 px.
QWidget* barraCarga()
{
    auto* barra = new QWidget;
    barra->setObjectName(u"cargandoEnlacesResumen"_s);
    barra->setFixedHeight(2);
    barra->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(TokensAI::barraCarga)));
    return barra;
}

// Joins the status banner, the two dates, the maintenance line and the remaining terms in one
// card.
QWidget* bloquePlanificacion(TarjetaFormScreen* a, bool editable)
{
    const auto& e = a->estado();
    QList<QWidget*> filas;
    auto* banner = new BannerEstadoTarjetaForm(false, [a] { a->mostrarLeyenda(); });
    banner->actualizar(e.estadoPreview(), e.puestaEnMarchaPendiente);
    filas << banner;
    filas << filaFecha(u"Puesta en marcha"_s, e.puestaEnMarcha, e.puestaEnMarchaPendiente);
    filas << filaFecha(u"Renovación"_s, e.renovacion, e.renovacionPendiente);
    filas << (e.mantenimientoActivado ? new DatoResumen(u"Mantenimiento"_s, u"Contratado"_s)
                                      : new DatoResumen(u"Mantenimiento"_s, u"No contratado"_s, true));
    // Uses the application clock, the same one the signature reads, so the terms shown and the
    // check for changes agree on the current day.
    const QList<QWidget*> plazos = plazosTarjetaForm(e, Reloj::actual().ahora());
    // The box is skipped when there are no terms, which avoids an empty row with its 6 px margin
    // at the end of the card.
    if (!plazos.isEmpty()) {
        auto* caja = new QWidget;
        auto* col = new QVBoxLayout(caja);
        col->setContentsMargins(0, 6, 0, 0);
        col->setSpacing(8);
        for (QWidget* p : plazos)
            col->addWidget(p);
        filas << caja;
    }
    // Stays empty in read-only mode, so the card receives no action that could lead to the step.
    std::function<void()> editar;
    if (editable)
        editar = [a] { a->irA(Paso::planificacion); };
    return new TarjetaAsistente(u"Planificación"_s, iconoPlanificacion, std::nullopt, editar, filas);
}

QWidget* bloqueUbicacion(TarjetaFormScreen* a, bool editable)
{
    const auto& e = a->estado();
    QList<QWidget*> filas;
    if (e.ubicacion) {
        // Sin esquinas recortadas: la máscara de la vista dentro del marco flotante dejaba ver lo de detrás.
        auto* mapa = new MiniMapa(*e.ubicacion, 13, 0, {});
        mapa->setObjectName(u"miniMapaResumen"_s);
        mapa->setFixedHeight(180);
        filas << mapa;
    } else {
        filas << new DatoResumen(u"Mapa"_s, u"Sin ubicación asignada"_s, true);
    }
    std::function<void()> editar;
    if (editable)
        editar = [a] { a->irA(Paso::ubicacion); };
    return new TarjetaAsistente(u"Ubicación"_s, iconoUbicacion, std::nullopt, editar, filas);
}

QWidget* bloqueEnlaces(TarjetaFormScreen* a, bool editable)
{
    const auto& e = a->estado();
    QList<QWidget*> filas;
    if (e.cargandoEnlaces)
        filas << barraCarga();
    for (const auto& enlace : e.enlaces) {
        const QString tipo = tipoEnlace(enlace);
        // The third argument dims the row, and it is decided by comparing with the text that
        // tipoEnlace() returns. Changing that text there requires the same change here.
        filas << new DatoResumen(tipo, textoJson(enlace, "titulo"), tipo == u"Deshabilitado"_s);
    }
    // While links are loading, an empty list doesn't yet mean there are none, so the bar appears
    // alone and this message waits.
    if (e.enlaces.isEmpty() && !e.cargandoEnlaces)
        filas << new DatoResumen(u"Enlaces"_s, u"Sin enlaces creados"_s, true);
    std::function<void()> editar;
    if (editable)
        editar = [a] { a->irA(Paso::enlaces); };
    // With no links the count is absent instead of 0. Three links give 3, disabled ones included.
    const auto cuenta = e.enlaces.isEmpty() ? std::nullopt : std::optional<int>(int(e.enlaces.size()));
    return new TarjetaAsistente(u"Enlaces"_s, iconoEnlaces, cuenta, editar, filas);
}

// Takes no `editable` flag because it always offers the jump to its step, so it must be called
// just for the editable summary.
QWidget* bloqueAccesos(TarjetaFormScreen* a)
{
    const auto& e = a->estado();
    QStringList directos;
    for (const AccesoDirecto& acceso : e.accesos)
        directos << acceso.nombre;
    QStringList carpetas;
    for (const CarpetaEnlaces& c : e.carpetas())
        carpetas << c.titulo;
    return new TarjetaAsistente(u"Accesos"_s, iconoAccesos, std::nullopt, [a] { a->irA(Paso::accesos); },
                                {directos.isEmpty() ? new DatoResumen(u"Directos"_s, u"Ninguno"_s, true)
                                                    : new DatoResumen(u"Directos"_s, directos.join(u", "_s)),
                                 carpetas.isEmpty()
                                     ? new DatoResumen(u"Carpetas"_s, u"Ninguna"_s, true)
                                     : new DatoResumen(u"Carpetas"_s, carpetas.join(u", "_s))});
}

// Los avisos con destinatarios: los seis tipos y después las reglas del producto, con cuántos reciben el
// correo, la espera y si se avisa al resolverse.
QWidget* bloqueAvisos(TarjetaFormScreen* a)
{
    const auto& e = a->estado();
    QList<QWidget*> filas;
    for (const EstadoTarjetaForm::AvisoPrueba& p : e.avisosParaPrueba()) {
        const AvisoCorreo& x = p.aviso;
        // Adds both lists without looking for repeats. Two users and one address give "3
        // destinatarios", and the singular is used for exactly one.
        const int n = static_cast<int>(x.usuarios.size() + x.correos.size());
        QString valor = (n == 1 ? u"1 destinatario"_s : QString::number(n) + u" destinatarios"_s) + u" · "_s +
                        textoEspera(x.esperaMin).toLower();
        if (x.avisarResuelta)
            valor += u" · y al resolverse"_s;
        filas << new DatoResumen(p.titulo, valor);
    }
    if (filas.isEmpty())
        filas << new DatoResumen(u"Correos"_s, u"Ninguno"_s, true);
    return new TarjetaAsistente(
        u"Avisos por correo"_s, iconoAvisos, std::nullopt, [a] { a->irA(Paso::avisos); }, filas);
}

} // namespace ResumenTarjetaFormInterno

// Returns the cards in display order and without a parent, so the caller must add all of them to a
// layout. Texts are trimmed first, which makes a name or client of blanks alone count as empty.
QList<QWidget*> bloquesResumenTarjetaForm(TarjetaFormScreen* a, bool editable)
{
    using namespace ResumenTarjetaFormInterno;
    const auto& e = a->estado();
    QList<QWidget*> bloques;
    const QString nombre = e.nombre.trimmed();
    const QString cliente = e.cliente.trimmed();
    const QString cloud = e.cloud.trimmed();
    std::function<void()> editarDatos;
    if (editable)
        editarDatos = [a] { a->irA(Paso::datos); };
    bloques << new TarjetaAsistente(u"Datos generales"_s, Iconos::edificio, std::nullopt, editarDatos,
                                    {new DatoResumen(u"Nombre"_s, nombre.isEmpty() ? u"—"_s : nombre),
                                     cliente.isEmpty() ? new DatoResumen(u"Cliente"_s, u"Sin cliente"_s, true)
                                                       : new DatoResumen(u"Cliente"_s, cliente),
                                     cloud.isEmpty() ? new DatoResumen(u"Cloud"_s, u"Sin vincular"_s, true)
                                                     : new DatoResumen(u"Cloud"_s, cloud, false, true)});
    bloques << bloquePlanificacion(a, editable);
    bloques << bloqueUbicacion(a, editable);
    bloques << bloqueEnlaces(a, editable);
    // Accesses and notices belong to the editable summary alone. Read-only mode thus gives exactly
    // four cards: data, planning, location and links, one for each slot in FichaSoloLectura.
    if (editable) {
        bloques << bloqueAccesos(a);
        // Until the notices are loaded the card is left out, since showing "Ninguno" would state
        // something not yet known.
        if (e.avisosCargados)
            bloques << bloqueAvisos(a);
    }
    return bloques;
}

// Flattens what the cards and the error notice show into one string, cheap to compare and free of
// widgets. It has to follow bloquesResumenTarjetaForm(): what is drawn there should have a part
// here.
QString firmaResumenTarjetaForm(const TarjetaFormScreen* a)
{
    const auto& e = a->estado();
    QStringList partes{e.nombre.trimmed(), e.cliente.trimmed(), e.cloud.trimmed()};
    auto fecha = [](const std::optional<QDateTime>& f) { return f ? f->toString(Qt::ISODate) : u"-"_s; };
    partes << fecha(e.puestaEnMarcha) << fecha(e.renovacion)
           << QString::number(int(e.puestaEnMarchaPendiente) + 2 * int(e.renovacionPendiente) +
                              4 * int(e.mantenimientoActivado) + 8 * int(e.cargandoEnlaces) +
                              16 * int(e.avisosCargados));
    partes << (e.ubicacion ? textoCoordenadas(*e.ubicacion, 7) : u"-"_s);
    for (const auto& enlace : e.enlaces)
        partes << QString::fromStdString(enlace.dump());
    for (const AccesoDirecto& acceso : e.accesos)
        partes << acceso.nombre;
    for (const EstadoTarjetaForm::AvisoPrueba& p : e.avisosParaPrueba())
        partes << p.titulo + QString::fromStdString(p.aviso.fila(std::nullopt).dump());
    for (const CarpetaEnlaces& c : e.carpetas())
        partes << c.titulo;
    for (const auto& [paso, texto] : e.todosLosErrores())
        partes << QString::number(int(paso)) + texto;
    // Los días que quedan cambian con el día.
    if (const auto fin = e.finGarantia())
        partes << EstadoTarjetaForm::plazo(*fin, Reloj::actual().ahora()).textoDias();
    if (const auto fin = e.finMantenimiento())
        partes << EstadoTarjetaForm::plazo(*fin, Reloj::actual().ahora()).textoDias();
    // The separator is a control character that users hardly type. Without it, "ab" followed by
    // "c" would read the same as "a" followed by "bc" and the change would be missed.
    return partes.join(u'\x1f');
}

// ── Paso de resumen ───────────────────────────────────────────────────────────────────────────────────

PasoResumen::PasoResumen(TarjetaFormScreen* a) : PasoTarjetaWidget(a, Paso::resumen)
{
    _aviso = new AvisoResumenAsistente({}, QString());
    _aviso->setObjectName(u"avisoResumen"_s);
    columna()->addWidget(_aviso);
    // The cards have a layout of their own, so refrescar() can empty it without touching the
    // header, the notice or the final stretch.
    _bloques = new QVBoxLayout;
    _bloques->setContentsMargins(0, 0, 0, 0);
    _bloques->setSpacing(14);
    columna()->addLayout(_bloques);
    columna()->addStretch(1);
    refrescar();
}

void PasoResumen::refrescar()
{
    const QString firma = firmaResumenTarjetaForm(_asistente);
    // The signature always contains separators, so it can't match an empty _firma and the first
    // call, made from the constructor, does build the cards.
    if (firma == _firma)
        return;
    _firma = firma;
    const auto& e = estado();
    TarjetaFormScreen* a = _asistente;
    std::vector<AvisoResumenAsistente::Pendiente> pendientes;
    std::vector<QString> enlaces;
    for (const auto& [paso, texto] : e.todosLosErrores()) {
        // The two lists are filled in step, one link text for each pending error, and must keep
        // the same length and order. The init capture copies the step, so the callback doesn't
        // depend on the loop variable.
        pendientes.emplace_back(texto, [a, p = paso] { a->irA(p); });
        enlaces.push_back(u"Ir a "_s + EstadoTarjetaForm::asistente(paso).titulo.toLower());
    }
    _aviso->actualizar(std::move(pendientes),
                       e.editando() ? u"Todo listo para guardar los cambios."_s
                                    : u"Todo listo para crear la instalación."_s,
                       std::move(enlaces));
    while (QLayoutItem* item = _bloques->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deferred deletion leaves the old card as a child of this widget until the event loop
            // runs. Hiding it now prevents it from being painted over the new cards, and deferring
            // avoids destroying a card whose click led here.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (QWidget* bloque : bloquesResumenTarjetaForm(a, true))
        _bloques->addWidget(bloque);
}

// ── Hoja de solo lectura ──────────────────────────────────────────────────────────────────────────────

FichaSoloLectura::FichaSoloLectura(TarjetaFormScreen* asistente, QWidget* padre)
    : QWidget(padre), _asistente(asistente)
{
    using namespace ResumenTarjetaFormInterno;
    setObjectName(u"fichaSoloLectura"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* vista = new QScrollArea(this);
    AreaTransparente::preparar(vista);
    vista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    capa->addWidget(vista);
    auto* exterior = new QWidget;
    auto* fila = new QHBoxLayout(exterior);
    fila->setContentsMargins(16, 20, 16, 32);
    fila->addStretch(1);
    auto* columna = new QWidget(exterior);
    columna->setMaximumWidth(760);
    columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(columna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The four slots are created once and the fade wraps the slot, not the card. Later refreshes
    // change the contents without playing the entrance again. The delays are 60, 120, 180 and 240
    // ms, so the cards come in one after another.
    for (int i = 0; i < 4; ++i) {
        auto* hueco = new QWidget;
        auto* h = new QVBoxLayout(hueco);
        h->setContentsMargins(0, 0, 0, 0);
        _huecos.append(h);
        col->addWidget(new AparicionSuave(hueco, retrasoBloqueMs * (i + 1)));
    }
    col->addWidget(
        new NotaAsistente(iconoNota, u"Para editar esta instalación, hazlo desde Mis Instalaciones."_s));
    col->addStretch(1);
    // Against the stretches of 1 at the sides, 1000 gives the column nearly all the width until it
    // reaches its 760 px limit. From there the spare width is split equally between both sides and
    // the column stays centred.
    fila->addWidget(columna, 1000);
    fila->addStretch(1);
    AreaTransparente::ponerContenido(vista, exterior);
    // Comes after the slots exist, because the loop in refrescar() goes over _huecos and would
    // place nothing while it is empty.
    refrescar();
}

void FichaSoloLectura::refrescar()
{
    const QString firma = firmaResumenTarjetaForm(_asistente);
    if (firma == _firma)
        return;
    _firma = firma;
    // All the new cards are created before the slots are emptied, then shared out by position.
    const QList<QWidget*> bloques = bloquesResumenTarjetaForm(_asistente, false);
    for (int i = 0; i < _huecos.size(); ++i) {
        while (QLayoutItem* item = _huecos[i]->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        // A slot without a card is left empty. The opposite isn't covered: a card beyond the last
        // slot would get no parent and never be shown, so a fifth read-only card needs a fifth
        // slot in the constructor.
        if (i < bloques.size())
            _huecos[i]->addWidget(bloques[i]);
    }
}
