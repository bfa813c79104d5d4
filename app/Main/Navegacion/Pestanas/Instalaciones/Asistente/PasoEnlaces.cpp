/*
 * Shows the installation's links as editable rows and passes each change to the wizard's shared
 * state. A click on a row changes that state and then asks the wizard to refresh; refrescar
 * compares a text signature of the state with the one last built and, if they differ, replaces the
 * whole body. Since a rebuild throws the rows away, callbacks hold guarded pointers and row
 * indexes instead of widgets. Adding and editing run as a coroutine that waits for an editor, then
 * checks that the wizard and the edited row are still as they were before storing the result.
 */
#include "PasoEnlaces.h"

#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Editor/Pagina/DependenciasEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Kit/Asistente/BotonAnadirAsistente.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"
#include "PasoPlanificacion.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PasoEnlacesInterno {

namespace TokensAI = TokensAsistenteInstalacion;

// El editor del diagrama de un enlace con sus dependencias sobre el cliente del asistente.
QCoro::Task<bool> abrirEditorDiagrama(QPointer<ClienteBackend> cliente, QWidget* contexto, qint64 enlaceId,
                                      QString titulo)
{
    // With the client gone there is nothing to build the dependencies from, so the result is false
    // and no editor opens. The pointer and the title arrive by value, so the coroutine holds its
    // own copies while it is suspended.
    if (!cliente)
        co_return false;
    DependenciasEditor dependencias = dependenciasEditor(cliente);
    co_return co_await DiagramaEditorScreen::abrir(contexto, std::move(dependencias), enlaceId,
                                                   std::move(titulo));
}
using Json = nlohmann::ordered_json;

constexpr int ladoMiniatura = 46;

// A field for which FilasBackend yields no text becomes an empty string. Callers rely on that: an
// empty imagen_url means no picture to load and an empty descripcion means no line in the row.
QString textoEnlace(const Json& fila, const char* clave)
{
    return FilasBackend::textoComoSea(fila, clave).value_or(QString());
}

// The mode is compared as text, so a row whose modo_diagrama is something else is treated as an
// ordinary link and shows its URL.
bool esInterno(const Json& fila)
{
    return textoEnlace(fila, "modo_diagrama") == QLatin1String(ReglasEnlace::modoInterno);
}

QLabel* rotuloEnlace(const QString& t, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    // Titles and messages are shown literally, so a text with angle brackets is not taken for rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Un texto de una línea cortado con puntos suspensivos al ancho que tenga.
class LineaCortada : public QLabel
{
public:
    LineaCortada(QString texto, double px, QRgb color, int peso) : _texto(std::move(texto))
    {
        setFont(Tokens::fuente(px, peso));
        setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
        setTextFormat(Qt::PlainText);
        // Ignored keeps the text from influencing the width the layout gives. Otherwise a long
        // title would push the row wider, and the shortened text set in resizeEvent would alter
        // the size hint and start another layout pass.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
        // The tooltip keeps the full text, since what the label displays may be cut.
        setToolTip(_texto);
        setText(_texto);
    }
    const QString& completo() const { return _texto; }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QLabel::resizeEvent(evento);
        // Cuts from the stored full text and not from what is displayed, so a label that grows
        // again gets back the words it had lost.
        setText(fontMetrics().elidedText(_texto, Qt::ElideRight, width()));
    }

private:
    QString _texto;
};

QPushButton* botonGlifoEnlace(char16_t glifo, const QString& ayuda, const QString& nombre, QRgb color)
{
    auto* b = new QPushButton(QString(QChar(glifo)));
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(IconoMaterial::fuente(19));
    b->setFixedSize(32, 32);
    b->setStyleSheet(u"QPushButton { color: %1; border: none; border-radius: 8px; background: transparent; }"
                     u"QPushButton:hover { background: %2; } QPushButton:disabled { color: %3; }"_s.arg(
                         Tokens::css(color), Tokens::css(TokensAI::fondoMiniaturaEnlace),
                         Tokens::css(TokensAI::iconoEnlaceInactivo)));
    return b;
}

