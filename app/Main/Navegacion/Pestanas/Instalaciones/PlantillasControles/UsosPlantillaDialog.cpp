/*
 * Shows where one template is applied, as a dialog that loads the uses asynchronously and lists
 * them under their installations. The constructor builds the fixed header, a spinner and the close
 * button, then starts the load; the result is kept whole, and each change of the search text
 * filters it again and builds a new body. Every body, whether list, empty state or error, goes
 * through the same replacement step, which also records it for the accessors that read the visible
 * texts back. The helpers at the top create widgets without a parent, which the layouts then
 * adopt.
 */
#include "UsosPlantillaDialog.h"

#include "TokensPlantillasControles.h"

#include "Editor/Selectores/MensajesSelector.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TPC = TokensPlantillasControles;

namespace UsosPlantillaDialogInterno {

constexpr IconoMaterial iconoNube{0xe2c1};        // cloud_off
constexpr IconoMaterial iconoSinEnlace{0xe16f};   // link_off
constexpr IconoMaterial iconoSinBusqueda{0xea76}; // search_off
constexpr IconoMaterial iconoEdificio{0xe0af};    // business
constexpr IconoMaterial iconoPlaca{0xe322};       // memory

QLabel* texto(const QString& contenido, double px, int peso, QRgb tinta, bool partir = true)
{
    auto* l = new QLabel(contenido);
    // Names come from data, so plain text keeps any markup-like characters in them literal instead
    // of letting QLabel detect rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(partir);
    l->setFont(Tokens::fuente(px, peso));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(tinta));
    l->setPalette(paleta);
    return l;
}

// Un icono de Material en un cuadrado de `lado`.
class Icono final : public QWidget
{
public:
    Icono(IconoMaterial icono, int lado, QRgb tinta) : _icono(icono), _tinta(tinta)
    {
        setFixedSize(lado, lado);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _icono.pintar(p, QRectF(rect()), width() * 0.85, QColor::fromRgba(_tinta));
    }

private:
    IconoMaterial _icono;
    QRgb _tinta;
};

// Una línea de una sola fila que se corta con puntos suspensivos.
class TextoCortado final : public QWidget
{
public:
    TextoCortado(QString texto, QFont fuente, QRgb tinta)
        : _texto(std::move(texto)), _fuente(fuente), _tinta(tinta)
    {
        // The text is painted by hand, so there is no QLabel to query: textosLista finds these
        // widgets by this object name and reads the full text from the accessible name.
        setObjectName(u"textoUso"_s);
        setAccessibleName(_texto);
        // A small minimum lets the layout squeeze the line well below its sizeHint, leaving
        // paintEvent to shorten what no longer fits.
        setMinimumWidth(20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(_fuente).height() + 2);
    }
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override
    {
        return {QFontMetrics(_fuente).horizontalAdvance(_texto) + 2, QFontMetrics(_fuente).height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(_fuente);
        p.setPen(QColor::fromRgba(_tinta));
        // The cut is computed at each paint from the current width, so a resize needs no extra
        // work and `_texto` keeps the complete string.
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(_fuente).elidedText(_texto, Qt::ElideRight, width()));
    }

private:
    QString _texto;
    QFont _fuente;
    QRgb _tinta;
};

// Wrapping is turned off so that the badge stays on one line. The style sheet sets only
// background, corners and padding; the text tint comes from the palette set in texto().
QLabel* distintivo(const QString& contenido, QRgb fondo, QRgb tinta, const QString& ayuda)
{
    auto* l = texto(contenido, 11.5, 600, tinta, false);
    l->setObjectName(u"distintivoUso"_s);
    l->setAutoFillBackground(false);
    // HexArgb writes the colour as #AARRGGBB, so a translucent background keeps its alpha in the
    // style sheet.
    l->setStyleSheet(u"QLabel { background: %1; border-radius: 6px; padding: 2px 8px; }"_s.arg(
        QColor::fromRgba(fondo).name(QColor::HexArgb)));
    l->setToolTip(ayuda);
    return l;
}

QWidget* estado(IconoMaterial icono, const QString& contenido)
{
    auto* w = new QWidget;
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(16, 24, 16, 24);
    c->setSpacing(10);
    c->addWidget(new Icono(icono, 36, TPC::textoApagado), 0, Qt::AlignHCenter);
    auto* l = texto(contenido, 13.5, 400, TPC::gris);
    // textosLista casts whatever carries this name to QLabel without checking, so the name must
    // stay on labels only.
    l->setObjectName(u"textoEstadoUsos"_s);
    l->setAlignment(Qt::AlignHCenter);
    c->addWidget(l);
    c->addStretch(1);
    return w;
}

