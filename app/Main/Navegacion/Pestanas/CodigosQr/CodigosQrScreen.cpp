/*
 * Draws and drives a tab of QR codes: a header with search and breadcrumbs above one level of a
 * tree of groups, shown as a grid of cards that can be reordered or dropped into groups. The
 * controller's signal or typed text calls _redibujar, which composes _nivel and rebuilds crumbs,
 * message and cards from it. Changes such as moving or deleting go the other way: a coroutine
 * starts a repository operation and hands it to _hacer, which reports the result and reloads.
 * Dialogs and requests may outlast the tab, so coroutines that use it after a wait hold a QPointer
 * and test it first. Dropped cards are handled through queued calls, because the grid must finish
 * its drag before it is rebuilt.
 */
#include "CodigosQrScreen.h"

#include "DialogoQr.h"
#include "DialogosGruposQr.h"
#include "RegistrosQr.h"
#include "TarjetasCodigosQr.h"
#include "TokensCodigosQr.h"
#include "ZipGrupoQr.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/BarraCarga.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Rejilla/DestinoArrastreTarjeta.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CodigosQrScreenInterno {

constexpr auto duracionMigas = 240ms;
constexpr auto duracionCambio = 260ms;
// Lo nuevo llega desde un 3 % de su ancho a la derecha.
constexpr double deslizarCambio = 0.03;
constexpr int anchoCompacto = 700;

QString glifo(IconoMaterial icono)
{
    // A single QChar holds codes up to 0xFFFF, which is enough for the ones written in this code,
    // such as 0xef66; a larger one would need a surrogate pair.
    return QString(QChar(icono.codigo()));
}

QLabel* rotulo(const QString& texto, double tamano, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    // Plain text keeps QLabel from guessing at rich text: a "<" inside an error message from the
    // controller is shown as it is and not taken for a tag.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tokens::fuente(tamano, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// Un botón con icono y texto: con contorno ("Nuevo grupo"), relleno en rojo de marca ("Crear el primero",
// el flotante "Nuevo QR") o solo texto ("Reintentar").
class BotonTexto final : public QAbstractButton
{
public:
    enum class Tipo
    {
        contorno,
        relleno,
        texto,
        flotante
    };
    BotonTexto(Tipo tipo, std::optional<IconoMaterial> icono, const QString& texto, QWidget* padre)
        : QAbstractButton(padre), _tipo(tipo), _icono(icono)
    {
        setText(texto);
        setCursor(Qt::PointingHandCursor);
        // With hover enabled Qt repaints on entering and leaving, which paintEvent needs because
        // it picks its colours from underMouse().
        setAttribute(Qt::WA_Hover);
        setFont(Tokens::fuente(tipo == Tipo::flotante ? 15 : 14, 600));
    }
    QSize sizeHint() const override
    {
        const QFontMetrics m(font());
        const int alto = _tipo == Tipo::flotante ? 56 : 44;
        // The icon adds 30 px and the side padding 40 or 32. A floating button with an icon and a
        // text 80 px wide asks for 80 + 30 + 40 = 150 by 56; an outlined one without icon, 80 + 32
        // = 112 by 44.
        return {m.horizontalAdvance(text()) + (_icono ? 30 : 0) + (_tipo == Tipo::flotante ? 40 : 32), alto};
    }
    void setIcono(IconoMaterial i)
    {
        _icono = i;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves a pixel on each side, so that the 1 px outline and its smoothed edges are not cut
        // off by the widget's border.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const double radio = _tipo == Tipo::flotante ? 16 : 12;
        const QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
        QColor tinta = rojo;
        QPainterPath camino;
        camino.addRoundedRect(r, radio, radio);
        if (_tipo == Tipo::relleno || _tipo == Tipo::flotante) {
            // The shadow is three copies of the shape, moved down 3, 2 and 1 px and laid over each
            // other, so it is darkest where they overlap. They are painted before the fill, which
            // covers their upper part.
            if (_tipo == Tipo::flotante)
                for (int i = 3; i >= 1; --i) {
                    QPainterPath s;
                    s.addRoundedRect(r.adjusted(0, i, 0, i), radio, radio);
                    QColor c = QColor::fromRgba(Tokens::sombraCorta);
                    p.fillPath(s, c);
                }
            p.fillPath(camino, underMouse() ? rojo.darker(110) : rojo);
            tinta = QColor::fromRgba(Tokens::blanco);
        } else {
            if (_tipo == Tipo::contorno) {
                p.fillPath(camino, QColor::fromRgba(TokensCodigosQr::fondoCampo));
                p.setPen(QPen(QColor::fromRgba(TokensCodigosQr::bordeTarjeta), 1));
                p.drawPath(camino);
            }
            if (underMouse())
                p.fillPath(camino, QColor::fromRgba(Tokens::veloEncima));
        }
        const QFontMetricsF m(font());
        // Icon and text are centred as one block, with 28 px for the icon and its gap. In a 150 px
        // button with a text of 80, the block is 108 wide, so the icon starts at 21 and the text
        // at 49.
        const double ancho = m.horizontalAdvance(text()) + (_icono ? 28 : 0);
        double x = (width() - ancho) / 2;
        if (_icono) {
            _icono->pintar(p, QRectF(x, 0, 20, height()), 20, tinta);
            x += 28;
        }
        p.setPen(tinta);
        p.setFont(font());
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    Tipo _tipo;
    std::optional<IconoMaterial> _icono;
};

// Un paso de la miga de pan: recibe tarjetas arrastradas (si no es el nivel actual y la pestaña lo admite).
class Miga final : public QWidget, public DestinoArrastreTarjeta
{
public:
    Miga(CodigosQrScreen* pestana, std::optional<qint64> grupo, QString texto, bool actual, QWidget* padre)
        : QWidget(padre), _pestana(pestana), _grupo(grupo), _texto(std::move(texto)), _actual(actual),
          _soltar(new Animacion(160ms, this))
    {
        // The id in the object name tells crumbs apart: group 7 is "migaQr_7", and the step
        // without a group is "migaQr_raiz".
        setObjectName(grupo ? u"migaQr_"_s + QString::number(*grupo) : u"migaQr_raiz"_s);
        setAttribute(Qt::WA_Hover);
        if (!actual)
            setCursor(Qt::PointingHandCursor);
        connect(_soltar, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        setFixedHeight(36);
        setFixedWidth(anchoPara(_texto));
    }

    std::optional<qint64> grupo() const { return _grupo; }
    const QString& texto() const { return _texto; }
    bool actual() const { return _actual; }
    bool resaltada() const { return _resaltada; }
    QString textoVisible() const { return _resaltada ? u"Soltar en "_s + _texto : _texto; }

    bool admite(const QString& clave) const
    {
        // The current level never takes a card, since the cards on show are already in it. For the
        // other steps the decision is left to the tab's data, which know the tree.
        return !_actual && _pestana && _pestana->_admite(clave, _grupo);
    }
    void resaltar(bool si)
    {
        // eventFilter calls this on each mouse move, for each crumb; without this exit the
        // animation would be started again and the width set at every move.
        if (si == _resaltada)
            return;
        _resaltada = si;
        // Con "Soltar en " delante el paso se ensancha; al soltar vuelve a su ancho.
        setFixedWidth(anchoPara(si ? u"Soltar en "_s + _texto : _texto));
        if (si)
            _soltar->adelante();
        else
            _soltar->atras();
        update();
    }

    bool recibirTarjeta(const QString& clave) override
    {
        // The mark is removed before deciding, so the crumb also gets back its normal width and
        // colours when the card is refused.
        resaltar(false);
        if (!admite(clave))
            return false;
        // Copied into locals because the queued call may run when this crumb no longer exists:
        // moving the card reloads the data, and each redraw replaces the crumbs.
        QPointer<CodigosQrScreen> p = _pestana;
        const auto grupo = _grupo;
        // Tras soltar: la rejilla termina su arrastre antes de que la pestaña la reconstruya.
        QMetaObject::invokeMethod(
            p.data(),
            [p, clave, grupo] {
                if (p)
                    p->_meterEn(clave, grupo);
            },
            Qt::QueuedConnection);
        // Means that the drop was accepted, not that the card has moved: the request has not
        // started yet, and its failure is reported later by _hacer.
        return true;
    }

protected:
    int anchoPara(const QString& t) const
    {
        // Measured in the bold weight used by the current step, so the same formula serves both
        // weights. A text of 100 px gives 156: the 44 that the painted pill adds around its text,
        // plus 12 to spare.
        const QFontMetrics m(Tokens::fuente(13.5, 700));
        return m.horizontalAdvance(t) + 24 + 20 + 12;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Progress of the highlight, from 0 at rest to 1 under a dragged card. It drives the
        // scale, the tint and the border together: at 0.5 the pill is drawn at 1.04 times its
        // size.
        const double v = _soltar->valor();
        const QFont f = Tokens::fuente(13.5, _actual ? 700 : 500);
        const QFontMetricsF m(f);
        const QString t = textoVisible();
        const double anchoTexto = m.horizontalAdvance(t) + 24 + 20;
        QRectF r(0, 4, anchoTexto, height() - 8);
        const double escala = 1.0 + 0.08 * v;
        // Moving the origin to the centre of the pill and back makes it grow from its middle;
        // scaling alone would also push it away from the corner of the widget.
        p.translate(r.center());
        p.scale(escala, escala);
        p.translate(-r.center());
        QPainterPath camino;
        camino.addRoundedRect(r, 10, 10);
        const QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
        if (_actual)
            p.fillPath(camino, QColor::fromRgba(TokensCodigosQr::fondoMiga));
        else if (underMouse())
            p.fillPath(camino, QColor::fromRgba(Tokens::veloEncima));
        if (v > 0) {
            QColor tinte = rojo;
            tinte.setAlphaF(static_cast<float>(TokensCodigosQr::alfaMigaSoltar * v));
            p.fillPath(camino, tinte);
            QColor borde = rojo;
            borde.setAlphaF(static_cast<float>(v));
            p.setPen(QPen(borde, 1.5));
            p.drawPath(camino);
        }
        const IconoMaterial icono = _grupo ? Iconos::carpeta : Iconos::flechaAtras;
        const QColor tinta =
            QColor::fromRgba(_actual || v > 0 ? TokensCodigosQr::titulo : TokensCodigosQr::textoGris);
        icono.pintar(p, QRectF(r.left() + 8, r.top(), 18, r.height()), 17, v > 0 ? rojo : tinta);
        p.setFont(f);
        p.setPen(v > 0 ? rojo : tinta);
        p.drawText(QRectF(r.left() + 32, r.top(), r.width() - 36, r.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, t);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Like a button, it acts on release and only if the pointer is still inside, so a press
        // can be cancelled by sliding off. _abrir may replace the crumbs while this handler runs,
        // so nothing of this object is used after the call.
        if (!_actual && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _pestana)
            _pestana->_abrir(_grupo);
    }

private:
    QPointer<CodigosQrScreen> _pestana;
    std::optional<qint64> _grupo;
    QString _texto;
    bool _actual;
    Animacion* _soltar;
    bool _resaltada = false;
};

// El fondo de la página.
class Fondo final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(TokensCodigosQr::fondoPestana));
    }
};

// El icono de un mensaje en su cuadrado teñido.
class IconoMensaje final : public QWidget
{
public:
    IconoMensaje(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono)
    {
        setFixedSize(72, 72);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tinte = QColor::fromRgba(TokensCodigosQr::acento);
        tinte.setAlphaF(static_cast<float>(TokensCodigosQr::alfaGrupoEncima));
        QPainterPath c;
        c.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(c, tinte);
        _icono.pintar(p, rect(), 36, QColor::fromRgba(TokensCodigosQr::acento));
    }

private:
    IconoMaterial _icono;
};

// El diálogo de guardar de Qt, sin bucle propio; vacío si se cancela.
QCoro::Task<QString> elegirRutaGuardar(QWidget* contexto, QString sugerido, QString filtro)
{
    QPointer<QWidget> vivo(contexto);
    auto* dialogo = new QFileDialog(contexto->window());
    dialogo->setObjectName(u"guardarCodigosQr"_s);
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->setNameFilter(filtro);
    dialogo->setDirectory(DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Documento));
    dialogo->selectFile(sugerido);
    // Watches the dialog while the coroutine waits: it is a child of the window and is destroyed
    // with it if that closes first.
    QPointer<QFileDialog> d(dialogo);
    // open() returns at once and exec() would spin a nested event loop; the coroutine waits for
    // finished instead, and the rest of the program keeps running in the ordinary loop.
    dialogo->open();
    const auto resultado = co_await esperarSenal(dialogo, &QDialog::finished);
    if (!d)
        co_return QString();
    // Read before deleteLater and copied out, so the answer does not depend on how long the dialog
    // still lives.
    const QStringList elegidos = d->selectedFiles();
    d->deleteLater();
    // A wait that ends without a value counts as a rejection. Cancelling, an empty selection and a
    // destroyed dialog thus all give the caller the same empty string.
    if (resultado.value_or(QDialog::Rejected) != QDialog::Accepted || elegidos.isEmpty())
        co_return QString();
    // Reached only with an accepted path, so a cancelled dialog does not change the remembered
    // location.
    DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, elegidos.first());
    co_return elegidos.first();
}

