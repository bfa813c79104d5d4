/*
 * Draws the registration requests page as a stack of three views, loading, error and content, and
 * picks one from the controller's state. The fixed parts are built once; each cambiado() then runs
 * _reconstruir(), which replaces the address rows, the counts and the request cards. A click goes
 * through a screen coroutine to the controller, after a confirmation when approving or rejecting,
 * and the outcome comes back as a snack bar while the lists refresh through the signal. Several
 * widgets are found again by object name, so those names are part of the working code.
 */
#include "SolicitudesPendientesScreen.h"

#include "PiezasUsuarios.h"
#include "ReglasUsuarios.h"
#include "SolicitudesController.h"
#include "TokensUsuarios.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace SolicitudesPendientesScreenInterno {

namespace T = TokensUsuarios;

// Codes of glyphs in the icon font, shown either as label text by icono() or painted by
// BotonCuadro.
constexpr IconoMaterial campana{0xe7f4};
constexpr IconoMaterial correo{0xe0be};
constexpr IconoMaterial edificio{0xe0af};
constexpr IconoMaterial tick{0xe5ca};
constexpr IconoMaterial cruz{0xe5cd};
constexpr IconoMaterial bandeja{0xe156};
constexpr IconoMaterial aviso{0xe000};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Multiplies the alpha the color already has instead of replacing it: a color at 0.5 with alfa
// 0.85 is drawn at 0.425, so a translucent token stays translucent.
QColor color(QRgb c, double alfa = 1.0)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(static_cast<float>(r.alphaF() * alfa));
    return r;
}

// The color is set on a copy of the label's own palette, so the other roles keep their values.
QLabel* rotulo(const QString& texto, double px, QRgb c, QWidget* padre, QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color(c));
    l->setPalette(pal);
    return l;
}

// Texto de una línea cortado con puntos suspensivos al ancho que tenga.
class TextoCortado final : public QWidget
{
public:
    TextoCortado(QString texto, double px, QRgb c, QFont::Weight peso, QWidget* padre)
        : QWidget(padre), _texto(std::move(texto)), _fuente(fuente(px, peso)), _color(c)
    {
        // The height is fixed from the font with 2 px to spare. The minimum of 20 lets a layout
        // squeeze the widget below the width given by sizeHint(), which is when the ellipsis
        // appears.
        setFixedHeight(QFontMetrics(_fuente).height() + 2);
        setMinimumWidth(20);
        // The full text stays available to assistive tools even when the painted one is cut.
        setAccessibleName(_texto);
    }
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override
    {
        return QSize(QFontMetrics(_fuente).horizontalAdvance(_texto), height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(_fuente);
        p.setPen(color(_color));
        // The cut is worked out on each paint from the current width, so a resize needs no stored
        // state.
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(_fuente).elidedText(_texto, Qt::ElideRight, width()));
    }

private:
    QString _texto;
    QFont _fuente;
    QRgb _color;
};

// Tarjeta blanca de esquinas suaves con borde y una sombra ligera.
class Tarjeta final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card stops 3 px short of the bottom to leave room for the shadow, which is the same
        // shape moved 2 px down. In a widget 100 high the card spans 1 to 97 and the shadow 3 to
        // 99, so neither is clipped.
        const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::sombraTarjeta));
        p.drawRoundedRect(caja.translated(0, 2), 14, 14);
        // Drawn after the shadow so that the card lies on top of it.
        p.setPen(QPen(color(T::bordeTarjeta), 1));
        p.setBrush(color(T::tarjeta));
        p.drawRoundedRect(caja, 14, 14);
    }
};

// Círculo con una inicial.
class Inicial final : public QWidget
{
public:
    Inicial(QString texto, int lado, QWidget* padre) : QWidget(padre), _texto(std::move(texto))
    {
        setFixedSize(lado, lado);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::acentoSuave));
        p.drawEllipse(QRectF(rect()));
        p.setPen(color(T::acento));
        // The letter scales with the circle: a side of 46 gives a size of 19.32 and a side of 28
        // gives 11.76.
        p.setFont(fuente(height() * 0.42, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, _texto);
    }

private:
    QString _texto;
};