QWidget* cabeceraInstalacion(const UsoPlantilla& uso)
{
    auto* w = new QWidget;
    w->setObjectName(u"cabeceraInstalacion"_s);
    auto* f = new QHBoxLayout(w);
    f->setContentsMargins(0, 4, 0, 2);
    f->setSpacing(8);
    f->addWidget(new Icono(iconoEdificio, 18, TPC::grisIcono));
    // A missing client and one made only of blanks both become empty here, so the line never ends
    // in a dangling separator.
    const QString cliente = uso.cliente ? uso.cliente->trimmed() : QString();
    const QString linea =
        cliente.isEmpty() ? uso.instalacionNombre : uso.instalacionNombre + u"  ·  "_s + cliente;
    f->addWidget(new TextoCortado(linea, Tokens::fuente(13.5, 700), TPC::texto), 1);
    if (uso.baja)
        f->addWidget(distintivo(u"De baja"_s, TPC::chip, TPC::gris, {}));
    return w;
}

QWidget* filaEquipo(const UsoPlantilla& uso)
{
    auto* w = new QWidget;
    w->setObjectName(u"filaEquipoUso"_s);
    auto* f = new QHBoxLayout(w);
    // The 26 px inset is the header's 18 px icon plus its 8 px spacing, so the device icon starts
    // directly under the installation name.
    f->setContentsMargins(26, 2, 0, 2);
    f->setSpacing(8);
    f->addWidget(new Icono(iconoPlaca, 16, TPC::gris));
    f->addWidget(new TextoCortado(uso.controlNombre, Tokens::fuente(13), TPC::texto), 1);
    const int n = uso.excepciones;
    if (n > 0)
        f->addWidget(distintivo(QString::number(n) + (n == 1 ? u" retocado"_s : u" retocados"_s),
                                TPC::acentoSuave, TPC::acento,
                                u"Tiene parámetros cambiados a mano: esos no los pisa la plantilla"_s));
    else
        f->addWidget(distintivo(u"Igual que la plantilla"_s, TPC::chip, TPC::gris,
                                u"Muestra exactamente lo que dice la plantilla"_s));
    return w;
}

} // namespace UsosPlantillaDialogInterno

UsosPlantillaDialog::UsosPlantillaDialog(ContextoDialogoEditor dialogo, PlantillaControles plantilla,
                                         PlantillasControlesRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _plantilla(std::move(plantilla)), _repo(repositorio)
{
    using namespace UsosPlantillaDialogInterno;
    setObjectName(u"usosPlantillaDialog"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 16);
    col->setSpacing(10);
    _cabecera = new QVBoxLayout;
    _cabecera->setSpacing(4);
    _cabecera->addWidget(texto(u"DÓNDE SE APLICA"_s, 11, 700, TPC::gris));
    auto* nombre = new TextoCortado(_plantilla.nombre, Tokens::fuente(17, 700), TPC::texto);
    nombre->setObjectName(u"nombreUsos"_s);
    _cabecera->addWidget(nombre);
    _estado = texto(u"Cargando…"_s, 12.5, 400, TPC::gris);
    _estado->setObjectName(u"estadoUsos"_s);
    _cabecera->addWidget(_estado);
    col->addLayout(_cabecera);
    _cuerpo = new QWidget;
    auto* capaCuerpo = new QVBoxLayout(_cuerpo);
    capaCuerpo->setContentsMargins(0, 0, 0, 0);
    // The spinner is the first content of the body and gets no special treatment: _mostrarCuerpo
    // removes it like any other when the load ends.
    auto* espera = new QWidget;
    auto* e = new QVBoxLayout(espera);
    e->setContentsMargins(0, 28, 0, 28);
    e->addWidget(new SelectorParametros::GiradorSelector(32, espera), 0, Qt::AlignCenter);
    capaCuerpo->addWidget(espera);
    col->addWidget(_cuerpo, 1);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    // The lambda captures a copy of the dialog context, so closing does not depend on reaching it
    // through `this`.
    auto* cerrar = new BotonDialogoSecundario(u"Cerrar"_s, [d = _dialogo] { d.cerrar(); });
    cerrar->setObjectName(u"cerrarUsos"_s);
    pie->addWidget(cerrar);
    col->addLayout(pie);
    // This comes last because a QCoro task starts running at once, and _cargar uses `_estado`,
    // `_cabecera` and `_cuerpo`, which must exist by then.
    QCoro::connect(_cargar(), this, [] {});
}

QSize UsosPlantillaDialog::tamanoDialogo(QSize ventana) const
{
    // Leaves 48 px of the window free in total: a window 1000 wide gives 480, one 500 wide gives
    // 452.
    const int ancho = std::min(480, ventana.width() - 48);
    // The height follows the content between 220 and 640, but the window limit wins over both:
    // content of 300 in a window 800 high gives 300, while a window 250 high gives 202, below the
    // usual minimum.
    const int alto = std::min({640, ventana.height() - 48, std::max(220, sizeHint().height())});
    return {ancho, alto};
}

void UsosPlantillaDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TPC::tarjeta));
    // The card is painted here with its own rounded corners, and the body widgets leave their
    // background unfilled so that it shows through.
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