// La pregunta antes de borrar un registro; falso si la pestaña ya no está.
QCoro::Task<bool> preguntarBorrarRegistro(QPointer<QWidget> contexto, RegistroQr registro)
{
    // The tab is received as a QPointer by value, which the coroutine keeps in its own frame,
    // because the list of records may ask after the tab has been destroyed.
    if (!contexto)
        co_return false;
    TextosConfirmar t;
    t.boton = u"Borrar"_s;
    t.mensaje = u"Se borran sus datos de este QR. No se puede deshacer."_s;
    t.titulo = u"Borrar registro"_s;
    t.icono = IconoMaterial(0xef66);
    t.peligro = true;
    t.subtitulo = registro.nombre + u" · "_s + registro.empresa;
    t.anchoMaximo = 400;
    co_return co_await confirmar(contexto, std::move(t));
}

} // namespace CodigosQrScreenInterno

CodigosQrScreen::CodigosQrScreen(CodigosQrRepositorio* repositorio, QWidget* padre)
    : PantallaPestana(u"Códigos QR"_s, padre), _repositorio(repositorio),
      _controlador(new CodigosQrController(_repositorio, this)),
      _elegirRuta(CodigosQrScreenInterno::elegirRutaGuardar)
{
    using namespace CodigosQrScreenInterno;
    setObjectName(u"codigosQrScreen"_s);
    // Adopts the repository only if nobody owns it yet; one that already has a parent stays with
    // it and must outlive its use here.
    if (!_repositorio->parent())
        _repositorio->setParent(this);
    escuchar(false, true, false);
    // Empties the layout set up by the base class. Deleting a layout item that holds a widget does
    // not delete the widget, only its place in the layout.
    while (QLayoutItem* i = cuerpo()->takeAt(0))
        delete i;
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    _marco = new Fondo(this);
    _marco->setObjectName(u"marcoCodigosQr"_s);
    cuerpo()->addWidget(_marco, 1);
    _columna = new QVBoxLayout(_marco);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(0);
    // Needs _marco and _columna, already made above, and creates _busqueda, which is connected
    // further down; changing this order would leave null pointers in use.
    _construirCabecera();
    _contenido = new QWidget(_marco);
    _contenido->setObjectName(u"contenidoCodigosQr"_s);
    _capaContenido = new QVBoxLayout(_contenido);
    _capaContenido->setContentsMargins(0, 0, 0, 0);
    _rejilla = new GridReordenable({}, {}, _contenido);
    _rejilla->setObjectName(u"rejillaCodigosQr"_s);
    _capaContenido->addWidget(_rejilla);
    _columna->addWidget(_contenido, 1);

    _nuevoQr = new BotonTexto(BotonTexto::Tipo::flotante, TokensCodigosQr::iconoQr, u"Nuevo QR"_s, this);
    _nuevoQr->setObjectName(u"nuevoQr"_s);
    connect(_nuevoQr, &QAbstractButton::clicked, this, [this] { _editar(std::nullopt); });

    connect(_controlador, &CodigosQrController::cambiado, this, [this] { _redibujar(); });
    connect(_busqueda, &QLineEdit::textChanged, this, [this] { _redibujar(); });
    // The filter is placed on the whole application because during a drag the mouse events go to
    // the widget that was pressed, not to the crumb under the pointer. It comes after the grid and
    // the crumbs' row are built, since eventFilter reads both.
    qApp->installEventFilter(this);
    // The first drawing takes place before any data has been asked for; _cargar then starts the
    // request, and the controller's signal brings the later drawings.
    _redibujar();
    _cargar();
}

