/*
 * Runs the dialogs for control templates: asking for a name, choosing a template, confirming a
 * bulk apply and editing a template's parameters. Each public coroutine hands a builder function
 * to the dialog layer and waits for the value that the dialog's buttons or options pass to
 * `cerrar`. Editing is the long path: read the catalogue, turn the template into marks, let the
 * menu change them, confirm if devices follow the template, turn the marks back into a list and
 * save it. The marks live in one shared object, so the menu's callbacks and the saving step see
 * the same sets. Widgets and repositories are held weakly across waits.
 */
#include "DialogosPlantillas.h"

#include "MenuParametrosDialog.h"
#include "PlantillasControlesRepositorio.h"
#include "TokensControlesVisibles.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Selectores/MensajesSelector.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Registro.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
namespace TCV = TokensControlesVisibles;

Q_LOGGING_CATEGORY(registroPlantillasControles, "Plantillas")

namespace DialogosPlantillasInterno {

const QString iconoCheck = QString(QChar(0xe86c));      // check_circle
const QString iconoError = QString(QChar(0xe000));      // error
constexpr IconoMaterial iconoCambiosPublicados{0xf232}; // published_with_changes
constexpr IconoMaterial iconoPlantillas{0xe97b};        // dashboard_customize

void mostrarError(QWidget* contexto, const QString& texto)
{
    SnackBarUtils::mostrar(contexto, texto, iconoError, QColor::fromRgba(TokensMensaje::error));
}

void mostrarExito(QWidget* contexto, const QString& texto)
{
    SnackBarUtils::mostrar(contexto, texto, iconoCheck, QColor::fromRgba(TokensMensaje::exito));
}

void registrar(const QString& linea)
{
    Registro::depurar(registroPlantillasControles, linea);
}

// The label is created without a parent, so the caller has to put it in a layout, which gives it
// one. Word wrap lets long device names grow downwards instead of widening the dialog.
QLabel* texto(const QString& contenido, double px, QRgb tinta)
{
    auto* l = new QLabel(contenido);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(px));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(tinta));
    l->setPalette(paleta);
    return l;
}

// La espera mientras se lee el catálogo: un indicador que gira en una tarjeta pequeña, que no se cierra
// ni con la barrera ni con Escape (la cierra quien la abrió).
class ProgresoModal final : public QWidget, public MedidaDialogoEditor
{
public:
    ProgresoModal()
    {
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(new SelectorParametros::GiradorSelector(36, this), 0, Qt::AlignCenter);
    }
    // Ignores the size on offer: the card is 96 by 96 whatever the window measures, which leaves
    // 30 px around the 36 px spinner.
    QSize tamanoDialogo(QSize) const override { return {96, 96}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TCV::tarjeta));
        p.drawRoundedRect(QRectF(rect()), 24, 24);
    }
};