QString UsosPlantillaDialog::lineaEstadoDe(const QList<UsoPlantilla>& usos)
{
    if (usos.isEmpty())
        return u"No está aplicada en ningún equipo"_s;
    // Each use is one device, so the list size counts devices while the set counts distinct
    // installations: uses in installations 7, 7 and 9 give "3 equipos en 2 instalaciones".
    QSet<qint64> instalaciones;
    for (const UsoPlantilla& u : usos)
        instalaciones.insert(u.instalacionId);
    const qsizetype n = usos.size();
    const qsizetype m = instalaciones.size();
    return QString::number(n) + (n == 1 ? u" equipo"_s : u" equipos"_s) + u" en "_s + QString::number(m) +
           (m == 1 ? u" instalación"_s : u" instalaciones"_s);
}

// Expects `filtro` already trimmed and in lower case, as the textChanged handler leaves it; only
// the fields are lowered here. The original order is kept, and the grouping in _reconstruirLista
// relies on it.
QList<UsoPlantilla> UsosPlantillaDialog::filtrar(const QList<UsoPlantilla>& usos, const QString& filtro)
{
    if (filtro.isEmpty())
        return usos;
    QList<UsoPlantilla> quedan;
    for (const UsoPlantilla& u : usos)
        if (u.instalacionNombre.toLower().contains(filtro) || u.controlNombre.toLower().contains(filtro) ||
            (u.cliente && u.cliente->toLower().contains(filtro)))
            quedan.append(u);
    return quedan;
}

QString UsosPlantillaDialog::lineaEstado() const
{
    return _estado->text();
}

QStringList UsosPlantillaDialog::textosLista() const
{
    QStringList textos;
    if (!_lista)
        return textos;
    // The search is recursive, so it reaches rows nested inside the scroll area as well as the
    // label of an empty or error state.
    for (QWidget* w : _lista->findChildren<QWidget*>()) {
        if (w->objectName() == u"cabeceraInstalacion"_s || w->objectName() == u"filaEquipoUso"_s) {
            // Joins the parts of one row, for example "Sala | 2 retocados": the cut text gives its
            // accessible name and the badge its label text. Icons are neither, so they add
            // nothing.
            QStringList partes;
            for (QWidget* h : w->findChildren<QWidget*>())
                if (h->objectName() == u"textoUso"_s)
                    partes << h->accessibleName();
                else if (auto* l = qobject_cast<QLabel*>(h))
                    partes << l->text();
            textos << partes.join(u" | "_s);
        } else if (w->objectName() == u"textoEstadoUsos"_s) {
            textos << static_cast<QLabel*>(w)->text();
        }
    }
    return textos;
}

QCoro::Task<> UsosPlantillaDialog::_cargar()
{
    // The dialog can be destroyed while the request is pending. This guard is checked right after
    // the await, before any member is touched.
    QPointer<UsosPlantillaDialog> yo(this);
    QPointer<PlantillasControlesRepositorio> repo = _repo;
    if (!repo)
        co_return;
    auto r = co_await repo->usos(_plantilla.id);
    if (!yo)
        co_return;
    // On failure `_usos` stays unset and no search field is created, so the error remains the
    // body; the status line is hidden because there is no count to show.
    if (!r.ok()) {
        _fallo = true;
        _estado->clear();
        _estado->hide();
        _mostrarCuerpo(UsosPlantillaDialogInterno::estado(UsosPlantillaDialogInterno::iconoNube,
                                                          u"No se pudo cargar dónde se aplica."_s));
        co_return;
    }
    _usos = std::move(r).valor();
    _estado->setText(lineaEstadoDe(*_usos));
    // The search field appears only from seven uses on. It goes in the header, outside `_cuerpo`,
    // so rebuilding the list on each keystroke does not destroy the field being typed in.
    if (_usos->size() > 6) {
        _busqueda = new QLineEdit;
        _busqueda->setObjectName(u"buscarUsos"_s);
        _busqueda->setPlaceholderText(u"Buscar instalación o equipo…"_s);
        _busqueda->setClearButtonEnabled(true);
        _busqueda->setFont(Tokens::fuente(13.5));
        connect(_busqueda, &QLineEdit::textChanged, this, [this](const QString& t) {
            // Normalised once here, because filtrar compares it as it comes against lowered
            // fields.
            _filtro = t.toLower().trimmed();
            _reconstruirLista();
        });
        _cabecera->addSpacing(4);
        _cabecera->addWidget(_busqueda);
    }
    _reconstruirLista();
    // The spinner has given way to content of another height, and possibly a search field, so the
    // layout system is told that the size hint, on which tamanoDialogo bases the height, has
    // changed.
    if (_dialogo.widget())
        _dialogo.widget()->updateGeometry();
}