CodigosQrScreen::~CodigosQrScreen()
{
    // Cuts off the application's events before the tab is taken apart, as eventFilter uses the
    // grid, the crumbs and the controller.
    qApp->removeEventFilter(this);
}

void CodigosQrScreen::_construirCabecera()
{
    using namespace CodigosQrScreenInterno;
    _cabecera = new QWidget(_marco);
    _cabecera->setObjectName(u"cabeceraCodigosQr"_s);
    auto* col = new QVBoxLayout(_cabecera);
    col->setContentsMargins(24, 16, 24, 14);
    col->setSpacing(10);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    _busqueda = new QLineEdit;
    _busqueda->setObjectName(u"buscarCodigosQr"_s);
    _busqueda->setClearButtonEnabled(true);
    {
        // La lupa delante del texto.
        QPixmap lupa(QSize(40, 40));
        // The 40 by 40 pixel image counts as 20 by 20 logical ones, so it stays sharp on dense
        // screens; that is why the icon is painted in a 20 by 20 rectangle.
        lupa.setDevicePixelRatio(2);
        lupa.fill(Qt::transparent);
        QPainter p(&lupa);
        p.setRenderHint(QPainter::Antialiasing);
        TokensCodigosQr::iconoBuscar.pintar(p, QRectF(0, 0, 20, 20), 18,
                                            QColor::fromRgba(TokensCodigosQr::textoGris));
        // The painter must be finished before the pixmap is handed over: Qt does not allow copying
        // one that is still being painted on.
        p.end();
        _busqueda->addAction(QIcon(lupa), QLineEdit::LeadingPosition);
    }
    CampoDecoradoEditor* campoBusqueda = decoracionCampoEditor(_busqueda, u"Buscar código QR"_s);
    // Sobre el gris de la pestaña, el campo va en blanco.
    campoBusqueda->fijarColorRelleno(QColor::fromRgba(TokensCodigosQr::fondoBusqueda));
    _campoBusqueda = campoBusqueda;
    _campoBusqueda->setMaximumWidth(420);
    fila->addWidget(_campoBusqueda, 1);
    _botonNuevoGrupo = new BotonTexto(BotonTexto::Tipo::contorno, TokensCodigosQr::iconoNuevaCarpeta,
                                      u"Nuevo grupo"_s, _cabecera);
    _botonNuevoGrupo->setObjectName(u"nuevoGrupoQr"_s);
    connect(_botonNuevoGrupo, &QAbstractButton::clicked, this, [this] { _nuevoGrupo(); });
    fila->addWidget(_botonNuevoGrupo);
    fila->addStretch();
    col->addLayout(fila);
    _tiraMigas = new QScrollArea(_cabecera);
    _tiraMigas->setObjectName(u"migasCodigosQr"_s);
    AreaTransparente::preparar(_tiraMigas);
    _tiraMigas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _cajaMigas = new QWidget;
    _filaMigas = new QHBoxLayout(_cajaMigas);
    _filaMigas->setContentsMargins(0, 0, 0, 0);
    _filaMigas->setSpacing(2);
    AreaTransparente::ponerContenido(_tiraMigas, _cajaMigas);
    // Starts closed, as the tab opens at the root, where there are no crumbs to show.
    _tiraMigas->setFixedHeight(0);
    col->addWidget(_tiraMigas);
    _alturaMigas = new Animacion(duracionMigas, this);
    connect(_alturaMigas, &Animacion::cambiado, this, [this] {
        // The strip follows the animation between 0 and 44 px: a curved value of 0.5 gives 22.
        // Fully open it holds the 36 px crumbs with 8 to spare.
        _tiraMigas->setFixedHeight(static_cast<int>(std::round(44 * _alturaMigas->valorCurvado())));
    });
    _columna->addWidget(_cabecera);
}

bool CodigosQrScreen::compacta() const
{
    // Looks at the whole window and not at this widget, so a tab narrowed by something beside it
    // does not become compact. The limit is strict: 699 px is compact, 700 is not.
    return window()->width() < CodigosQrScreenInterno::anchoCompacto;
}

CodigosQrScreen::Estado CodigosQrScreen::estado() const
{
    // The order decides which state wins. An error goes first, even if data were loaded earlier.
    // Emptiness is judged only after loading, so a pending load is not shown as "no codes yet".
    if (_controlador->errorCarga())
        return Estado::Error;
    if (!_controlador->cargado())
        return Estado::Cargando;
    const DatosQr& d = _controlador->datos();
    // The first-time message needs both lists empty: with one group and no codes the tab shows the
    // normal level, where that group can be opened.
    if (d.codigos.isEmpty() && d.arbol.vacio())
        return Estado::PrimeraVez;
    // Relies on _nivel, which _redibujar composes; between a change of data and the next redraw
    // the answer still describes the previous level.
    if (_nivel.items.isEmpty())
        return _nivel.busqueda ? Estado::SinResultados : Estado::Vacio;
    return Estado::Nivel;
}

QList<QWidget*> CodigosQrScreen::migas() const
{
    QList<QWidget*> r;
    if (_tiraMigas->height() == 0 && !_controlador->actual())
        return r;
    // The row also holds chevrons and a final stretch. The cast yields null for those, so only
    // crumbs are returned, and eventFilter relies on this to cast them back without checking.
    for (int i = 0; i < _filaMigas->count(); ++i)
        if (auto* m = dynamic_cast<CodigosQrScreenInterno::Miga*>(_filaMigas->itemAt(i)->widget()))
            r << m;
    return r;
}

QList<QWidget*> CodigosQrScreen::azulejos() const
{
    QList<QWidget*> r;
    if (estado() != Estado::Nivel)
        return r;
    // Follows the order shown by the grid, which during a drag can differ from that of _nivel, and
    // skips keys that have no card.
    for (const QString& c : _rejilla->ordenMostrado())
        if (QWidget* w = _rejilla->tarjeta(c))
            r << w;
    return r;
}

QWidget* CodigosQrScreen::azulejo(const QString& clave) const
{
    return estado() == Estado::Nivel ? _rejilla->tarjeta(clave) : nullptr;
}

void CodigosQrScreen::_construirMigas()
{
    using namespace CodigosQrScreenInterno;
    const auto actual = _controlador->actual();
    // takeAt gives up ownership of the item, so it is deleted here. The crumbs themselves wait for
    // deleteLater, because the click that led here may still be running inside one of them; hiding
    // them keeps the old ones off the screen until then.
    while (QLayoutItem* i = _filaMigas->takeAt(0)) {
        if (QWidget* w = i->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete i;
    }
    if (actual) {
        _filaMigas->addWidget(new Miga(this, std::nullopt, u"Códigos QR"_s, false, _cajaMigas));
        // Walks the path down to the open group. Inside B, which hangs from A, the row reads
        // "Códigos QR", A, B, and only B is marked as current, so it neither opens nor takes
        // cards.
        for (const GrupoQr& g : _controlador->datos().arbol.ruta(actual)) {
            auto* chevron = new QLabel(_cajaMigas);
            chevron->setFont(IconoMaterial::fuente(18));
            chevron->setText(glifo(Iconos::chevronDerecha));
            QPalette pal = chevron->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(TokensCodigosQr::textoGris));
            chevron->setPalette(pal);
            _filaMigas->addWidget(chevron);
            _filaMigas->addWidget(new Miga(this, g.id, g.nombre, g.id == *actual, _cajaMigas));
        }
    }
    _filaMigas->addStretch();
    const double destino = actual ? 1.0 : 0.0;
    // Redraws are frequent, one for each letter typed in the search, so the animation is started
    // only if the strip is not already at its target.
    if (_alturaMigas->valor() != destino)
        _alturaMigas->animarHasta(destino);
}