// Una opción del diálogo de elegir plantilla: la marca (rellena en el acento si es la que sigue el
// equipo), el nombre en negrita y debajo sus parámetros y sus equipos.
//
//   ┌──────────────────────────────────────────┐
//   │ (●)  Nombre de la plantilla (negrita)     │ 56 de alto
//   │      4 parámetros · en 2 equipos (gris)   │
//   └──────────────────────────────────────────┘
class OpcionPlantilla final : public QAbstractButton
{
public:
    // The name is kept as the button's own text, which `paintEvent` reads back through `text()`;
    // the detail has no slot in the base class, so it gets a field and doubles as the accessible
    // description.
    OpcionPlantilla(QString nombre, QString detalle, bool actual)
        : _detalle(std::move(detalle)), _actual(actual)
    {
        setText(nombre);
        setAccessibleName(nombre);
        setAccessibleDescription(_detalle);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves. `paintEvent` picks the
        // background from `underMouse()`, so without this the highlight could appear late or
        // linger.
        setAttribute(Qt::WA_Hover);
    }
    const QString& detalle() const { return _detalle; }
    bool actual() const { return _actual; }
    QSize sizeHint() const override { return {320, 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TCV::filaEncima));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        // A 20 px circle centred vertically: at the suggested height of 56 it runs from y 18 to y
        // 38.
        const QRectF marca(10, height() / 2.0 - 10, 20, 20);
        if (_actual) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TCV::acento));
            p.drawEllipse(marca);
            p.setBrush(QColor::fromRgba(Tokens::blanco));
            // Taking 6 px off each side of the 20 px circle leaves a white dot 8 px wide.
            p.drawEllipse(marca.adjusted(6, 6, -6, -6));
        } else {
            p.setPen(QPen(QColor::fromRgba(TCV::borde), 2));
            p.setBrush(Qt::NoBrush);
            // A 2 px pen is drawn half outside its shape, so the ring is inset by 1 px; its outer
            // edge then matches the filled circle of the other branch.
            p.drawEllipse(marca.adjusted(1, 1, -1, -1));
        }
        const double x = 44;
        // Text starts at x 44 and stops 8 px before the right edge, so a width of 320 leaves 268
        // px. The floor of zero keeps a very narrow row from giving a negative width to the
        // elision and the rectangles.
        const double ancho = std::max(0.0, width() - x - 8);
        const QFont nombre = Tokens::fuente(14, 700);
        p.setFont(nombre);
        p.setPen(QColor::fromRgba(TCV::texto));
        p.drawText(QRectF(x, 8, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(nombre).elidedText(text(), Qt::ElideRight, ancho));
        const QFont detalle = Tokens::fuente(12.5);
        p.setFont(detalle);
        p.setPen(QColor::fromRgba(TCV::gris));
        p.drawText(QRectF(x, 30, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(detalle).elidedText(_detalle, Qt::ElideRight, ancho));
    }

private:
    QString _detalle;
    bool _actual;
};

// Builds the choice dialog. There are no action buttons: clicking an option closes it with that
// template's id as a `qint64`, the type `elegirPlantilla` asks for, so both have to change
// together.
QWidget* construirEleccion(ContextoDialogoEditor d, const QString& nombreEquipo,
                           const QList<PlantillaControles>& plantillas, std::optional<qint64> actual)
{
    auto* cuerpo = new QWidget;
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(4);
    auto* nota = texto(u"Sustituye lo que tenga marcado el equipo y borra sus retoques."_s, 13, TCV::gris);
    nota->setTextFormat(Qt::PlainText);
    capa->addWidget(nota);
    capa->addSpacing(8);
    for (const PlantillaControles& p : plantillas) {
        // The count picks singular or plural: one parameter and two devices read "1 parámetro · en
        // 2 equipos", while zero takes the plural.
        const qsizetype n = p.parametros.size();
        const QString detalle = QString::number(n) + (n == 1 ? u" parámetro"_s : u" parámetros"_s) +
                                u" · en "_s + DialogosPlantillas::equipos(p.usos);
        // Comparing an empty optional with an id gives false, so no option is filled in when the
        // device follows no template.
        auto* opcion = new OpcionPlantilla(p.nombre, detalle, actual == p.id);
        opcion->setObjectName(u"opcionPlantilla"_s);
        // The id is copied out because the click arrives after the loop has ended; capturing `p`
        // by reference would leave the handler with a dangling reference.
        const qint64 id = p.id;
        QObject::connect(opcion, &QAbstractButton::clicked, opcion, [d, id] { d.cerrar(id); });
        capa->addWidget(opcion);
    }
    return new MarcoDialogoEditor({.icono = iconoPlantillas,
                                   .titulo = u"Aplicar plantilla a «"_s + nombreEquipo + u"»"_s,
                                   .subtitulo = std::nullopt,
                                   .contenido = cuerpo,
                                   .acciones = {},
                                   .anchoMaximo = 440,
                                   .peligro = false});
}