// Cuadro tintado de 36 con un icono (aprobar, rechazar) o pequeño (quitar una dirección).
class BotonCuadro final : public QAbstractButton
{
public:
    BotonCuadro(IconoMaterial icono, QRgb fondo, QRgb tinta, const QString& descripcion, int lado,
                QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _fondo(fondo), _tinta(tinta)
    {
        setFixedSize(lado, lado);
        setToolTip(descripcion);
        setAccessibleName(descripcion);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The background goes from 85% to full strength under the pointer. enterEvent() and
        // leaveEvent() request the repaint that makes the change visible.
        p.setBrush(color(_fondo, underMouse() ? 1.0 : 0.85));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        _icono.pintar(p, QRectF(rect()), height() * 0.55, color(_tinta));
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }

private:
    IconoMaterial _icono;
    QRgb _fondo;
    QRgb _tinta;
};

// Píldora con una cuenta.
class Pildora final : public QWidget
{
public:
    Pildora(int cuenta, QRgb fondo, QRgb tinta, QWidget* padre)
        : QWidget(padre), _texto(QString::number(cuenta)), _fondo(fondo), _tinta(tinta)
    {
        // The width is the text plus 16, and at least 26: 7 px of text gives 26 and 30 px gives
        // 46. The font measured here must match the one in paintEvent(), or the padding would no
        // longer hold.
        setFixedSize(std::max(26, QFontMetrics(fuente(12, QFont::Bold)).horizontalAdvance(_texto) + 16), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(_fondo));
        // The radius is half the fixed height of 22, which makes the ends fully round.
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        p.setPen(color(_tinta));
        p.setFont(fuente(12, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, _texto);
    }

private:
    QString _texto;
    QRgb _fondo;
    QRgb _tinta;
};

// The glyph is a one-character label in the icon font. A QChar holds a single 16-bit unit, so a
// code above 0xffff would not fit; the ones declared above do.
QLabel* icono(IconoMaterial i, double px, QRgb c, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(i.codigo())), padre);
    l->setFont(i.fuenteIcono(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color(c));
    l->setPalette(pal);
    return l;
}

// The texts are taken by value because the coroutine stays suspended while the dialog is open,
// after the caller's temporaries could be gone. The builder lambda keeps its own copies for the
// same reason. Each button closes the dialog with its bool, and that value resumes the coroutine.
QCoro::Task<bool> preguntar(QWidget* contexto, QString titulo, QString texto, QString accion, bool peligro,
                            IconoMaterial ico)
{
    const ConstructorDialogoEditor pregunta = [titulo, texto, accion, peligro,
                                               ico](ContextoDialogoEditor d) -> QWidget* {
        auto* etiqueta = new QLabel(texto);
        etiqueta->setWordWrap(true);
        // d is captured by copy, since the builder has already returned when a button is pressed.
        auto* si = new BotonDialogoPrincipal(accion, [d] { d.cerrar(true); });
        si->setObjectName(u"confirmarSolicitud"_s);
        return new MarcoDialogoEditor(
            {.icono = ico,
             .titulo = titulo,
             .contenido = etiqueta,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }), si},
             .anchoMaximo = 420,
             .peligro = peligro});
    };
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, pregunta);
    // A dialog that ends without a value counts as a no.
    co_return r.value_or(false);
}

} // namespace SolicitudesPendientesScreenInterno