// El fondo de una fila: más claro habilitada, con el cambio en 200 ms.
class FondoFilaEnlace : public QWidget
{
public:
    // The flag is fixed for the life of the widget; a link that is switched on or off shows its
    // new background because _construir makes a new row.
    explicit FondoFilaEnlace(bool activo) : _activo(activo) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor claro = QColor::fromRgba(TokensAI::filaEnlaceActivo);
        const QColor tenue = QColor::fromRgba(TokensAI::filaEnlaceInactivo);
        p.setPen(QPen(QColor::fromRgba(TokensAI::bordeFilaEnlace), 1));
        p.setBrush(_activo ? claro : tenue);
        // The half pixel inset centres the 1 px border on the pixels, so it stays sharp and none
        // of it falls outside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    bool _activo;
};

// El indicador de carga del paso: un arco en el rojo de marca que gira.
class GiroEnlaces : public QWidget
{
public:
    explicit GiroEnlaces(int lado = 28) : _lado(lado), _giro(new Animacion(1000ms, this))
    {
        // The 4 extra pixels leave 2 on each side of the arc, enough for the half of the 3 px
        // stroke (1.5 px) that lies outside its rectangle.
        setMinimumSize(lado + 4, lado + 4);
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
        _giro->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TokensAI::marca), _lado > 20 ? 3 : 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF arco(width() / 2.0 - _lado / 2.0, height() / 2.0 - _lado / 2.0, _lado, _lado);
        // Qt measures arcs in sixteenths of a degree and counts anticlockwise, hence the factor 16
        // and the minus sign. With valor() at 0.25 the start is -1440, a quarter turn clockwise,
        // and the arc spans 4320, which is 270 degrees.
        p.drawArc(arco, qRound(-_giro->valor() * 360 * 16), 270 * 16);
    }

private:
    int _lado;
    Animacion* _giro;
};

} // namespace PasoEnlacesInterno

// ── Miniatura ─────────────────────────────────────────────────────────────────────────────────────────

MiniaturaEnlace::MiniaturaEnlace(QString url, bool interno, bool activo, QWidget* padre)
    : QWidget(padre), _url(std::move(url)), _interno(interno), _activo(activo)
{
    setFixedSize(PasoEnlacesInterno::ladoMiniatura, PasoEnlacesInterno::ladoMiniatura);
    // An image already in the cache is there for the first paint, so rebuilding the step does not
    // flash the icon. Otherwise the load starts here and the icon is painted until it ends.
    if (!_url.isEmpty()) {
        if (const auto guardada = CacheMedios::instancia().imagen(_url))
            _imagen = *guardada;
        else
            _cargar();
    }
}

QCoro::Task<> MiniaturaEnlace::_cargar()
{
    // The step can rebuild and delete this thumbnail while the image is loading. The guarded
    // pointer has to be taken before the co_await and tested before touching a member.
    QPointer<MiniaturaEnlace> vivo(this);
    auto carga = CacheMedios::instancia().obtenerImagen(_url);
    const auto imagen = co_await std::move(carga);
    // A failed load ends here too, which leaves _imagen null and the icon in place.
    if (!vivo || !imagen)
        co_return;
    _imagen = *imagen;
    update();
}

void MiniaturaEnlace::paintEvent(QPaintEvent*)
{
    namespace TokensAI = TokensAsistenteInstalacion;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity is set before the first drawing call so that it dims the background, the picture
    // and the icon alike.
    if (!_activo)
        p.setOpacity(0.4);
    const QRectF caja = QRectF(rect());
    QPainterPath forma;
    forma.addRoundedRect(caja, 10, 10);
    p.fillPath(forma, QColor::fromRgba(TokensAI::fondoMiniaturaEnlace));
    if (!_imagen.isNull()) {
        // Encajada entera dentro del cuadro.
        QSizeF t = QSizeF(_imagen.size()).scaled(caja.size(), Qt::KeepAspectRatio);
        // The image keeps its proportions and is centred: one of 200 by 100 becomes 46 by 23, with
        // 11.5 px of background above and below.
        QRectF destino(QPointF(), t);
        destino.moveCenter(caja.center());
        // The clip keeps the corners of a square picture inside the rounded box.
        p.setClipPath(forma);
        p.drawImage(destino, _imagen);
        return;
    }
    p.setFont(IconoMaterial::fuente(24));
    p.setPen(QColor::fromRgba(_activo ? TokensAI::marca : TokensAI::iconoEnlaceInactivo));
    p.drawText(caja, Qt::AlignCenter, QString(QChar(_interno ? 0xe97a : 0xe157)));
}