// Builds the bulk confirmation, one line per device and template pair. Both buttons answer with a
// `bool`, matching what `confirmarAplicarTodas` asks for.
QWidget* construirAplicarTodas(ContextoDialogoEditor d, const QList<CandidatoPlantilla>& candidatos)
{
    auto* cuerpo = new QWidget;
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    auto* cabeza = texto(u"Se sustituye lo que tenga marcado cada uno de estos equipos:"_s, 14, TCV::gris);
    cabeza->setTextFormat(Qt::PlainText);
    capa->addWidget(cabeza);
    for (const CandidatoPlantilla& c : candidatos) {
        // Los nombres vienen del cloud y del backend: van escapados.
        auto* linea = texto(u"<b>"_s + c.equipo.nombre.toHtmlEscaped() + u"</b>  →  "_s +
                                c.plantilla.nombre.toHtmlEscaped(),
                            13.5, TCV::texto);
        linea->setObjectName(u"lineaAplicarTodas"_s);
        // Rich text is what makes the bold tag work, and also why both names are escaped above: a
        // name such as "A<B" would otherwise be read as markup.
        linea->setTextFormat(Qt::RichText);
        capa->addWidget(linea);
    }
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
    cancelar->setObjectName(u"cancelarAplicarTodas"_s);
    auto* aplicar = new BotonDialogoPrincipal(u"Aplicar"_s, [d] { d.cerrar(true); });
    aplicar->setObjectName(u"aceptarAplicarTodas"_s);
    return new MarcoDialogoEditor({.icono = iconoPlantillas,
                                   .titulo = u"Aplicar plantillas"_s,
                                   .subtitulo = std::nullopt,
                                   .contenido = cuerpo,
                                   .acciones = {cancelar, aplicar},
                                   .anchoMaximo = 440,
                                   .peligro = false});
}

// Los constructores, fuera de las corrutinas: su marco guarda solo la función.
ConstructorDialogoEditor constructorEleccion(QString nombreEquipo, QList<PlantillaControles> plantillas,
                                             std::optional<qint64> actual)
{
    // Owns its copies of the name and the list, since the function may be called after the
    // arguments it was made from are gone; `construirEleccion` then only borrows them.
    return [nombreEquipo = std::move(nombreEquipo), plantillas = std::move(plantillas), actual](
               ContextoDialogoEditor d) { return construirEleccion(d, nombreEquipo, plantillas, actual); };
}

ConstructorDialogoEditor constructorAplicarTodas(QList<CandidatoPlantilla> candidatos)
{
    return [candidatos = std::move(candidatos)](ContextoDialogoEditor d) {
        return construirAplicarTodas(d, candidatos);
    };
}

// Abre la espera sin esperarla; el contexto que devuelve la cierra.
std::shared_ptr<ContextoDialogoEditor> abrirProgreso(QWidget* contexto)
{
    // Shared between the builder and the caller because the real context exists only once the
    // builder runs. Until then this is a default-constructed one, which the builder overwrites in
    // place so that the caller's pointer reaches the open dialog.
    auto abierto = std::make_shared<ContextoDialogoEditor>();
    ConstructorDialogoEditor constructor = [abierto](ContextoDialogoEditor d) -> QWidget* {
        *abierto = d;
        // Answers true to each attempt to close, which is what holds the card open until the
        // reading code calls `cerrar` on the context.
        d.retenerCierre([] { return true; });
        return new ProgresoModal;
    };
    // Attaches an empty callback in place of a `co_await`, so the caller goes on to read the
    // catalogue while the card is showing. The dialog's result carries no information here.
    QCoro::connect(mostrarDialogoEditorVariante(contexto, std::move(constructor)), contexto,
                   [](const std::optional<QVariant>&) {});
    return abierto;
}

// Lo que piden `alternar…` del menú de parámetros sobre las marcas de la edición.
PreguntasMenuParametros preguntasSobre(std::shared_ptr<DialogosPlantillas::Marcas> m)
{
    // Each callback captures the same shared pointer, so the marks outlive the menu and the caller
    // finds the edited sets in its own `m` once the menu closes.
    PreguntasMenuParametros q;
    q.esVisible = [m](qint64 id) { return m->visibles.contains(id); };
    // `remove` returns true if the id was there, so one call both tests and clears. Hiding also
    // drops the chart mark: with 7 visible and charted, two toggles leave 7 visible but no longer
    // charted.
    q.alternarVisible = [m](qint64 id) {
        if (m->visibles.remove(id))
            m->graficados.remove(id);
        else
            m->visibles.insert(id);
    };
    q.esGraficado = [m](qint64 id) { return m->graficados.contains(id); };
    // Works on the chart set alone and does not make the parameter visible. A chart mark on a
    // hidden parameter has no effect on saving, because `parametrosEditados` looks at charts just
    // for visible ones.
    q.alternarGrafica = [m](qint64 id) {
        if (!m->graficados.remove(id))
            m->graficados.insert(id);
    };
    return q;
}

} // namespace DialogosPlantillasInterno