// Builds the icon, title, text and optional button shown in place of the grid. The button arrives
// without a parent and is adopted by the block, so it is deleted along with the message; null
// means a message without a button.
QWidget* CodigosQrScreen::_mensaje(IconoMaterial icono, const QString& titulo, const QString& texto,
                                   QWidget* boton)
{
    using namespace CodigosQrScreenInterno;
    auto* caja = new QWidget(_contenido);
    auto* fuera = new QVBoxLayout(caja);
    fuera->setContentsMargins(24, 24, 24, 24);
    // One part of the free height goes above the block and two below, so it sits a little over the
    // middle: of 300 spare pixels, 100 are above and 200 below.
    fuera->addStretch(1);
    auto* bloque = new QWidget(caja);
    bloque->setObjectName(u"mensajeCodigosQr"_s);
    bloque->setMaximumWidth(440);
    auto* col = new QVBoxLayout(bloque);
    col->setSpacing(12);
    col->addWidget(new IconoMensaje(icono, bloque), 0, Qt::AlignHCenter);
    auto* t = rotulo(titulo, 18, 700, TokensCodigosQr::titulo, bloque);
    t->setObjectName(u"tituloMensajeQr"_s);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    col->addWidget(t);
    auto* x = rotulo(texto, 14, 400, TokensCodigosQr::textoGris, bloque);
    x->setObjectName(u"textoMensajeQr"_s);
    x->setAlignment(Qt::AlignCenter);
    x->setWordWrap(true);
    col->addWidget(x);
    if (boton) {
        boton->setParent(bloque);
        col->addSpacing(6);
        col->addWidget(boton, 0, Qt::AlignHCenter);
    }
    // Centrado entre dos muelles y no con una alineación: alineado, el bloque recibe el ancho que pide y no
    // el alto que su texto partido necesita a ese ancho, y la última línea quedaba cortada.
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(bloque, 100);
    fila->addStretch(1);
    fuera->addLayout(fila);
    fuera->addStretch(2);
    return caja;
}

// Rebuilds the tab from the controller's data, the open group and the search text. Nothing is
// updated piece by piece: cards and messages are made anew each time, so any change only has to
// end in a call to this method.
void CodigosQrScreen::_redibujar()
{
    using namespace CodigosQrScreenInterno;
    const bool estrecha = compacta();
    // Keeps the bar's compact flag equal to the window's. resizeEvent compares the two to detect a
    // crossing of the limit, so leaving them different would cause a full rebuild at every resize.
    if (barra()->compacta() != estrecha)
        barra()->setCompacto(estrecha);
    // Must come before estado(), which tells a full level from an empty one, and an empty search
    // from an empty group, by looking at _nivel.
    _nivel = componerNivelQr(_controlador->datos(), _controlador->actual(), _busqueda->text());
    const auto actual = _controlador->actual();
    _busqueda->setPlaceholderText(QString());
    if (auto* campo = qobject_cast<CampoDecoradoEditor*>(_campoBusqueda))
        campo->fijarEtiqueta(actual ? u"Buscar en todos los grupos"_s : u"Buscar código QR"_s);
    _botonNuevoGrupo->setText(actual ? u"Nuevo subgrupo"_s : u"Nuevo grupo"_s);
    _botonNuevoGrupo->updateGeometry();
    const int lado = estrecha ? 12 : 24;
    _cabecera->layout()->setContentsMargins(lado, 16, lado, 14);
    _construirMigas();

    const Estado e = estado();
    // Identifies what is on show, so that only a real change of view is animated. With the context
    // "grupo:7" and no search, a full level gives "grid:grupo:7:false"; typing turns it into a key
    // ending in "true", while a second letter with results leaves it as it is. The other states
    // use their number.
    const QString clave = e == Estado::Nivel || e == Estado::Vacio || e == Estado::SinResultados
                              ? (e == Estado::Nivel ? u"grid:"_s : u"vacio:"_s) + _nivel.contexto + u':' +
                                    (_nivel.busqueda ? u"true"_s : u"false"_s)
                              : QString::number(static_cast<int>(e));
    // The key is empty only on the first drawing, which therefore appears without a transition.
    const bool cambia = !_claveContenido.isEmpty() && clave != _claveContenido;
    // Has to run while the old content is still in place, since that is what fades out; everything
    // below already changes it.
    if (cambia && isVisible())
        FundidoCruzado::antesDeCambiar(_contenido, duracionCambio, 1.0, deslizarCambio);
    _claveContenido = clave;
    _cabecera->setVisible(e == Estado::Nivel || e == Estado::Vacio || e == Estado::SinResultados);

    if (_otro) {
        // The old message is hidden at once but deleted later, because its own button may be the
        // one whose click caused this redraw, as with "Reintentar".
        _otro->hide();
        _otro->deleteLater();
        _otro = nullptr;
    }
    _rejilla->setVisible(e == Estado::Nivel);
    if (e == Estado::Error) {
        auto* reintentar = new BotonTexto(BotonTexto::Tipo::texto, std::nullopt, u"Reintentar"_s, nullptr);
        reintentar->setObjectName(u"reintentarCodigosQr"_s);
        connect(reintentar, &QAbstractButton::clicked, this, [this] { _cargar(); });
        // Dereferencing is valid because estado() gives Error only while errorCarga() has a value.
        _otro = _mensaje(TokensCodigosQr::iconoNubeApagada, u"No se pudieron cargar los códigos QR"_s,
                         *_controlador->errorCarga(), reintentar);
    } else if (e == Estado::Cargando) {
        auto* caja = new QWidget(_contenido);
        auto* c = new QVBoxLayout(caja);
        ponerBarraCargaCentrada(c, caja)->setObjectName(u"cargandoCodigosQr"_s);
        _otro = caja;
    } else if (e == Estado::PrimeraVez) {
        auto* crear =
            new BotonTexto(BotonTexto::Tipo::relleno, Iconos::anadir, u"Crear el primero"_s, nullptr);
        crear->setObjectName(u"crearPrimerQr"_s);
        connect(crear, &QAbstractButton::clicked, this, [this] { _editar(std::nullopt); });
        _otro =
            _mensaje(TokensCodigosQr::iconoQr, u"Aún no hay códigos QR"_s,
                     u"Crea uno que abra una página web, un archivo de la pestaña Archivos o una tarjeta de "
                     u"presentación. No caduca: funciona hasta que lo desactives o lo elimines, y puedes "
                     u"cambiar su destino sin volver a imprimirlo."_s,
                     crear);
    } else if (e == Estado::SinResultados) {
        auto* caja = new QWidget(_contenido);
        auto* c = new QVBoxLayout(caja);
        c->setContentsMargins(24, 40, 24, 24);
        auto* t = rotulo(u"Ningún código QR coincide"_s, 14, 500, TokensCodigosQr::textoGris, caja);
        t->setObjectName(u"sinResultadosQr"_s);
        c->addWidget(t, 0, Qt::AlignHCenter | Qt::AlignTop);
        c->addStretch();
        _otro = caja;
    } else if (e == Estado::Vacio) {
        _otro = _mensaje(TokensCodigosQr::iconoCarpetaAbierta, u"Este grupo está vacío"_s,
                         u"Crea aquí un código QR, o trae otros con «Mover a grupo…» o arrastrándolos encima "
                         u"del grupo."_s,
                         nullptr);
    }
    if (_otro) {
        _capaContenido->addWidget(_otro);
        _otro->show();
    }

    // La rejilla: azulejos del nivel, secciones por fijado, destinos los grupos.
    GridReordenable::Opciones o;
    o.anchoMaximoCelda = 420;
    o.altoCelda = 168;
    o.espaciado = 14;
    // The bottom margin lets the last row scroll clear of the floating button: that takes 56 px
    // plus 24 of gap, 80 in all, so 16 remain free. What covers the lower edge is added to both.
    o.margenes = QMarginsF(lado, 2, lado, 96 + inferiorCubierto());
    o.textoSoltar = u"Suelta para dejarlo aquí"_s;
    o.textoSoltarFijados = u"Suelta para colocarlo entre los fijados"_s;
    o.textoSoltarEnDestino = u"Suelta para meterlo en el grupo"_s;
    QList<GridReordenable::Item> items;
    const DatosQr& datos = _controlador->datos();
    // The cards' callbacks hold this guarded pointer instead of this, so one that fires after the
    // tab is gone does nothing.
    QPointer<CodigosQrScreen> yo(this);
    for (const ItemNivelQr& i : _nivel.items) {
        QWidget* tarjeta = nullptr;
        if (i.grupo) {
            // The callbacks capture a copy, as _nivel is replaced on the next redraw and a
            // reference into it would be left dangling.
            const GrupoQr g = *i.grupo;
            tarjeta = new TarjetaGrupoQr(
                g, datos.delSubarbol(g.id), static_cast<int>(datos.arbol.hijos(g.id).size()), i.ubicacion,
                [yo, g] {
                    if (yo)
                        yo->_abrir(g.id);
                },
                [yo, g](const QString& v) {
                    if (yo)
                        yo->_menuGrupo(g, v);
                });
            // Search results mix groups and codes from different levels, so there they are not
            // drop targets, have no sections and cannot be reordered.
            if (!_nivel.busqueda)
                o.destinos.insert(i.clave);
        } else {
            const CodigoQr q = *i.codigo;
            tarjeta = new TarjetaCodigoQr(
                q, i.ubicacion,
                [yo, q] {
                    if (yo)
                        yo->_ver(q);
                },
                [yo, q](const QString& v) {
                    if (yo)
                        yo->_menuCodigo(q, v);
                });
        }
        if (!_nivel.busqueda)
            o.secciones.insert(i.clave, datos.fechaFijado(i.clave) ? 0 : 1);
        items.push_back({i.clave, tarjeta});
    }
    if (!_nivel.busqueda) {
        // The context is fixed when the cards are built. If another level is opened before the
        // queued call runs, the order is still saved for the level where the card was dragged.
        const QString contexto = _nivel.contexto;
        o.onReordenar = [yo, contexto](const QStringList& claves) {
            // Tras soltar: la rejilla acaba su arrastre antes de que la pestaña la reconstruya.
            QMetaObject::invokeMethod(
                yo.data(),
                [yo, contexto, claves] {
                    if (yo)
                        yo->_reordenar(contexto, claves);
                },
                Qt::QueuedConnection);
        };
        o.onSoltarEnDestino = [yo](const QString& clave, const QString& destino) {
            if (!yo)
                return;
            // The grid only knows keys, so the target's key is turned into the group's id here,
            // while the moved card travels as a key and is looked up later by _meterEn.
            const auto id = idDeClaveQr(destino);
            QMetaObject::invokeMethod(
                yo.data(),
                [yo, clave, id] {
                    if (yo)
                        yo->_meterEn(clave, id);
                },
                Qt::QueuedConnection);
        };
    }
    _rejilla->actualizar(o, items);
    // Placed last because raise() must put the button above the widgets added during this redraw.
    _colocarBoton();
}