// ── El paso ───────────────────────────────────────────────────────────────────────────────────────────

PasoEnlaces::PasoEnlaces(TarjetaFormScreen* asistente) : PasoTarjetaWidget(asistente, Paso::enlaces)
{
    // The stretch goes in once, before the first body, because _construir inserts bodies at index
    // 1 and needs an item ahead of that position.
    columna()->addStretch(1);
    _construir();
}

// Joins the four flags and the JSON of each link, in order, so that a reordering changes the text
// as much as an edit does. A change that leaves this string equal does not cause a rebuild.
QString PasoEnlaces::_firma() const
{
    const auto& e = estado();
    QStringList partes{QString::number(e.cargandoEnlaces), QString::number(e.enlacesCargados),
                       QString::number(e.subiendoEnlace), QString::number(e.guardando)};
    for (const Json& enlace : e.enlaces)
        partes << QString::fromStdString(enlace.dump());
    return partes.join(u'\n');
}

// Rebuilding just on a difference keeps the rows, and the animations in them, alive through
// refreshes caused by other steps.
void PasoEnlaces::refrescar()
{
    if (_firma() != _firmaHecha)
        _construir();
}

QList<QWidget*> PasoEnlaces::filas() const
{
    QList<QWidget*> r;
    if (!_cuerpo)
        return r;
    // Rows are found by the names _fila gives them, numbered from 0 without gaps, so the first
    // missing number ends the search. With three links it finds enlace:0 to enlace:2 and stops at
    // 3. The search is recursive because _construir wraps the rows in other widgets.
    for (int i = 0;; ++i) {
        auto* f = _cuerpo->findChild<QWidget*>(u"enlace:"_s + QString::number(i));
        if (!f)
            break;
        r << f;
    }
    return r;
}