namespace DialogosPlantillas {

// Translates a template into marks on one device's catalogue. Templates identify parameters by
// library number and marks by the device's own id: a charted entry for library number 12 and a
// catalogue parameter with id 501 and that number give 501 in both sets. Template entries the
// catalogue lacks leave no mark; `parametrosEditados` brings them back when saving.
Marcas marcasSobreCatalogo(const QList<ParametroControl>& catalogo, const PlantillaControles& plantilla)
{
    // Indexed by library number so the catalogue is walked once. If the template repeats a number,
    // the last entry wins.
    QHash<qint64, ParametroPlantilla> porNumero;
    for (const ParametroPlantilla& p : plantilla.parametros)
        porNumero.insert(p.libraryParameter, p);
    Marcas m;
    for (const ParametroControl& p : catalogo) {
        // A parameter without a library number cannot be matched to a template, so it stays
        // unmarked.
        if (!p.parametroLibreria)
            continue;
        const auto it = porNumero.constFind(*p.parametroLibreria);
        if (it == porNumero.cend())
            continue;
        m.visibles.insert(p.id);
        if (it->modoGrafica)
            m.graficados.insert(p.id);
    }
    return m;
}

// The way back from marks to a template list: visible catalogue parameters in catalogue order,
// then the template's entries that this catalogue does not have. With a template of 12 and 40 and
// a catalogue of 12 and 15, unticking 12 and ticking 15 gives 15 and 40.
QList<ParametroPlantilla> parametrosEditados(const QList<ParametroControl>& catalogo,
                                             const PlantillaControles& plantilla, const Marcas& marcas)
{
    QList<ParametroPlantilla> lista;
    QSet<qint64> delCatalogo;
    for (const ParametroControl& p : catalogo) {
        if (!p.parametroLibreria)
            continue;
        // Has to come before the visibility check. It records that the user could see this
        // parameter; if hidden ones were left out, the last loop would take them for absent and
        // put back what was just unticked.
        delCatalogo.insert(*p.parametroLibreria);
        if (!marcas.visibles.contains(p.id))
            continue;
        // The description is preferred as the stored name, and the parameter's name is used when
        // that is empty.
        lista.append({.libraryParameter = *p.parametroLibreria,
                      .nombre = p.descripcion.isEmpty() ? p.nombre : p.descripcion,
                      .modoGrafica = marcas.graficados.contains(p.id)});
    }
    // Keeps entries the reference device does not list: the user had no way to see them in the
    // menu, so their absence from the marks does not mean they were removed.
    for (const ParametroPlantilla& p : plantilla.parametros)
        if (!delCatalogo.contains(p.libraryParameter))
            lista.append(p);
    return lista;
}

QString equipos(qsizetype n)
{
    return QString::number(n) + (n == 1 ? u" equipo"_s : u" equipos"_s);
}

} // namespace DialogosPlantillas

QCoro::Task<std::optional<QString>> pedirNombrePlantilla(QWidget* contexto, QString inicial,
                                                         QString etiquetaAceptar, QString titulo,
                                                         std::optional<QString> explicacion)
{
    OpcionesPedirTexto opciones;
    opciones.inicial = std::move(inicial);
    opciones.etiquetaAceptar = std::move(etiquetaAceptar);
    opciones.explicacion = std::move(explicacion);
    // Refuses text made up of blanks alone while the dialog is open; the result is still trimmed
    // and checked again below, so "  Base " comes back as "Base".
    opciones.aceptable = [](const QString& t) { return !t.trimmed().isEmpty(); };
    const auto nombre = co_await pedirTexto(contexto, std::move(titulo), std::move(opciones));
    if (!nombre)
        co_return std::nullopt;
    const QString recortado = nombre->trimmed();
    if (recortado.isEmpty())
        co_return std::nullopt;
    co_return recortado;
}