// The controller is a child of the screen and is destroyed with it. The order of the steps
// matters: _reconstruir() uses the widgets made by _construir(), and the signal is connected
// before the load starts so that no change is missed, even if a read ends at once.
SolicitudesPendientesScreen::SolicitudesPendientesScreen(UsuariosRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _controlador(new SolicitudesController(repositorio, this))
{
    setObjectName(u"solicitudesPendientes"_s);
    _construir();
    connect(_controlador, &SolicitudesController::cambiado, this, [this] { _reconstruir(); });
    _reconstruir();
    // The task is not awaited: it carries on by itself and its results arrive through cambiado().
    _controlador->cargarDatos();
}

// The views are added in the order loading, error, content. _reconstruir() selects the content by
// its index, 2, so a view inserted before it would make that number point to the wrong one.
void SolicitudesPendientesScreen::_construir()
{
    using namespace SolicitudesPendientesScreenInterno;
    setAutoFillBackground(true);
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color(T::fondoPagina));
        setPalette(pal);
    }
    _pila = new QStackedLayout(this);
    _cargando = new QWidget(this);
    auto* capaCargando = new QVBoxLayout(_cargando);
    capaCargando->setAlignment(Qt::AlignCenter);
    capaCargando->addWidget(new PiezasUsuarios::Cargando(44, _cargando), 0, Qt::AlignCenter);
    _pila->addWidget(_cargando);

    _error = new QWidget(this);
    _error->setObjectName(u"errorSolicitudes"_s);
    auto* capaError = new QVBoxLayout(_error);
    capaError->setAlignment(Qt::AlignCenter);
    capaError->setSpacing(12);
    capaError->addWidget(icono(aviso, 44, T::acento, _error), 0, Qt::AlignCenter);
    _textoError = rotulo(QString(), 14, T::subtitulo, _error);
    _textoError->setWordWrap(true);
    _textoError->setAlignment(Qt::AlignCenter);
    capaError->addWidget(_textoError, 0, Qt::AlignCenter);
    auto* reintentar = new QPushButton(u"Reintentar"_s, _error);
    reintentar->setObjectName(u"reintentarSolicitudes"_s);
    // Only the requests are read again. This does not set the loading state, so the error stays on
    // screen until the read ends; a success clears it and the content appears.
    connect(reintentar, &QPushButton::clicked, this, [this] { _controlador->cargarSolicitudes(); });
    capaError->addWidget(reintentar, 0, Qt::AlignCenter);
    _pila->addWidget(_error);

    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, and with the horizontal bar off long texts
    // have to shrink to fit, which TextoCortado allows.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    _contenido = new QWidget(area);
    _capaContenido = new QVBoxLayout(_contenido);
    _capaContenido->setContentsMargins(16, 16, 16, 24);
    _capaContenido->setSpacing(12);
    // _seccionEmails() parents its card to _contenido, so that widget must exist before this call.
    _capaContenido->addWidget(_seccionEmails());
    // Everything laid out in this zone is replaced on each rebuild. The address section sits
    // outside it, so an address being typed survives a refresh.
    _zonaDinamica = new QWidget(_contenido);
    _capaDinamica = new QVBoxLayout(_zonaDinamica);
    _capaDinamica->setContentsMargins(0, 0, 0, 0);
    _capaDinamica->setSpacing(10);
    _capaContenido->addWidget(_zonaDinamica, 1);
    area->setWidget(_contenido);
    _pila->addWidget(area);
}

//   ┌────────────────────────────────────────────┐
//   │ 🔔 Emails de notificación              (2) │ banda tintada
//   │ [✉ Nuevo email                  ] [Añadir] │
//   │ ───────────────────────────────────────────│
//   │ (A) a@velmora.test                       × │
//   └────────────────────────────────────────────┘
QWidget* SolicitudesPendientesScreen::_seccionEmails()
{
    using namespace SolicitudesPendientesScreenInterno;
    // Built once, with an empty list and no count. _reconstruir() fills in both and finds the
    // card, the header and the list by the object names set here, so a name changed here must be
    // changed there too.
    auto* tarjeta = new Tarjeta(_contenido);
    tarjeta->setObjectName(u"seccionEmails"_s);
    auto* capa = new QVBoxLayout(tarjeta);
    capa->setContentsMargins(16, 14, 16, 16);
    capa->setSpacing(10);
    auto* cabecera = new QHBoxLayout();
    cabecera->addWidget(icono(campana, 20, T::acento, tarjeta));
    // The stretch gives the title all the spare width, so the count that _reconstruir() appends
    // lands at the right edge.
    cabecera->addWidget(rotulo(u"Emails de notificación"_s, 15, T::titulo, tarjeta, QFont::Bold), 1);
    // The layout can be found from the card because addLayout() makes it a child of the card's own
    // layout.
    cabecera->setObjectName(u"cabeceraEmails"_s);
    capa->addLayout(cabecera);
    auto* entrada = new QHBoxLayout();
    entrada->setSpacing(8);
    _campoEmail = new QLineEdit(tarjeta);
    _campoEmail->setObjectName(u"nuevoEmail"_s);
    _campoEmail->setPlaceholderText(u"Nuevo email"_s);
    _campoEmail->setFont(fuente(14));
    _campoEmail->setFixedHeight(40);
    _campoEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // name() gives the color as #rrggbb, so the alpha of a token has no effect in these style
    // sheets.
    _campoEmail->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px;"
                       " padding: 0 10px; }")
            .arg(color(T::fondoCampo).name(), color(T::bordeCampo).name()));
    connect(_campoEmail, &QLineEdit::returnPressed, this, [this] { agregarEmail(); });
    entrada->addWidget(_campoEmail, 1);
    auto* anadir = new QPushButton(u"Añadir"_s, tarjeta);
    anadir->setObjectName(u"anadirEmail"_s);
    anadir->setFixedHeight(40);
    anadir->setCursor(Qt::PointingHandCursor);
    anadir->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                       " padding: 0 16px; font-weight: 600; }")
            .arg(color(T::acento).name(), color(T::blanco).name()));
    connect(anadir, &QPushButton::clicked, this, [this] { agregarEmail(); });
    _anadir = anadir;
    entrada->addWidget(anadir);
    capa->addLayout(entrada);
    auto* lista = new QWidget(tarjeta);
    lista->setObjectName(u"listaEmails"_s);
    // The layout installs itself on lista. _reconstruir() casts it back to QVBoxLayout, so the
    // type has to stay the same in both places.
    new QVBoxLayout(lista);
    lista->layout()->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(lista);
    return tarjeta;
}