void CodigosQrScreen::_colocarBoton()
{
    const QSize s = _nuevoQr->sizeHint();
    // Anchored to the lower right corner, 24 px from each edge. With a 150 by 56 button in a tab
    // of 1000 by 700 and nothing covering the bottom, it goes to x = 826, y = 620.
    _nuevoQr->setGeometry(width() - s.width() - 24, height() - s.height() - 24 - inferiorCubierto(),
                          s.width(), s.height());
    _nuevoQr->raise();
}

void CodigosQrScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    // Rebuilding is needed only on crossing the compact limit; any other resize just moves the
    // floating button.
    if (barra()->compacta() != compacta())
        _redibujar();
    _colocarBoton();
}

bool CodigosQrScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    // Mientras se arrastra un azulejo, la miga que hay debajo se marca si lo admite.
    if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::MouseButtonRelease) {
        const auto arrastrada = _rejilla->claveArrastrada();
        // The cast is valid because the enclosing condition lets through only mouse moves and
        // releases, both of which are QMouseEvent.
        const QPoint global = static_cast<QMouseEvent*>(evento)->globalPosition().toPoint();
        for (QWidget* w : migas()) {
            auto* m = static_cast<CodigosQrScreenInterno::Miga*>(w);
            // A release makes this false for each crumb, so no highlight outlives the drag, even
            // if the card was dropped elsewhere.
            const bool encima = arrastrada && evento->type() == QEvent::MouseMove && m->isVisible() &&
                                m->rect().contains(m->mapFromGlobal(global)) && m->admite(*arrastrada);
            m->resaltar(encima);
        }
    }
    // The filter only watches: the event goes on to the base class, so the grid still receives the
    // moves and the release that drive its drag.
    return PantallaPestana::eventFilter(objeto, evento);
}

void CodigosQrScreen::alRefrescar()
{
    _cargar();
}

QCoro::Task<> CodigosQrScreen::_cargar()
{
    auto tarea = _controlador->cargar();
    co_await std::move(tarea);
}

bool CodigosQrScreen::alAtras()
{
    const std::optional<qint64> actual = _controlador->actual();
    // At the root there is no level to leave, and false tells the caller that the step back was
    // not used here.
    if (!actual)
        return false;
    const GrupoQr* grupo = _controlador->datos().arbol.grupo(*actual);
    // Goes up to the parent, or to the root if the open group is no longer in the tree, for
    // instance after a reload without it.
    _abrir(grupo ? grupo->padreId : std::nullopt);
    return true;
}

void CodigosQrScreen::_abrir(std::optional<qint64> grupoId)
{
    // Opening the level already on show is ignored, which also keeps the text being searched.
    if (grupoId == _controlador->actual())
        return;
    // Clearing the field would emit textChanged and redraw the old level without its search just
    // before leaving it. With the signal blocked, the redraw is left to the controller's change of
    // level.
    const QSignalBlocker bloqueo(_busqueda);
    _busqueda->clear();
    _controlador->abrir(grupoId);
}

QCoro::Task<> CodigosQrScreen::_editar(std::optional<CodigoQr> qr)
{
    QPointer<CodigosQrScreen> yo(this);
    const std::optional<qint64> grupo = qr && qr->grupoId ? qr->grupoId : _controlador->actual();
    // The path is turned into text now, because the tree may be replaced by a reload while the
    // dialog is open.
    const QString ruta = _controlador->datos().arbol.textoRuta(grupo);
    // Must be read before qr is moved into the dialog: a moved-from optional still counts as full,
    // and its content can no longer be relied on.
    const bool nuevo = !qr;
    auto dialogo = editarCodigoQr(this, _repositorio, std::move(qr), grupo, ruta);
    const bool guardado = co_await std::move(dialogo);
    if (!yo || !guardado)
        co_return;
    // The repository keeps no cache, so the saved change is seen only after reading again; the
    // notice comes after the reload, when the card is already up to date.
    auto recarga = _controlador->cargar();
    co_await std::move(recarga);
    if (yo)
        yo->_aviso(nuevo ? u"Código QR creado"_s : u"Cambios guardados"_s);
}