void UsosPlantillaDialog::_reconstruirLista()
{
    using namespace UsosPlantillaDialogInterno;
    if (!_usos)
        return;
    QWidget* nuevo;
    // An unused template and a search without matches are separate cases: the first explains how
    // to apply the template, the second only reports that nothing matches.
    if (_usos->isEmpty()) {
        nuevo =
            estado(iconoSinEnlace, u"Aplícala desde \"Controles visibles\" de una instalación, en el menú de "
                                   u"un equipo del mismo modelo."_s);
    } else {
        const QList<UsoPlantilla> quedan = filtrar(*_usos, _filtro);
        if (quedan.isEmpty()) {
            nuevo = estado(iconoSinBusqueda, u"Nada coincide."_s);
        } else {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            // The content follows the viewport width and the horizontal bar is off, so long names
            // are shortened by TextoCortado instead of making the list scroll sideways.
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->viewport()->setAutoFillBackground(false);
            auto* contenido = new QWidget;
            auto* c = new QVBoxLayout(contenido);
            c->setContentsMargins(0, 0, 0, 0);
            c->setSpacing(2);
            // QHash has no defined order, so this list remembers the first appearance of each
            // installation. Uses from installations 5, 2, 5 produce 5 with two rows, then 2 with
            // one, even though they were not adjacent.
            QList<qint64> orden;
            QHash<qint64, QList<UsoPlantilla>> porInstalacion;
            for (const UsoPlantilla& u : quedan) {
                if (!porInstalacion.contains(u.instalacionId))
                    orden.append(u.instalacionId);
                porInstalacion[u.instalacionId].append(u);
            }
            for (qint64 id : orden) {
                const QList<UsoPlantilla>& grupo = porInstalacion[id];
                // An id enters `orden` only together with its first use, so the group is never
                // empty. The name, client and "De baja" mark are taken from that first use and
                // stand for the whole installation.
                c->addWidget(cabeceraInstalacion(grupo.first()));
                for (const UsoPlantilla& u : grupo)
                    c->addWidget(filaEquipo(u));
                c->addSpacing(8);
            }
            // Absorbs spare height so that a short list stays at the top instead of spreading out.
            c->addStretch(1);
            scroll->setWidget(contenido);
            // `setWidget` le pone el relleno de la paleta (gris), que taparía la tarjeta blanca y dejaría los
            // distintivos grises sin contraste: el fondo es el del diálogo.
            contenido->setAutoFillBackground(false);
            nuevo = scroll;
        }
    }
    _mostrarCuerpo(nuevo);
}

void UsosPlantillaDialog::_mostrarCuerpo(QWidget* nuevo)
{
    // Must come before the layout is emptied, while `_cuerpo` still holds the content that is
    // about to fade out.
    FundidoCruzado* fundido = FundidoCruzado::antesDeCambiar(_cuerpo, std::chrono::milliseconds(250));
    auto* capa = static_cast<QVBoxLayout*>(_cuerpo->layout());
    // takeAt hands over the layout item but not its widget, so each is released separately. The
    // widget goes through deleteLater, which waits for the event loop instead of destroying it in
    // the middle of this call.
    while (QLayoutItem* item = capa->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    capa->addWidget(nuevo);
    // From here textosLista reads the new body, even while the old one is still a child of
    // `_cuerpo` awaiting deletion.
    _lista = nuevo;
    (void)fundido;
}

QCoro::Task<> UsosPlantillaDialog::mostrar(QWidget* contexto, PlantillaControles plantilla,
                                           PlantillasControlesRepositorio* repositorio)
{
    // The dialog is created later, from the constructor lambda, so the repository is held through
    // a QPointer that becomes null if it is destroyed first; _cargar then returns without making a
    // request. The template is moved into the lambda for the same reason, so it does not depend on
    // the caller's copy.
    QPointer<PlantillasControlesRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [plantilla = std::move(plantilla),
                                            repo](ContextoDialogoEditor d) -> QWidget* {
        return new UsosPlantillaDialog(d, plantilla, repo);
    };
    (void)co_await mostrarDialogoEditorVariante(contexto, std::move(constructor));
}