// Builds the row for one position of the state's list. The index must be valid, and the buttons
// capture it as a number, which stays right because a change to the list alters the signature and
// so brings new rows.
QWidget* PasoEnlaces::_fila(int indice)
{
    using namespace PasoEnlacesInterno;
    const Json& enlace = estado().enlaces[indice];
    const bool activo = EstadoTarjetaForm::enlaceActivo(enlace);
    const bool interno = esInterno(enlace);
    auto* fila = new FondoFilaEnlace(activo);
    fila->setObjectName(u"enlace:"_s + QString::number(indice));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(10, 8, 8, 8);
    h->setSpacing(12);
    h->addWidget(new MiniaturaEnlace(textoEnlace(enlace, "imagen_url"), interno, activo), 0, Qt::AlignTop);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* linea = new QHBoxLayout;
    linea->setSpacing(6);
    auto* titulo =
        new LineaCortada(textoEnlace(enlace, "titulo"), 14,
                         activo ? TokensAI::textoEnlaceActivo : TokensAI::textoEnlaceInactivo, 600);
    titulo->setObjectName(u"tituloEnlace"_s);
    linea->addWidget(titulo, 1);
    if (!activo)
        linea->addWidget(
            new PastillaAsistente(u"Deshabilitado"_s, QColor::fromRgba(TokensAI::pastillaDeshabilitado)));
    if (interno)
        linea->addWidget(new PastillaAsistente(u"Diagrama"_s, QColor::fromRgba(TokensAI::pastillaDiagrama)));
    textos->addLayout(linea);
    const QRgb detalle = activo ? TokensAI::detalleEnlaceActivo : TokensAI::textoEnlaceInactivo;
    if (!interno) {
        auto* url = new LineaCortada(textoEnlace(enlace, "url"), 12, detalle, 400);
        url->setObjectName(u"urlEnlace"_s);
        textos->addWidget(url);
    }
    const QString descripcion = textoEnlace(enlace, "descripcion");
    if (!descripcion.isEmpty())
        textos->addWidget(new LineaCortada(descripcion, 12, detalle, 400));
    h->addLayout(textos, 1);

    // In read-only mode the row ends after its texts, with no buttons at all.
    if (estado().soloLectura())
        return fila;
    QPointer<PasoEnlaces> yo(this);
    const int total = static_cast<int>(estado().enlaces.size());
    auto* subir = botonGlifoEnlace(0xe5d8, u"Subir"_s, u"subirEnlace"_s, TokensAI::textoCancelar);
    // The first row cannot go up and the last cannot go down. With three links, index 2 gives 3 <
    // 3 and the down button is disabled.
    subir->setEnabled(indice > 0);
    connect(subir, &QPushButton::clicked, this, [yo, indice] {
        if (yo)
            yo->moverEnlace(indice, indice - 1);
    });
    auto* bajar = botonGlifoEnlace(0xe5db, u"Bajar"_s, u"bajarEnlace"_s, TokensAI::textoCancelar);
    bajar->setEnabled(indice + 1 < total);
    connect(bajar, &QPushButton::clicked, this, [yo, indice] {
        if (yo)
            yo->moverEnlace(indice, indice + 1);
    });
    auto* interruptor = new InterruptorTarjetaForm(TokensAI::marca);
    interruptor->setObjectName(u"activoEnlace"_s);
    // The initial position raises no action: the connection below listens to clicked, which
    // setChecked does not emit.
    interruptor->setChecked(activo);
    interruptor->setToolTip(activo ? u"Deshabilitar"_s : u"Habilitar"_s);
    interruptor->setAccessibleName(interruptor->toolTip());
    connect(interruptor, &QAbstractButton::clicked, this, [yo, indice] {
        if (yo)
            yo->alternarEnlaceActivo(indice);
    });
    auto* editar = botonGlifoEnlace(0xe3c9, u"Editar"_s, u"editarEnlace"_s, TokensAI::textoCancelar);
    connect(editar, &QPushButton::clicked, this, [yo, indice] {
        if (yo)
            yo->mostrarDialogoEnlace(indice);
    });
    auto* quitar = botonGlifoEnlace(0xe872, u"Quitar"_s, u"quitarEnlace"_s, TokensAI::quitar);
    connect(quitar, &QPushButton::clicked, this, [yo, indice] {
        if (yo)
            yo->quitarEnlace(indice);
    });
    const bool ocupado = estado().subiendoEnlace || estado().guardando;
    for (QWidget* w : {static_cast<QWidget*>(subir), static_cast<QWidget*>(bajar)})
        h->addWidget(w, 0, Qt::AlignVCenter);
    h->addWidget(interruptor, 0, Qt::AlignVCenter);
    h->addWidget(editar, 0, Qt::AlignVCenter);
    h->addWidget(quitar, 0, Qt::AlignVCenter);
    // This runs after the limits for the first and last row and just disables, so it cannot
    // re-enable an arrow that those limits had turned off.
    for (QWidget* w :
         {static_cast<QWidget*>(subir), static_cast<QWidget*>(bajar), static_cast<QWidget*>(interruptor),
          static_cast<QWidget*>(editar), static_cast<QWidget*>(quitar)})
        if (ocupado)
            w->setEnabled(false);
    return fila;
}