QCoro::Task<> CodigosQrScreen::_ver(CodigoQr qr)
{
    QPointer<CodigosQrScreen> yo(this);
    AccionesVerQr acciones;
    acciones.descargar = [yo](CodigoQr q, bool svg) {
        if (yo)
            yo->_descargar(std::move(q), svg);
    };
    acciones.copiar = [yo](CodigoQr q) {
        if (yo)
            yo->_copiar(std::move(q));
    };
    acciones.registros = [yo](CodigoQr q) {
        if (yo)
            yo->_verRegistros(std::move(q));
    };
    auto dialogo = verCodigoQr(this, std::move(qr), std::move(acciones));
    co_await std::move(dialogo);
}

void CodigosQrScreen::_error(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, CodigosQrScreenInterno::glifo(Iconos::errorContorno),
                           QColor::fromRgba(TokensCodigosQr::mensajeError));
}

void CodigosQrScreen::_aviso(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, CodigosQrScreenInterno::glifo(Iconos::checkCirculo),
                           QColor::fromRgba(TokensCodigosQr::mensajeExito));
}

QString CodigosQrScreen::_nombreNivel(std::optional<qint64> grupoId) const
{
    if (!grupoId)
        return u"Códigos QR"_s;
    const GrupoQr* g = _controlador->datos().arbol.grupo(*grupoId);
    return u"«"_s + (g ? g->nombre : QString()) + u"»"_s;
}

QList<CodigoQr> CodigosQrScreen::_qrsDelSubarbol(qint64 grupoId) const
{
    return _controlador->datos().delSubarbol(grupoId);
}

bool CodigosQrScreen::_admite(const QString& clave, std::optional<qint64> destino) const
{
    return _controlador->datos().admite(clave, destino);
}

// Common ending of the operations that change something. It takes a task that is already running,
// as QCoro tasks start when they are created, waits for it, and reloads whether it worked or not.
// The success text is optional: without it the redrawn cards are the only sign.
QCoro::Task<> CodigosQrScreen::_hacer(QCoro::Task<ResultadoBackend<Nada>> accion, QString fallo,
                                      std::optional<QString> ok)
{
    QPointer<CodigosQrScreen> yo(this);
    const auto r = co_await std::move(accion);
    if (!yo)
        co_return;
    if (!r.ok()) {
        // The message goes first, so the reason is not held back by the reload. Reloading after a
        // failure makes the screen show again what the backend really holds.
        _error(fallo + u": "_s + r.error().texto());
        auto recarga = _controlador->cargar();
        co_await std::move(recarga);
        co_return;
    }
    auto recarga = _controlador->cargar();
    co_await std::move(recarga);
    // Checked a second time, because the tab may also have been closed during the reload.
    if (yo && ok)
        yo->_aviso(*ok);
}

QCoro::Task<bool> CodigosQrScreen::_confirmar(QString accion, IconoMaterial icono, QString nombre,
                                              QString texto, QString titulo, bool peligro)
{
    TextosConfirmar t;
    t.boton = std::move(accion);
    t.mensaje = std::move(texto);
    t.titulo = std::move(titulo);
    t.icono = icono;
    t.peligro = peligro;
    t.subtitulo = std::move(nombre);
    t.anchoMaximo = 400;
    co_return co_await confirmar(this, std::move(t));
}

// Turns the text chosen in a card's menu into an action; a value that matches none is ignored. The
// coroutines take the code by value, so each works on its own copy even after the card that held
// the original has been replaced.
void CodigosQrScreen::_menuCodigo(const CodigoQr& qr, const QString& valor)
{
    if (valor == u"editar"_s)
        _editar(qr);
    else if (valor == u"png"_s)
        _descargar(qr, false);
    else if (valor == u"svg"_s)
        _descargar(qr, true);
    else if (valor == u"copiar"_s)
        _copiar(qr);
    else if (valor == u"mover"_s)
        _moverQrA(qr);
    else if (valor == u"fijar"_s)
        _fijar(claveQr(qr.id));
    else if (valor == u"activo"_s)
        _cambiarActivo(qr);
    else if (valor == u"eliminar"_s)
        _eliminar(qr);
    else if (valor == u"registros"_s)
        _verRegistros(qr);
}

void CodigosQrScreen::_menuGrupo(const GrupoQr& grupo, const QString& valor)
{
    if (valor == u"abrir"_s)
        _abrir(grupo.id);
    else if (valor == u"renombrar"_s)
        _renombrarGrupo(grupo);
    else if (valor == u"mover"_s)
        _moverGrupoA(grupo);
    else if (valor == u"fijar"_s)
        _fijar(claveGrupoQr(grupo.id));
    else if (valor == u"activar"_s)
        _activarGrupo(grupo, true);
    else if (valor == u"desactivar"_s)
        _activarGrupo(grupo, false);
    else if (valor == u"zip_png"_s)
        _descargarGrupo(grupo, false);
    else if (valor == u"zip_svg"_s)
        _descargarGrupo(grupo, true);
    else if (valor == u"eliminar"_s)
        _eliminarGrupo(grupo);
}

QCoro::Task<> CodigosQrScreen::_copiar(CodigoQr qr)
{
    if (QClipboard* portapapeles = QGuiApplication::clipboard())
        portapapeles->setText(qr.enlace());
    _aviso(u"Enlace copiado"_s);
    co_return;
}

// Asks for a path and writes the bytes there. It returns text only when writing fails; both a
// successful save and a cancelled dialog give nullopt, so callers show just real errors, and the
// success notice is given here.
QCoro::Task<std::optional<QString>> CodigosQrScreen::_guardarBytes(QByteArray bytes, QString tipo,
                                                                   QString extension, QString sugerido,
                                                                   QString exito)
{
    QPointer<CodigosQrScreen> yo(this);
    auto eleccion = _elegirRuta(this, sugerido + u'.' + extension, tipo + u" (*."_s + extension + u')');
    QString ruta = co_await std::move(eleccion);
    if (!yo || ruta.isEmpty())
        co_return std::nullopt;
    // Completes a name typed without its extension: "menu" becomes "menu.png". The comparison is
    // made in lower case, so "Menu.PNG" is kept as typed.
    if (!ruta.toLower().endsWith(u'.' + extension))
        ruta += u'.' + extension;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a full disk or a
    // failed write leaves an existing file of that name untouched.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        co_return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString e = f.errorString();
        f.cancelWriting();
        co_return e;
    }
    // Delayed errors may surface only here, when the temporary file replaces the target; before
    // this succeeds nothing has been saved.
    if (!f.commit())
        co_return f.errorString();
    _aviso(exito);
    co_return std::nullopt;
}

QCoro::Task<> CodigosQrScreen::_descargar(CodigoQr qr, bool svg)
{
    QPointer<CodigosQrScreen> yo(this);
    QByteArray bytes;
    if (svg) {
        // The image is made before asking where to save it, so a code that cannot be drawn gives
        // its error without opening the dialog.
        auto texto = svgDeQr(qr.enlace(), qr.estilo);
        if (!texto.ok()) {
            _error(u"No se pudo guardar el QR: "_s + texto.error().mensaje);
            co_return;
        }
        bytes = texto.valor().toUtf8();
    } else {
        auto png = pngDeQr(qr.enlace(), qr.estilo);
        if (!png.ok()) {
            _error(u"No se pudo guardar el QR: "_s + png.error().mensaje);
            co_return;
        }
        bytes = std::move(png).valor();
    }
    // A counter and not a flag, since two saves can be open at once. Each way out below must lower
    // it once, except when the tab is gone and the counter with it.
    ++_guardando;
    auto guardar = _guardarBytes(bytes, svg ? u"Imagen SVG"_s : u"Imagen PNG"_s, svg ? u"svg"_s : u"png"_s,
                                 nombreArchivoQr(qr.nombre), u"QR guardado"_s);
    const auto fallo = co_await std::move(guardar);
    if (!yo)
        co_return;
    --_guardando;
    if (fallo)
        _error(u"No se pudo guardar el QR: "_s + *fallo);
}