// Children come in the order they were created, which follows the controller's list, so position n
// here is request n. Cards waiting to be deleted are left out because _reconstruir() blanks their
// names.
QList<QWidget*> SolicitudesPendientesScreen::tarjetas() const
{
    QList<QWidget*> r;
    for (QWidget* w : _zonaDinamica->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(u"solicitud-"_s))
            r << w;
    return r;
}

// accion is the object name given in _tarjetaSolicitud(), "aprobar" or "rechazar". The result is
// null for a position outside the list or a name the card does not have.
QAbstractButton* SolicitudesPendientesScreen::botonDe(int solicitud, const QString& accion) const
{
    const auto lista = tarjetas();
    if (solicitud < 0 || solicitud >= lista.size())
        return nullptr;
    return lista[solicitud]->findChild<QAbstractButton*>(accion);
}

QWidget* SolicitudesPendientesScreen::_tarjetaSolicitud(const json& fila, int posicion)
{
    using namespace SolicitudesPendientesScreenInterno;
    auto* tarjeta = new Tarjeta(_zonaDinamica);
    // tarjetas() recognizes a card by this prefix; posicion is used for nothing else.
    tarjeta->setObjectName(u"solicitud-"_s + QString::number(posicion));
    auto* capa = new QHBoxLayout(tarjeta);
    capa->setContentsMargins(16, 14, 14, 16);
    capa->setSpacing(14);
    const QString nombre = ReglasUsuarios::texto(fila, "nombre");
    capa->addWidget(new Inicial(ReglasUsuarios::inicial(nombre), 46, tarjeta), 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout();
    textos->setSpacing(4);
    textos->addWidget(new TextoCortado(nombre, 15, T::titulo, QFont::Bold, tarjeta));
    // Capturing by reference holds because the lambda is called only before this method returns.
    const auto linea = [&](IconoMaterial i, const QString& texto) {
        auto* f = new QHBoxLayout();
        f->setSpacing(6);
        f->addWidget(icono(i, 15, T::subtitulo, tarjeta));
        f->addWidget(new TextoCortado(texto, 13, T::subtitulo, QFont::Normal, tarjeta), 1);
        textos->addLayout(f);
    };
    linea(correo, ReglasUsuarios::texto(fila, "email"));
    linea(edificio, ReglasUsuarios::texto(fila, "empresa"));
    capa->addLayout(textos, 1);
    auto* botones = new QVBoxLayout();
    botones->setSpacing(8);
    auto* aprobar = new BotonCuadro(tick, T::fondoAprobar, T::aprobar, u"Aprobar"_s, 36, tarjeta);
    aprobar->setObjectName(u"aprobar"_s);
    auto* rechazar = new BotonCuadro(cruz, T::fondoRechazar, T::rechazar, u"Rechazar"_s, 36, tarjeta);
    rechazar->setObjectName(u"rechazar"_s);
    // Each handler keeps a copy of the row: fila refers to an element of the controller's list,
    // which a reload replaces. The explicit this-> is needed because the local button variables
    // hide the methods of the same name.
    connect(aprobar, &QAbstractButton::clicked, this, [this, fila] { this->aprobar(fila); });
    connect(rechazar, &QAbstractButton::clicked, this, [this, fila] { this->rechazar(fila); });
    botones->addWidget(aprobar);
    botones->addWidget(rechazar);
    capa->addLayout(botones);
    return tarjeta;
}

// Loading is tested before the error, and the error before the content. The first two cases return
// early and leave the content widgets as they were, so these are brought up to date only when the
// content is next shown. Each of the three exits emits vistaCambiada().
void SolicitudesPendientesScreen::_reconstruir()
{
    using namespace SolicitudesPendientesScreenInterno;
    if (_controlador->cargando()) {
        _pila->setCurrentWidget(_cargando);
        emit vistaCambiada();
        return;
    }
    if (_controlador->errorCarga()) {
        _textoError->setText(*_controlador->errorCarga());
        _pila->setCurrentWidget(_error);
        emit vistaCambiada();
        return;
    }
    // Direcciones.
    auto* lista = _contenido->findChild<QWidget*>(u"listaEmails"_s);
    auto* capaLista = static_cast<QVBoxLayout*>(lista->layout());
    // takeAt() hands over the layout item, which must be deleted here. The row widget is a
    // separate object and goes through deleteLater(), as the rebuild may stem from a click on a
    // button inside it.
    while (QLayoutItem* item = capaLista->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto* tarjetaEmails = _contenido->findChild<QWidget*>(u"seccionEmails"_s);
    if (QWidget* vieja = tarjetaEmails->findChild<QWidget*>(u"cuentaEmails"_s)) {
        // The old count remains a child of the card until the deferred deletion runs. Without its
        // name, a later lookup cannot pick it instead of the new one.
        vieja->setObjectName(QString());
        vieja->deleteLater();
    }
    auto* cuentaEmails =
        new Pildora(static_cast<int>(_controlador->emails().size()), T::acento, T::blanco, tarjetaEmails);
    cuentaEmails->setObjectName(u"cuentaEmails"_s);
    if (auto* cab = tarjetaEmails->findChild<QHBoxLayout*>(u"cabeceraEmails"_s))
        cab->addWidget(cuentaEmails);
    if (_controlador->emails().isEmpty()) {
        capaLista->addWidget(rotulo(u"No hay emails registrados"_s, 13, T::subtitulo, lista));
    } else {
        for (const json& e : _controlador->emails()) {
            auto* fila = new QWidget(lista);
            fila->setObjectName(u"email"_s);
            auto* f = new QHBoxLayout(fila);
            f->setContentsMargins(0, 6, 0, 6);
            f->setSpacing(10);
            const QString direccion = ReglasUsuarios::texto(e, "email");
            f->addWidget(new Inicial(ReglasUsuarios::inicial(direccion), 28, fila));
            f->addWidget(new TextoCortado(direccion, 14, T::titulo, QFont::Normal, fila), 1);
            auto* quitar = new BotonCuadro(cruz, T::fondoCampo, T::subtitulo, u"Eliminar"_s, 28, fila);
            // The handler keeps only the id, as text, because the controller's rows are replaced
            // on a reload.
            const QString id = ReglasUsuarios::texto(e, "id");
            connect(quitar, &QAbstractButton::clicked, this, [this, id] { eliminarEmail(id); });
            f->addWidget(quitar);
            capaLista->addWidget(fila);
        }
    }
    // Solicitudes. Las tarjetas de antes se apartan ya (sin nombre ni vista) y se borran luego.
    while (QLayoutItem* item = _capaDinamica->takeAt(0)) {
        // The stretch at the end is an item too but has no widget, so only the item itself is
        // deleted.
        if (QWidget* w = item->widget()) {
            w->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* cabecera = new QWidget(_zonaDinamica);
    auto* capaCab = new QHBoxLayout(cabecera);
    capaCab->setContentsMargins(4, 8, 4, 0);
    capaCab->setSpacing(10);
    capaCab->addWidget(rotulo(u"Solicitudes"_s, 17, T::titulo, cabecera, QFont::Bold));
    const int n = static_cast<int>(_controlador->solicitudes().size());
    // With nothing pending the count still appears, as a 0 in other colors.
    auto* cuenta = n == 0 ? new Pildora(n, T::fondoCampo, T::subtitulo, cabecera)
                          : new Pildora(n, T::acentoSuave, T::acento, cabecera);
    cuenta->setObjectName(u"cuentaSolicitudes"_s);
    capaCab->addWidget(cuenta);
    capaCab->addStretch(1);
    _capaDinamica->addWidget(cabecera);
    if (n == 0) {
        auto* vacia = new QWidget(_zonaDinamica);
        vacia->setObjectName(u"sinSolicitudes"_s);
        auto* capaVacia = new QVBoxLayout(vacia);
        capaVacia->setContentsMargins(0, 40, 0, 0);
        capaVacia->setSpacing(10);
        capaVacia->addWidget(icono(bandeja, 56, T::vacio, vacia), 0, Qt::AlignCenter);
        capaVacia->addWidget(rotulo(u"Sin solicitudes pendientes"_s, 16, T::titulo, vacia, QFont::Bold), 0,
                             Qt::AlignCenter);
        auto* texto = rotulo(u"Aquí aparecerán las nuevas solicitudes\nde registro de usuarios"_s, 13,
                             T::subtitulo, vacia);
        texto->setAlignment(Qt::AlignCenter);
        capaVacia->addWidget(texto, 0, Qt::AlignCenter);
        _capaDinamica->addWidget(vacia);
    } else {
        for (int i = 0; i < n; ++i)
            _capaDinamica->addWidget(_tarjetaSolicitud(_controlador->solicitudes()[i], i));
    }
    // Takes up the leftover height so that the cards stay together at the top.
    _capaDinamica->addStretch(1);
    _pila->setCurrentIndex(2);
    emit vistaCambiada();
}

// An error takes precedence over borrado: with both set, the error glyph and color are used.
void SolicitudesPendientesScreen::_mensaje(const QString& texto, bool error, bool borrado)
{
    using namespace SolicitudesPendientesScreenInterno;
    const QString glifo = error ? u"\ue000"_s : (borrado ? u"\ue872"_s : u"\ue86c"_s);
    SnackBarUtils::mostrar(this, texto, glifo, color(error ? T::error : (borrado ? T::aviso : T::exito)));
}

// The QPointer is taken before the wait because the screen can be destroyed during it, and what
// follows goes through yo.
QCoro::Task<> SolicitudesPendientesScreen::agregarEmail()
{
    QPointer<SolicitudesPendientesScreen> yo(this);
    const QString texto = _campoEmail->text();
    const auto r = co_await _controlador->agregarEmail(texto);
    // No outcome means that the failure was only logged, so nothing is shown.
    if (!yo || !r)
        co_return;
    // A rejected address stays in the field so that it can be corrected.
    if (!r->error)
        yo->_campoEmail->clear();
    yo->_mensaje(r->mensaje, r->error);
}

// id is taken by value and so lives in the coroutine: a successful deletion reloads the list, and
// that discards the row and the handler it came from before this resumes.
QCoro::Task<> SolicitudesPendientesScreen::eliminarEmail(QString id)
{
    QPointer<SolicitudesPendientesScreen> yo(this);
    const auto r = co_await _controlador->eliminarEmail(id);
    if (yo && r)
        yo->_mensaje(r->mensaje, r->error, true);
}

// The request is taken by value and lives through two waits, the dialog and the approval, with yo
// tested after each. The texts of the question are read before the row is moved into the
// controller.
QCoro::Task<> SolicitudesPendientesScreen::aprobar(json solicitud)
{
    using namespace SolicitudesPendientesScreenInterno;
    QPointer<SolicitudesPendientesScreen> yo(this);
    const QString nombre = ReglasUsuarios::texto(solicitud, "nombre");
    const bool si = co_await preguntar(this, u"Aprobar solicitud"_s,
                                       u"¿Crear la cuenta de "_s + nombre + u" ("_s +
                                           ReglasUsuarios::texto(solicitud, "email") + u")?"_s,
                                       u"Aprobar"_s, false, tick);
    if (!yo || !si)
        co_return;
    const auto r = co_await yo->_controlador->aprobar(std::move(solicitud));
    if (yo && r)
        yo->_mensaje(r->mensaje, r->error);
}

// Unlike aprobar(), this passes only the id to the controller and marks the dialog as dangerous. A
// failed rejection is just logged and ends without a message, whereas a failed approval shows one.
QCoro::Task<> SolicitudesPendientesScreen::rechazar(json solicitud)
{
    using namespace SolicitudesPendientesScreenInterno;
    QPointer<SolicitudesPendientesScreen> yo(this);
    const QString nombre = ReglasUsuarios::texto(solicitud, "nombre");
    const bool si = co_await preguntar(this, u"Rechazar solicitud"_s,
                                       u"¿Rechazar la solicitud de "_s + nombre + u"? Se borrará."_s,
                                       u"Rechazar"_s, true, cruz);
    if (!yo || !si)
        co_return;
    const auto r = co_await yo->_controlador->rechazar(ReglasUsuarios::texto(solicitud, "id"));
    if (yo && r)
        yo->_mensaje(r->mensaje, r->error, true);
}