void PasoEnlaces::_construir()
{
    using namespace PasoEnlacesInterno;
    // The signature is stored before the early returns below, so the loading and failure views
    // count as built too and are not made again on each refresh.
    _firmaHecha = _firma();
    // The rebuild may have been started by a click on a button inside this body, so it is hidden
    // now and deleted later, once control is back in the event loop. Hiding it frees its space in
    // the layout meanwhile.
    if (_cuerpo) {
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    _cuerpo = new QWidget;
    auto* col = new QVBoxLayout(_cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The new body goes ahead of the old one, which can still be in the column, and behind the
    // item at index 0.
    columna()->insertWidget(1, _cuerpo);
    const auto& e = estado();
    // Loading is tested first because the list also counts as not loaded while it is under way,
    // and the failure message would otherwise show.
    if (e.cargandoEnlaces) {
        auto* cargando = new GiroEnlaces;
        cargando->setObjectName(u"cargandoEnlaces"_s);
        cargando->setFixedHeight(120);
        col->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {cargando}));
        return;
    }
    if (!e.enlacesCargados) {
        // Sin la lista guardada, el guardado deja los enlaces como están: aquí no se cambia nada.
        auto* bloque = bloqueVacioAsistente(IconoMaterial(0xe16f), u"Los enlaces no se tocarán al guardar."_s,
                                            u"No se pudieron cargar los enlaces"_s);
        auto* reintentar = new QPushButton(QString(QChar(0xe5d5)) + u"  Reintentar"_s);
        reintentar->setObjectName(u"reintentarEnlaces"_s);
        reintentar->setFlat(true);
        reintentar->setCursor(Qt::PointingHandCursor);
        // The retry goes straight to the controller through a guarded pointer, so a click does
        // nothing if the controller has gone.
        QPointer<TarjetaFormController> c(_asistente->controlador());
        connect(reintentar, &QPushButton::clicked, this, [c] {
            if (c)
                c->cargarEnlaces();
        });
        col->addWidget(
            new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {bloque, reintentar}));
        return;
    }
    QList<QWidget*> hijos;
    // While a first link is being uploaded the list is still empty, and the progress row takes the
    // place of this message.
    if (e.enlaces.isEmpty() && !e.subiendoEnlace)
        hijos << bloqueVacioAsistente(
            IconoMaterial(0xe16f),
            u"Cada enlace es una tarjeta en Mis Instalaciones: una web, un SCADA o un diagrama propio."_s,
            u"Sin enlaces"_s);
    for (int i = 0; i < e.enlaces.size(); ++i)
        hijos << new AparicionSuave(_fila(i), 0);
    if (e.subiendoEnlace) {
        auto* subiendo = new QWidget;
        subiendo->setObjectName(u"subiendoEnlace"_s);
        subiendo->setAttribute(Qt::WA_StyledBackground);
        subiendo->setStyleSheet(
            u"background: %1; border-radius: 10px;"_s.arg(Tokens::css(TokensAI::fondoSubiendoEnlace)));
        auto* h = new QHBoxLayout(subiendo);
        h->setContentsMargins(12, 10, 12, 10);
        auto* indicador = new GiroEnlaces(18);
        h->addWidget(indicador);
        h->addWidget(rotuloEnlace(u"Subiendo enlace…"_s, 13, TokensAI::textoExplicacion), 1);
        hijos << subiendo;
    }
    if (!e.soloLectura()) {
        QPointer<PasoEnlaces> yo(this);
        // The function stays empty while a link is uploading or the form is saving, so the button
        // is shown without an action to run.
        std::function<void()> alPulsar;
        if (!e.subiendoEnlace && !e.guardando)
            alPulsar = [yo] {
                if (yo)
                    yo->mostrarDialogoEnlace();
            };
        auto* anadir =
            new BotonAnadirAsistente(u"Añadir enlace"_s, IconoMaterial(0xe178), std::move(alPulsar));
        anadir->setObjectName(u"anadirEnlace"_s);
        hijos << anadir;
    }
    col->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, hijos));
    if (e.enlaces.isEmpty())
        col->addWidget(new NotaAsistente(
            IconoMaterial(0xe88e),
            u"Sin enlaces, la instalación no tendrá tarjeta en Mis Instalaciones (seguirá en el mapa, en "
            u"Planificación y en la lista de instalaciones del administrador)."_s));
}