namespace DialogosPlantillasInterno {

// El catálogo del equipo de referencia de la plantilla, leído del cloud con el token del usuario, o nada
// (con su mensaje). Reanuda tras leer el token y tras leer el cloud; solo enseña algo si `contexto` vive.
// El cliente del cloud se cierra en todos los caminos.
QCoro::Task<std::optional<QList<ParametroControl>>>
leerCatalogoReferencia(QWidget* contexto, PlantillaControles plantilla, PlantillasControlesRepositorio* repo)
{
    // The window and the repository can both be destroyed while this coroutine is suspended. Weak
    // pointers turn null in that case, so they are tested again after each wait.
    QPointer<QWidget> yo(contexto);
    QPointer<PlantillasControlesRepositorio> repositorio(repo);
    // Checked before opening the progress card, since without both identifiers there is nothing to
    // read.
    if (!plantilla.referenciaCloudUuid || !plantilla.referenciaControlUuid) {
        if (yo)
            mostrarError(yo, u"Esta plantilla no tiene equipo de referencia del que leer el catálogo"_s);
        co_return std::nullopt;
    }
    const auto progreso = abrirProgreso(contexto);
    // Capturing by reference works because both variables live in the coroutine's frame, which
    // survives its waits, and the lambda is not used outside it. It closes the card before showing
    // the message.
    const auto fallar = [&yo, &progreso](const QString& error) {
        registrar(u"Error leyendo catálogo: "_s + error);
        if (yo) {
            progreso->cerrar();
            mostrarError(yo, u"No se pudo leer el catálogo del equipo de referencia"_s);
        }
    };
    if (!repositorio) {
        fallar(u"sin acceso a las plantillas"_s);
        co_return std::nullopt;
    }
    const auto token = co_await repositorio->tokenCloudUsuario();
    if (!token) {
        fallar(token.error().texto());
        co_return std::nullopt;
    }
    // A client made for this one read, with the token just obtained. It has no parent, so this
    // function has to dispose of it.
    QPointer<DraviumCliente> cliente = new DraviumCliente(*token);
    const auto lectura = co_await ControlesDravium(cliente).parametrosDe(*plantilla.referenciaCloudUuid,
                                                                         *plantilla.referenciaControlUuid);
    // Done before looking at the result, so success and failure both release the client.
    // `deleteLater` leaves the destruction to the event loop instead of deleting it in the middle
    // of its own work.
    if (cliente) {
        cliente->cerrar();
        cliente->deleteLater();
    }
    if (yo)
        progreso->cerrar();
    if (!lectura) {
        if (yo)
            mostrarError(yo, u"No se pudo leer el catálogo del equipo de referencia: "_s +
                                 lectura.error().motivo.titulo());
        co_return std::nullopt;
    }
    co_return lectura.valor();
}

} // namespace DialogosPlantillasInterno