QCoro::Task<> CodigosQrScreen::_cambiarActivo(CodigoQr qr)
{
    auto accion = _repositorio->cambiarActivo(qr, !qr.activo);
    auto hacer = _hacer(std::move(accion), u"No se pudo cambiar"_s, std::nullopt);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_moverQrA(CodigoQr qr)
{
    QPointer<CodigosQrScreen> yo(this);
    auto elegir = elegirGrupoQr(this, qr.grupoId, _repositorio, {}, qr.nombre);
    const auto eleccion = co_await std::move(elegir);
    // Two levels of emptiness matter here: no choice means the dialog was cancelled, whereas a
    // choice whose id is empty means moving to the root.
    if (!yo || !eleccion)
        co_return;
    auto mover = _moverQr(qr, eleccion->id);
    co_await std::move(mover);
}

QCoro::Task<> CodigosQrScreen::_moverQr(CodigoQr qr, std::optional<qint64> destino)
{
    // Moving to the place where it already is makes no request and shows no message. Both the
    // dialog and a dragged card pass through this check.
    if (qr.grupoId == destino)
        co_return;
    // The name of the destination is taken before the move, while the current tree is at hand,
    // because the reload in _hacer may bring a different one.
    const QString exito = u"Movido a "_s + _nombreNivel(destino);
    auto accion = _repositorio->moverQr(qr, destino);
    auto hacer = _hacer(std::move(accion), u"No se pudo mover"_s, exito);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_moverGrupo(GrupoQr grupo, std::optional<qint64> destino)
{
    if (grupo.padreId == destino)
        co_return;
    // Prevents a cycle, which would cut the branch off from the root. If group 8 hangs from group
    // 3, moving 3 into 8 is refused, because the subtree of 3 contains 8.
    if (destino && _controlador->datos().arbol.subarbol(grupo.id).contains(*destino)) {
        _error(u"Un grupo no puede ir dentro de sí mismo"_s);
        co_return;
    }
    const QString exito = u"Grupo movido a "_s + _nombreNivel(destino);
    auto accion = _repositorio->moverGrupo(grupo, destino);
    auto hacer = _hacer(std::move(accion), u"No se pudo mover el grupo"_s, exito);
    co_await std::move(hacer);
}

void CodigosQrScreen::_meterEn(const QString& clave, std::optional<qint64> destino)
{
    // The call arrives queued, so the card may have vanished in a reload since it was dropped. The
    // key is looked up again in the current data, and one that is malformed or no longer found is
    // dropped silently.
    const auto id = idDeClaveQr(clave);
    if (!id)
        return;
    const DatosQr& d = _controlador->datos();
    if (esClaveGrupoQr(clave)) {
        if (const GrupoQr* g = d.arbol.grupo(*id))
            _moverGrupo(*g, destino);
        return;
    }
    if (const CodigoQr* q = d.codigo(*id))
        _moverQr(*q, destino);
}

QCoro::Task<> CodigosQrScreen::_fijar(QString clave)
{
    const DatosQr& d = _controlador->datos();
    const auto id = idDeClaveQr(clave);
    if (!id)
        co_return;
    // The new state is the opposite of what the data say now, and that also chooses the message:
    // without a pin date it pins, with one it releases.
    const bool fijar = !d.fechaFijado(clave);
    if (fijar)
        _controlador->subirEnOrden(_nivel.contexto, clave);
    const QString exito = fijar ? u"Fijado al principio"_s : u"Ya no está fijado"_s;
    if (esClaveGrupoQr(clave)) {
        const GrupoQr* g = d.arbol.grupo(*id);
        if (!g)
            co_return;
        auto accion = _repositorio->fijarGrupo(*g, fijar);
        auto hacer = _hacer(std::move(accion), u"No se pudo cambiar"_s, exito);
        co_await std::move(hacer);
        co_return;
    }
    const CodigoQr* q = d.codigo(*id);
    if (!q)
        co_return;
    auto accion = _repositorio->fijarQr(*q, fijar);
    auto hacer = _hacer(std::move(accion), u"No se pudo cambiar"_s, exito);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_reordenar(QString contexto, QStringList claves)
{
    QPointer<CodigosQrScreen> yo(this);
    auto guardar = _controlador->reordenar(contexto, claves);
    const bool ok = co_await std::move(guardar);
    // Only a failure is announced; after a success the cards are already where the user left them.
    if (yo && !ok)
        _error(u"No se pudo guardar el orden"_s);
}

QCoro::Task<> CodigosQrScreen::_eliminar(CodigoQr qr)
{
    QPointer<CodigosQrScreen> yo(this);
    auto pregunta =
        _confirmar(u"Eliminar"_s, Iconos::borrar, qr.nombre,
                   u"Los QR ya impresos dejarán de funcionar y no se puede deshacer. Si solo quieres "
                   u"pararlo un tiempo, desactívalo."_s,
                   u"Eliminar código QR"_s, true);
    const bool si = co_await std::move(pregunta);
    // The question can stay open for long, so the tab is checked before the answer; from here on
    // the repository and _hacer are reached through this.
    if (!yo || !si)
        co_return;
    auto accion = _repositorio->eliminar(qr);
    auto hacer = _hacer(std::move(accion), u"No se pudo eliminar"_s, u"Código QR eliminado"_s);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_nuevoGrupo()
{
    QPointer<CodigosQrScreen> yo(this);
    // The level is noted before asking for the name, so the group is created where the button was
    // pressed, even if another level is open when the dialog closes.
    const auto actual = _controlador->actual();
    const QString titulo = actual ? u"Nuevo subgrupo"_s : u"Nuevo grupo"_s;
    const QString subtitulo = actual ? u"Dentro de "_s + _controlador->datos().arbol.textoRuta(actual)
                                     : u"Para ordenar los códigos QR"_s;
    auto pregunta = pedirNombreGrupoQr(this, titulo, QString(), subtitulo);
    const auto nombre = co_await std::move(pregunta);
    if (!yo || !nombre)
        co_return;
    // Adapts crearGrupo, which returns the created group, to the empty result that _hacer expects.
    // The lambda captures nothing and receives its data as parameters: those are copied into the
    // coroutine's frame, while captures would disappear with the temporary lambda at the end of
    // this statement.
    auto crear = [](QPointer<CodigosQrRepositorio> repo, QString n,
                    std::optional<qint64> padre) -> QCoro::Task<ResultadoBackend<Nada>> {
        if (!repo)
            co_return ErrorBackend::deRed(u"La pestaña se cerró"_s);
        auto tarea = repo->crearGrupo(n, padre);
        const auto r = co_await std::move(tarea);
        if (!r.ok())
            co_return r.error();
        co_return Nada{};
    }(_repositorio, *nombre, actual);
    auto hacer = _hacer(std::move(crear), u"No se pudo crear el grupo"_s, u"Grupo creado"_s);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_renombrarGrupo(GrupoQr grupo)
{
    QPointer<CodigosQrScreen> yo(this);
    auto pregunta = pedirNombreGrupoQr(this, u"Renombrar grupo"_s, grupo.nombre);
    const auto nombre = co_await std::move(pregunta);
    // Comparing with the trimmed old name avoids a request when only outer spaces differ: a group
    // called "Carta " answered with "Carta" is left alone.
    if (!yo || !nombre || *nombre == grupo.nombre.trimmed())
        co_return;
    auto accion = _repositorio->renombrarGrupo(grupo, *nombre);
    auto hacer = _hacer(std::move(accion), u"No se pudo renombrar"_s, std::nullopt);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_moverGrupoA(GrupoQr grupo)
{
    QPointer<CodigosQrScreen> yo(this);
    // The group's own subtree is passed along as the ids that cannot be a destination; _moverGrupo
    // checks it again against the data present when the dialog closes.
    auto elegir = elegirGrupoQr(this, grupo.padreId, _repositorio,
                                _controlador->datos().arbol.subarbol(grupo.id), grupo.nombre);
    const auto eleccion = co_await std::move(elegir);
    if (!yo || !eleccion)
        co_return;
    auto mover = _moverGrupo(grupo, eleccion->id);
    co_await std::move(mover);
}

QCoro::Task<> CodigosQrScreen::_eliminarGrupo(GrupoQr grupo)
{
    QPointer<CodigosQrScreen> yo(this);
    // This reference is used only before the first wait: all that the question needs is turned
    // into numbers and text, as a reload may replace the data while it is open.
    const DatosQr& d = _controlador->datos();
    int codigos = 0;
    // Counts just what hangs directly from the group. The contents of its subgroups stay inside
    // them, so counting those too would announce more moves than there are.
    for (const CodigoQr& q : d.codigos)
        if (q.grupoId == grupo.id)
            ++codigos;
    const int subgrupos = static_cast<int>(d.arbol.hijos(grupo.id).size());
    QStringList partes;
    if (codigos > 0)
        partes << TextosTarjetaQr::cuantos(codigos);
    if (subgrupos > 0)
        partes << (subgrupos == 1 ? u"1 subgrupo"_s : QString::number(subgrupos) + u" subgrupos"_s);
    // With one subgroup and no codes, inside a group called Bar, the text says that the content (1
    // subgrupo) passes to «Bar»; a part that counts zero is left out.
    const QString texto = partes.isEmpty()
                              ? u"El grupo está vacío."_s
                              : u"Su contenido ("_s + partes.join(u" y "_s) + u") pasa a "_s +
                                    _nombreNivel(grupo.padreId) + u". No se borra ningún código QR."_s;
    auto pregunta = _confirmar(u"Eliminar"_s, TokensCodigosQr::iconoBorrarCarpeta, grupo.nombre, texto,
                               u"Eliminar grupo"_s, true);
    const bool si = co_await std::move(pregunta);
    if (!yo || !si)
        co_return;
    auto accion = _repositorio->eliminarGrupo(grupo);
    auto hacer = _hacer(std::move(accion), u"No se pudo eliminar el grupo"_s, u"Grupo eliminado"_s);
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_activarGrupo(GrupoQr grupo, bool activo)
{
    QPointer<CodigosQrScreen> yo(this);
    QList<CodigoQr> cambian;
    // Keeps only the codes whose state really changes, at any depth. If a group has 5 codes and 2
    // are already off, turning it off sends and announces 3.
    for (const CodigoQr& q : _qrsDelSubarbol(grupo.id))
        if (q.activo != activo)
            cambian << q;
    if (cambian.isEmpty())
        co_return;
    const QString cuenta = TextosTarjetaQr::cuantos(static_cast<int>(cambian.size()));
    // Only turning off is confirmed, since it makes printed codes stop working; turning on goes
    // straight ahead.
    if (!activo) {
        auto pregunta =
            _confirmar(u"Desactivar"_s, TokensCodigosQr::iconoPausa, grupo.nombre,
                       u"Se desactivarán "_s + cuenta +
                           u", también los de sus subgrupos. Al escanearlos dirán que ya no están "
                           u"disponibles hasta que los vuelvas a activar."_s,
                       u"Desactivar el grupo"_s, false);
        const bool si = co_await std::move(pregunta);
        if (!yo || !si)
            co_return;
    }
    auto accion = _repositorio->cambiarActivoVarios(cambian, activo);
    auto hacer = _hacer(std::move(accion), u"No se pudo cambiar"_s,
                        cuenta + (activo ? u" activados"_s : u" desactivados"_s));
    co_await std::move(hacer);
}

QCoro::Task<> CodigosQrScreen::_descargarGrupo(GrupoQr grupo, bool svg)
{
    QPointer<CodigosQrScreen> yo(this);
    if (_qrsDelSubarbol(grupo.id).isEmpty()) {
        _error(u"El grupo no tiene códigos QR"_s);
        co_return;
    }
    const QString preparando = u"Preparando el ZIP…"_s;
    SnackBarUtils::mostrar(this, preparando, CodigosQrScreenInterno::glifo(IconoMaterial(0xe88b)),
                           QColor::fromRgba(TokensCodigosQr::mensajeEspera));
    // El texto de ese mensaje, para contar en él las imágenes hechas.
    QPointer<QLabel> texto;
    // The notice gives back no handle, so its label is found by its exact text among the cards of
    // the window. If it is not found, texto stays null and the ZIP is made without showing
    // progress.
    for (QWidget* t : window()->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : t->findChildren<QLabel*>())
            if (l->text() == preparando)
                texto = l;
    ++_guardando;
    // Runs on the threads that make the images, so it does not touch the label: it queues the
    // update on the application object, which lives in the interface thread. The label is tested
    // there, as the notice may have closed by then.
    ProgresoZipQr progreso = [texto, preparando](int hechas, int total) {
        QMetaObject::invokeMethod(
            qApp,
            [texto, preparando, hechas, total] {
                // Los avisos llegan de varios hilos: nunca se cuenta hacia atrás.
                if (texto && texto->property("hechasZip").toInt() < hechas) {
                    // Stores the highest count shown so far. If 3 arrives before 2, the 2 is
                    // ignored; a label without the property reads as 0, so the first image is
                    // already counted.
                    texto->setProperty("hechasZip", hechas);
                    texto->setText(preparando + u' ' + QString::number(hechas) + u" de "_s +
                                   QString::number(total));
                }
            },
            Qt::QueuedConnection);
    };
    auto zip = zipDeGrupoQrAparte(_controlador->datos().arbol, grupo.id, svg, _controlador->datos().codigos,
                                  std::move(progreso));
    auto bytes = co_await std::move(zip);
    if (!yo)
        co_return;
    if (!bytes.ok()) {
        // This early exit lowers the counter by itself, because the decrement at the end is not
        // reached.
        --_guardando;
        _error(u"No se pudo preparar el ZIP: "_s + bytes.error().mensaje);
        co_return;
    }
    auto guardar =
        _guardarBytes(std::move(bytes).valor(), u"Archivo ZIP"_s, u"zip"_s,
                      nombreArchivoQr(grupo.nombre) + (svg ? u" SVG"_s : u" PNG"_s), u"ZIP guardado"_s);
    const auto fallo = co_await std::move(guardar);
    if (!yo)
        co_return;
    --_guardando;
    if (fallo)
        _error(u"No se pudo preparar el ZIP: "_s + *fallo);
}

QCoro::Task<> CodigosQrScreen::_verRegistros(CodigoQr qr)
{
    QPointer<CodigosQrScreen> yo(this);
    ListaRegistrosQr::Exportar exportar = [yo, qr](QList<RegistroQr> lista) {
        if (yo)
            yo->_exportarRegistros(qr, std::move(lista));
    };
    QPointer<QWidget> contexto(this);
    ListaRegistrosQr::PreguntarBorrar preguntar = [contexto](RegistroQr r) {
        // Returns the task of a free function instead of being a coroutine itself: the pointer and
        // the record are copied into that function's frame, so the wait does not depend on this
        // lambda staying alive.
        return CodigosQrScreenInterno::preguntarBorrarRegistro(contexto, std::move(r));
    };
    auto dialogo = mostrarRegistrosQr(this, qr, _repositorio, std::move(exportar), std::move(preguntar));
    co_await std::move(dialogo);
    if (!yo)
        co_return;
    // Los borrados cambian las cuentas y las píldoras.
    auto recarga = _controlador->cargar();
    co_await std::move(recarga);
}

QCoro::Task<> CodigosQrScreen::_exportarRegistros(CodigoQr qr, QList<RegistroQr> registros)
{
    QPointer<CodigosQrScreen> yo(this);
    ++_guardando;
    // The CSV is built in full before the dialog opens, so the file holds the list as it was when
    // the export was requested, whatever is deleted meanwhile.
    auto guardar = _guardarBytes(RegistrosQr::csv(registros), u"CSV"_s, u"csv"_s,
                                 u"Registros "_s + nombreArchivoQr(qr.nombre), u"Registros guardados"_s);
    const auto fallo = co_await std::move(guardar);
    if (!yo)
        co_return;
    --_guardando;
    if (fallo)
        _error(u"No se pudieron guardar los registros: "_s + *fallo);
}