// Validates, waits for the editor, validates again and then writes. Without an index the result is
// added; with one it replaces that row.
QCoro::Task<> PasoEnlaces::mostrarDialogoEnlace(std::optional<int> indice)
{
    // El paso se rehace con cada cambio: lo que sigue tras el editor va por el asistente.
    QPointer<TarjetaFormScreen> a(_asistente);
    auto& e = estado();
    // These checks repeat what the buttons already reflect, because the method is public and can
    // be called without them. An unloaded list is refused as well.
    if (e.soloLectura() || e.subiendoEnlace || e.guardando || !e.enlacesCargados)
        co_return;
    if (indice && (*indice < 0 || *indice >= e.enlaces.size()))
        co_return;
    // A copy and not a reference: it is compared with the list after the wait, when the original
    // may have moved or changed.
    std::optional<Json> fila;
    if (indice)
        fila = e.enlaces[*indice];
    const QString cloud = e.cloud.trimmed();
    std::optional<ResultadoEnlace> resultado;
    // An editor supplied in the wizard's options takes precedence over the real screen. Both paths
    // give an empty result when there is nothing to store.
    if (a->opciones().editarEnlace) {
        auto espera = a->opciones().editarEnlace(a, fila, cloud);
        resultado = co_await std::move(espera);
    } else {
        EnlaceFormScreen::Argumentos args;
        args.enlace = fila;
        args.cloudDraviumUuid = cloud;
        args.cliente = a->controlador()->cliente();
        // The client is captured as a guarded pointer since the editor may call this much later.
        // The lambda hands its values to a coroutine that takes them by value, so that coroutine
        // does not depend on the lambda's life.
        args.abrirDiagrama = [cliente = QPointer<ClienteBackend>(args.cliente)](QWidget* contexto, qint64 id,
                                                                                QString titulo) {
            return PasoEnlacesInterno::abrirEditorDiagrama(cliente, contexto, id, std::move(titulo));
        };
        // Un enlace con capas aún sin subir se abre con ellas.
        if (fila) {
            // The row carries a local key when its images are pending; the key leads to the entry
            // in subidasPendientes that holds the layers. Without a key, an entry or layers,
            // args.capas is left as it was.
            const auto local = fila->find(ImagenesEnlaces::claveLocal);
            if (local != fila->end() && local->is_string()) {
                const auto p =
                    e.subidasPendientes.constFind(QString::fromStdString(local->get<std::string>()));
                if (p != e.subidasPendientes.constEnd() && !p->capas.isEmpty())
                    args.capas = p->capas;
            }
        }
        auto espera = EnlaceFormScreen::abrir(a, std::move(args));
        resultado = co_await std::move(espera);
    }
    // El asistente pudo cerrarse con el editor abierto; o la lista cambiar mientras (otra carga).
    if (!a || !resultado)
        co_return;
    auto& despues = a->estado();
    // An edit is dropped if the row at that index is no longer the one that was opened, so a
    // reload or a reorder during the editing cannot make it overwrite another link. A new link has
    // no such check, as it replaces nothing.
    if (indice && (*indice >= despues.enlaces.size() || despues.enlaces[*indice] != *fila))
        co_return;
    despues.subiendoEnlace = true;
    despues.ponerEnlace(indice, *resultado);
    despues.subiendoEnlace = false;
    // Goes through the guarded wizard pointer, since this step itself may not exist by now.
    a->refrescar();
}

void PasoEnlaces::alternarEnlaceActivo(int indice)
{
    estado().alternarEnlaceActivo(indice);
    _asistente->refrescar();
}

// Refreshes just when the state reports that the move took place.
void PasoEnlaces::moverEnlace(int de, int a)
{
    if (estado().moverEnlace(de, a))
        _asistente->refrescar();
}

// Removal changes the state alone; the row disappears when the refresh finds a different
// signature.
void PasoEnlaces::quitarEnlace(int indice)
{
    estado().quitarEnlace(indice);
    _asistente->refrescar();
}