// Reanuda tras la lectura del catálogo, al cerrarse cada diálogo y tras guardar; tras cada uno acaba con
// falso si `contexto` se cerró, salvo tras guardar, donde solo decide si enseña el mensaje.
QCoro::Task<bool> editarParametrosPlantilla(QWidget* contexto, PlantillaControles plantilla,
                                            PlantillasControlesRepositorio* repositorio,
                                            std::optional<QList<ParametroControl>> catalogo,
                                            std::optional<ControlDravium> control)
{
    using namespace DialogosPlantillasInterno;
    QPointer<QWidget> yo(contexto);
    QPointer<PlantillasControlesRepositorio> repo(repositorio);
    // A caller that already has the catalogue passes it in and saves the cloud read; otherwise it
    // comes from the template's reference device.
    if (!catalogo)
        catalogo = co_await leerCatalogoReferencia(contexto, plantilla, repositorio);
    // Returns quietly because `leerCatalogoReferencia` has already shown its own message when
    // there is no catalogue.
    if (!catalogo || !yo)
        co_return false;

    auto marcas = std::make_shared<DialogosPlantillas::Marcas>(
        DialogosPlantillas::marcasSobreCatalogo(*catalogo, plantilla));
    ControlDravium equipo;
    if (control) {
        equipo = *control;
    } else {
        // With no real device, the menu gets one assembled from the template's reference and model
        // name, marked online and enabled; missing values become empty strings.
        equipo.uuid = plantilla.referenciaControlUuid.value_or(QString());
        equipo.nombre = plantilla.modeloNombre.value_or(QString());
        equipo.enLinea = true;
        equipo.habilitado = true;
    }
    const int usos = plantilla.usos;
    ArgumentosMenuParametros a;
    a.equipo = std::move(equipo);
    a.parametros = *catalogo;
    a.preguntas = preguntasSobre(marcas);
    a.titulo = plantilla.nombre;
    a.subtitulo = usos == 0 ? u"Plantilla · sin aplicar todavía"_s
                            : u"Plantilla · al guardar se actualizan "_s + DialogosPlantillas::equipos(usos);
    a.etiquetaGuardar = u"Guardar plantilla"_s;
    // Closing the menu without an answer counts as not saving. The edited marks are then dropped,
    // as they have touched neither the template nor the repository.
    const auto guardar = co_await mostrarMenuParametros(contexto, std::move(a));
    if (!guardar.value_or(false) || !yo)
        co_return false;

    // A template no device follows is saved without asking, since the change reaches nobody yet.
    if (usos > 0) {
        TextosConfirmar textos;
        textos.titulo = u"Se aplicará a todos sus equipos"_s;
        textos.mensaje = u"Este cambio se aplicará automáticamente a los "_s + QString::number(usos) +
                         (usos == 1 ? u" equipo que tiene"_s : u" equipos que tienen"_s) +
                         u" asignada la plantilla «"_s + plantilla.nombre +
                         u"», en todas sus instalaciones.\n\nLo que se haya retocado a mano en un equipo "
                         u"concreto se respeta."_s;
        textos.boton = u"Aplicar a "_s + DialogosPlantillas::equipos(usos);
        textos.icono = iconoCambiosPublicados;
        textos.peligro = false;
        const bool si = co_await confirmar(contexto, std::move(textos));
        if (!si || !yo)
            co_return false;
    }

    // The repository may have gone while the menu or the confirmation was open, so it is tested
    // right before use.
    if (!repo)
        co_return false;
    // The list is rebuilt from the same catalogue the marks were made on; their ids mean nothing
    // against another device's catalogue.
    const auto r = co_await repo->guardarParametros(
        plantilla.id, DialogosPlantillas::parametrosEditados(*catalogo, plantilla, *marcas));
    if (!r) {
        registrar(u"Error guardando parámetros: "_s + r.error().texto());
        if (yo)
            mostrarError(yo, u"No se pudo guardar la plantilla"_s);
        co_return false;
    }
    // The number of devices updated, as reported by the save. It can differ from `usos`, which was
    // read before editing; at zero the message leaves the count out.
    const int n = r.valor();
    if (yo)
        mostrarExito(yo, n >= 1 ? u"Plantilla guardada · "_s + QString::number(n) +
                                      (n == 1 ? u" equipo actualizado"_s : u" equipos actualizados"_s)
                                : u"Plantilla guardada"_s);
    // Reports success even if the window has closed meanwhile, because the template is already
    // saved.
    co_return true;
}

QCoro::Task<std::optional<qint64>> elegirPlantilla(QWidget* contexto, QString nombreEquipo,
                                                   QList<PlantillaControles> plantillas,
                                                   std::optional<qint64> actual)
{
    // Gives the chosen id, or nothing if the dialog closes without a choice.
    co_return co_await mostrarDialogoEditor<qint64>(
        contexto, DialogosPlantillasInterno::constructorEleccion(std::move(nombreEquipo),
                                                                 std::move(plantillas), actual));
}

QCoro::Task<bool> confirmarAplicarTodas(QWidget* contexto, QList<CandidatoPlantilla> candidatos)
{
    const auto r = co_await mostrarDialogoEditor<bool>(
        contexto, DialogosPlantillasInterno::constructorAplicarTodas(std::move(candidatos)));
    // Dismissing the dialog without pressing a button counts as "Cancelar", so nothing is applied
    // without an explicit yes.
    co_return r.value_or(false);
}
