/*
 * Shows one folder of a remote file store: a strip with its path, cards for subfolders, rows for
 * files, and layers above for progress and viewers. Two independent reads feed it, cargarRuta for
 * the path and cargarContenido for the listing, and both finish in _construirContenido, which
 * rebuilds the widgets from _ruta, _subcarpetas and _archivos. _carpetaIdActual names the folder
 * on show and must change before those reads start, because request counters decide later whether
 * an answer is still wanted. _cache keeps listings by folder, so code that adds something removes
 * the entry before reloading. Coroutines hold a QPointer to the screen and test it after waiting.
 */
#include "CarpetaScreen.h"

#include "DropUploadArea.h"
#include "TokensCarpeta.h"

#include "Main/Navegacion/Pestanas/Archivos/BarraRuta.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ReglasAdminArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/FormularioSubcarpeta.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// Lines written through registrar come out under this category, so its name is what a Qt logging
// rule needs to switch them on or off.
Q_LOGGING_CATEGORY(lcCarpetaScreen, "CarpetaScreen")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace CarpetaScreenInterno {

namespace T = TokensCarpeta;

// These are code points of the icon font. Most are painted through IconoMaterial, but the path
// strip also writes the chevron as label text through codigo(), so that one has to exist as a
// glyph in the font given by IconoMaterial::fuente.
constexpr IconoMaterial iconoCarpeta{0xe2c7};
constexpr IconoMaterial carpetaAbierta{0xe2c8};
constexpr IconoMaterial chevron{0xe5cc};
constexpr IconoMaterial nuevaCarpeta{0xe2cc};
constexpr IconoMaterial subir{0xf09b};
constexpr IconoMaterial offline{0xf000};
constexpr IconoMaterial bloqueo{0xe14b};

// The message bar takes its icon as text, hence strings here and not IconoMaterial values.
const QString glifoError = u"\ue14b"_s;
const QString glifoExito = u"\ue86c"_s;
const QString glifoAviso = u"\ue88e"_s;

// One holder shared by all the screens, created on first use. It is returned by reference so that
// fijarSelectorArchivo can replace its content; while the function inside is empty, subirArchivo
// opens the system dialog.
CarpetaScreen::SelectorArchivo& selector()
{
    static CarpetaScreen::SelectorArchivo s;
    return s;
}

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrar(const QString& linea)
{
    // Without noquote, Qt would wrap the string in quotes and escape its special characters.
    qCDebug(lcCarpetaScreen).noquote() << linea;
}

// The size is a double because several labels use half pixels, such as 13.5 or 14.5.
QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

QLabel* rotulo(const QString& texto, double px, QRgb color, QWidget* padre,
               QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    // The widget's palette cannot be edited in place, so the colour is set on a copy and the copy
    // is handed back.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

QString nombreDe(const json& fila)
{
    return AlmacenArchivos::texto(fila, "nombre");
}

// Un color ARGB guardado como número entero (o texto con él); `porDefecto` si falta o no lo es.
QRgb colorDe(const json& fila, const char* columna, QRgb porDefecto)
{
    const auto it = fila.find(columna);
    if (it == fila.end())
        return porDefecto;
    // The mask keeps the low 32 bits, so a colour stored as signed or as unsigned gives the same
    // result: 4280391411 and -14575885 both become 0xFF2196F3.
    if (it->is_number_integer() || it->is_number_unsigned())
        return static_cast<QRgb>(it->get<qint64>() & 0xFFFFFFFFLL);
    if (it->is_string()) {
        bool ok = false;
        // The text is read in base 10, so "4280391411" works while "0xFF2196F3" does not parse and
        // ends in porDefecto.
        const qint64 n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (ok)
            return static_cast<QRgb>(n & 0xFFFFFFFFLL);
    }
    // Reached by null, booleans, decimals and text that is not a whole number.
    return porDefecto;
}

// Lo que viaja en un arrastre interno, o nada si no es uno de los nuestros.
std::optional<json> arrastreDe(const QMimeData* datos)
{
    // The private format tells a drag started by one of these cards from files brought in from the
    // desktop.
    if (!datos || !datos->hasFormat(CarpetaScreen::tipoArrastre))
        return std::nullopt;
    const QByteArray bytes = datos->data(CarpetaScreen::tipoArrastre);
    json j = LecturaJson::leerEntrada(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Callers look up keys in the result, which needs an object. Text that does not parse, or that
    // parses to a list or a number, therefore counts as no drag of ours.
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

// Un destino de lo que se arrastra dentro del navegador (tarjetas de subcarpeta y fichas de la ruta): lo
// acepta si `acepta` dice que sí, se resalta mientras está encima y al soltar lo da a `alSoltar`. Lo que
// viene del escritorio pasa de largo (al área de soltar).
struct DestinoArrastre
{
    std::function<bool(const json&)> acepta;
    std::function<void(json)> alSoltar;
    bool encima = false;

    // Serves both the enter and the move events, so the answer is worked out again while the
    // pointer travels over the widget. The returned value says whether the drop would be taken.
    template <typename E> bool entrar(E* e, QWidget* w)
    {
        const auto j = arrastreDe(e->mimeData());
        if (!j) {
            // An ignored drag event makes Qt try the parent widgets, and that is how a desktop
            // file hovering over a card can reach the drop area around it.
            e->ignore();
            return false;
        }
        const bool si = acepta && acepta(*j);
        registrar(u"[DROP] "_s + w->objectName() + (si ? u" acepta"_s : u" rechaza"_s));
        if (si)
            e->acceptProposedAction();
        else
            e->ignore();
        // Move events come in quick succession, so the widget is repainted when the answer flips
        // and not on each event.
        if (encima != si) {
            encima = si;
            w->update();
        }
        return si;
    }
    void salir(QWidget* w)
    {
        if (encima) {
            encima = false;
            w->update();
        }
    }
    void soltar(QDropEvent* e, QWidget* w)
    {
        const auto j = arrastreDe(e->mimeData());
        // Qt sends no leave event after a drop, so the highlight has to be removed here, and
        // before the checks, so that it also goes when the drop is refused.
        salir(w);
        // The question is asked again at the moment of release because rights or the folder on
        // show may have changed since the last move. With no acepta set, nothing is taken.
        if (!j || !acepta || !acepta(*j)) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        if (alSoltar)
            alSoltar(*j);
    }
};

// La ficha que sigue al puntero en un arrastre: la tesela del icono y el nombre, con un ancho máximo.
QPixmap chipArrastre(IconoMaterial icono, QRgb color, QRgb tesela, const QString& nombre, int anchoMaximo,
                     qreal dpr)
{
    const QFont f = fuente(13.5, QFont::Medium);
    const QFontMetrics m(f);
    // The fixed parts add up to 58. A name 100 px wide gives a chip of 158; one 300 px wide would
    // need 358 and is held to anchoMaximo, 230 for subfolders, and then the name is elided below.
    const int ancho = std::min(anchoMaximo, 8 + 28 + 8 + m.horizontalAdvance(nombre) + 14);
    // The pixmap has 8 extra logical pixels each way to leave room for the shadow. It is allocated
    // in device pixels: at a ratio of 1.5 the 44 of height become 66, while the painter goes on
    // working in logical units.
    QPixmap px(static_cast<int>((ancho + 8) * dpr), static_cast<int>((36 + 8) * dpr));
    px.setDevicePixelRatio(dpr);
    // A new pixmap holds undefined content, so it must be cleared or the corners around the
    // rounded box would show rubbish.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(4, 3, ancho, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::sombraTarjetaEncima));
    p.drawRoundedRect(caja.translated(0, 2), 10, 10);
    p.setBrush(QColor::fromRgba(T::fondoTarjeta));
    p.setPen(QPen(QColor::fromRgba(T::acento), 1));
    p.drawRoundedRect(caja, 10, 10);
    const QRectF t(caja.left() + 6, caja.top() + 5, 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(tesela));
    p.drawRoundedRect(t, 7, 7);
    icono.pintar(p, t, 16, QColor::fromRgba(color));
    p.setFont(f);
    p.setPen(QColor::fromRgba(T::nombre));
    // The text box starts 8 px after the tile and stops 8 px before the edge. In a chip of 158
    // that leaves 110 px for a name of 100, so a name that set the width is not cut.
    const QRectF texto(t.right() + 8, caja.top(), caja.right() - t.right() - 16, caja.height());
    p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
               m.elidedText(nombre, Qt::ElideRight, static_cast<int>(texto.width())));
    return px;
}

// Una ficha de la ruta: el nombre de una carpeta del camino; la última, la actual, en negrita y más oscura.
class FichaRuta final : public QAbstractButton
{
public:
    FichaRuta(const EntradaRuta& entrada, bool actual, QWidget* padre)
        : QAbstractButton(padre), _actual(actual)
    {
        setText(entrada.nombre);
        setObjectName(u"ficha_"_s + entrada.id);
        setCursor(Qt::PointingHandCursor);
        setFont(fuente(14, actual ? QFont::DemiBold : QFont::Medium));
        // Without this the widget gets none of the drag events handled below.
        setAcceptDrops(true);
    }
    // The extra 16 px become 8 of margin on each side, because the text is painted centred.
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 16, 30}; }
    DestinoArrastre destino;
    bool resaltada() const { return destino.encima; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { destino.entrar(e, this); }
    void dragMoveEvent(QDragMoveEvent* e) override { destino.entrar(e, this); }
    void dragLeaveEvent(QDragLeaveEvent*) override { destino.salir(this); }
    void dropEvent(QDropEvent* e) override { destino.soltar(e, this); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The drag highlight is tested first so that it wins over the hover background when both
        // apply.
        if (destino.encima) {
            QColor tinte = QColor::fromRgba(T::acento);
            tinte.setAlphaF(0.14F);
            p.setPen(Qt::NoPen);
            p.setBrush(tinte);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        } else if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::fondoTarjetaEncima));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setFont(font());
        p.setPen(QColor::fromRgba(_actual ? T::fichaActual : T::fichaRuta));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    // paintEvent reads underMouse(), so entering and leaving have to ask for a repaint or the
    // hover background would lag behind the pointer.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    bool _actual;
};

// Botón de la tira: con etiqueta (36 de alto, contorneado o, el principal, lleno del acento) o, en la
// disposición compacta, un cuadrado de 36 solo con el icono.
class BotonAccion final : public QAbstractButton
{
public:
    BotonAccion(IconoMaterial icono, const QString& etiqueta, bool isPrimary, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _principal(isPrimary)
    {
        setText(etiqueta);
        // The tooltip repeats the label because the compact form paints the icon alone, and then
        // this is where the user can read what the button does.
        setToolTip(etiqueta);
        setCursor(Qt::PointingHandCursor);
        setFont(fuente(13.5, QFont::DemiBold));
    }
    void setCompacto(bool compacto)
    {
        _compacto = compacto;
        // sizeHint depends on the mode, so the layout must be told to ask for it again; a repaint
        // alone would leave the old width.
        updateGeometry();
        update();
    }
    bool compacto() const { return _compacto; }
    QSize sizeHint() const override
    {
        if (_compacto)
            return {36, 36};
        // This has to agree with paintEvent, where the text starts at 38 and gets width() - 46. A
        // label of 80 px makes a button of 126 and receives exactly 80, with 8 px left on the
        // right.
        return {QFontMetrics(font()).horizontalAdvance(text()) + 18 + 20 + 8, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset puts the 1 px outline on whole pixels instead of smearing it over
        // two.
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor tinta = QColor::fromRgba(_principal ? T::textoAcento : T::textoBoton);
        if (_principal) {
            p.setPen(Qt::NoPen);
            // A factor of 100 leaves the colour as it is, and 110 makes it ten per cent brighter
            // under the mouse.
            p.setBrush(QColor::fromRgba(T::acento).lighter(underMouse() ? 110 : 100));
        } else {
            p.setPen(QPen(QColor::fromRgba(T::bordeBoton), 1));
            p.setBrush(QColor::fromRgba(underMouse() ? T::fondoTarjetaEncima : T::fondoTarjeta));
        }
        p.drawRoundedRect(caja, 10, 10);
        if (_compacto) {
            _icono.pintar(p, caja, 20, tinta);
            return;
        }
        _icono.pintar(p, QRectF(12, 0, 20, height()), 20, tinta);
        p.setFont(font());
        p.setPen(tinta);
        p.drawText(QRectF(38, 0, width() - 46, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    IconoMaterial _icono;
    bool _principal;
    bool _compacto = false;
};

// Una tarjeta blanca con sombra que se resalta bajo el ratón (160 ms); base de las de subcarpeta y de
// las filas de archivo.
class TarjetaLista : public QWidget
{
public:
    TarjetaLista(int alto, QWidget* padre)
        : QWidget(padre), _alto(alto), _resalte(new Animacion(std::chrono::milliseconds(160), this))
    {
        setCursor(Qt::PointingHandCursor);
        // Tracking also delivers moves with no button held, so mouseMoveEvent has to check the
        // buttons before it thinks of a drag.
        setMouseTracking(true);
        connect(_resalte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // A card can be destroyed by a rebuild while a long press is still scheduled, and the
    // scheduled function uses the card.
    ~TarjetaLista() override { cancelarPulsacionLarga(); }
    QSize sizeHint() const override { return {320, _alto}; }
    QSize minimumSizeHint() const override { return {120, _alto}; }
    std::function<void()> alPulsar;
    // El menú pedido en un punto de la pantalla (clic derecho).
    std::function<void(QPoint)> alMenu;
    // El menú pedido al mantener pulsado, con el punto de la pantalla donde empezó la pulsación. Tras él,
    // soltar no abre y moverse no arrastra.
    std::function<void(QPoint)> alMenuLargo;
    // Lo que lleva un arrastre que empieza aquí, su ficha y la opacidad mientras dura; sin datos no se
    // arrastra.
    std::function<std::optional<json>()> datosArrastre;
    // Optional: without it the drag simply runs with no picture of its own. It is called once,
    // when the drag starts.
    std::function<QPixmap()> chip;
    double opacidadArrastrada = 0.4;
    bool arrastrada() const { return _arrastrada; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (alMenu) {
            alMenu(e->globalPos());
            e->accept();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A drag needs a press that began here, the left button still down and enough distance,
        // measured as the sum of both axes. With a start distance of 10, a shift of (6, 3) does
        // nothing and one of (7, 3) starts it.
        if (!_pulsado || !(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - _origen).manhattanLength() < QApplication::startDragDistance())
            return;
        // Moverse ya no es mantener pulsado.
        cancelarPulsacionLarga();
        // When there is nothing to drag, _pulsado stays set, so releasing inside the card still
        // counts as a click.
        if (!datosArrastre)
            return;
        const auto datos = datosArrastre();
        if (!datos)
            return;
        // Cleared before the drag runs, so that neither a later move starts a second one nor a
        // release opens the item.
        _pulsado = false;
        auto* mime = new QMimeData;
        mime->setData(CarpetaScreen::tipoArrastre, QByteArray::fromStdString(datos->dump()));
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(mime);
        if (chip) {
            const QPixmap px = chip();
            arrastre->setPixmap(px);
            // The hot spot is in logical pixels and falls within the icon tile of the chip, so the
            // chip hangs from its icon.
            arrastre->setHotSpot(QPoint(18, 20));
        }
        registrar(u"[DRAG] empieza "_s + objectName());
        // exec runs its own event loop until the drop, and the drop may rebuild the list and
        // delete this card. The members are touched afterwards only if the guarded pointer is
        // still set.
        QPointer<TarjetaLista> yo(this);
        _arrastrada = true;
        update();
        // The result is used for the log alone. Moving the item is the work of the target's
        // alSoltar.
        const Qt::DropAction hecho = arrastre->exec(Qt::MoveAction);
        registrar(u"[DRAG] acaba "_s + (hecho == Qt::MoveAction ? u"soltado"_s : u"sin destino"_s));
        if (yo) {
            _arrastrada = false;
            update();
        }
    }
    double resalte() const { return _resalte->valor(); }
    // Must be the first painting call of a subclass: the opacity set here stays on the painter,
    // and so the icon and the text drawn later fade along with the card.
    void pintarFondo(QPainter& p)
    {
        if (_arrastrada)
            p.setOpacity(opacidadArrastrada);
        const double r = resalte();
        // The 3 px kept free below hold the shadow, which is shifted down by 1.5 at rest and by
        // 2.5 when fully highlighted.
        const QRectF caja = QRectF(rect()).adjusted(2, 1, -2, -3);
        // The shadow colour switches halfway through the animation, while the background below
        // blends step by step.
        QColor sombra = QColor::fromRgba(r > 0.5 ? T::sombraTarjetaEncima : T::sombraTarjeta);
        p.setPen(Qt::NoPen);
        p.setBrush(sombra);
        p.drawRoundedRect(caja.translated(0, 1.5 + r), 12, 12);
        const QColor base = QColor::fromRgba(T::fondoTarjeta);
        const QColor encima = QColor::fromRgba(T::fondoTarjetaEncima);
        QColor fondo;
        // Each channel moves in a straight line from the resting colour to the hover one. From 1.0
        // to 0.96, a highlight of 0.5 gives 0.98.
        fondo.setRgbF(static_cast<float>(base.redF() + (encima.redF() - base.redF()) * r),
                      static_cast<float>(base.greenF() + (encima.greenF() - base.greenF()) * r),
                      static_cast<float>(base.blueF() + (encima.blueF() - base.blueF()) * r));
        p.setBrush(fondo);
        p.setPen(QPen(QColor::fromRgba(T::bordeTarjeta), 1));
        p.drawRoundedRect(caja, 12, 12);
    }
    void enterEvent(QEnterEvent*) override { _resalte->adelante(); }
    void leaveEvent(QEvent*) override { _resalte->atras(); }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Done before looking at the button, so that pressing another button also calls off a long
        // press under way.
        cancelarPulsacionLarga();
        if (e->button() != Qt::LeftButton)
            return;
        _pulsado = true;
        _origen = e->position().toPoint();
        if (!alMenuLargo)
            return;
        // The screen point is copied now because the event no longer exists when the timer fires.
        const QPoint global = e->globalPosition().toPoint();
        _pulsacionLarga = Reloj::actual().programar(
            std::chrono::milliseconds(CarpetaScreen::pulsacionLargaMs), this, [this, global] {
                // The timer has fired, so its number is forgotten first; otherwise
                // cancelarPulsacionLarga would later try to cancel a spent one.
                _pulsacionLarga = 0;
                if (!_pulsado || !alMenuLargo)
                    return;
                // Clearing this is what makes the later release and moves do nothing. It happens
                // before the call so that the state is already right if the menu runs its own
                // event loop.
                _pulsado = false;
                alMenuLargo(global);
            });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        cancelarPulsacionLarga();
        const bool dentro = rect().contains(e->position().toPoint());
        // The release must fall inside the card, so the user can back out of a click by sliding
        // off before letting go.
        if (e->button() == Qt::LeftButton && _pulsado && dentro && alPulsar)
            alPulsar();
        // This writes to the card after alPulsar has run, so alPulsar must not destroy the card on
        // the spot. _construirContenido respects that by using deleteLater.
        _pulsado = false;
    }
    void cancelarPulsacionLarga()
    {
        // Zero means that nothing is scheduled, which lets the function be called at any moment
        // and more than once.
        if (_pulsacionLarga)
            Reloj::actual().cancelar(_pulsacionLarga);
        _pulsacionLarga = 0;
    }

    int _alto;
    Animacion* _resalte;
    bool _pulsado = false;
    bool _arrastrada = false;
    QPoint _origen;
    quint64 _pulsacionLarga = 0;
};

// La tarjeta de una subcarpeta: tesela de 40 con su icono, su nombre y el chevrón.
class TarjetaSubcarpeta final : public TarjetaLista
{
public:
    TarjetaSubcarpeta(const json& fila, QWidget* padre) : TarjetaLista(60, padre)
    {
        _nombre = nombreDe(fila);
        setObjectName(u"subcarpeta_"_s + AlmacenArchivos::texto(fila, "id"));
        // A row without the column yields a null value here, and when no icon results from the
        // code the plain folder is used.
        _icono =
            IconosMaterialNombrados::porCodigo(fila.value("icono_codepoint", json())).value_or(iconoCarpeta);
        _color = colorDe(fila, "color_icono", T::iconoSubcarpeta);
        _tesela = colorDe(fila, "color_fondo_icono", T::teselaSubcarpeta);
        // Destino de lo que se arrastre sobre ella (archivos y subcarpetas): lo atiende quien mueve.
        setAcceptDrops(true);
    }
    const QString& nombre() const { return _nombre; }
    IconoMaterial icono() const { return _icono; }
    QRgb color() const { return _color; }
    QRgb tesela() const { return _tesela; }
    DestinoArrastre destino;
    bool resaltada() const { return destino.encima; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { destino.entrar(e, this); }
    void dragMoveEvent(QDragMoveEvent* e) override { destino.entrar(e, this); }
    void dragLeaveEvent(QDragLeaveEvent*) override { destino.salir(this); }
    void dropEvent(QDropEvent* e) override { destino.soltar(e, this); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        pintarFondo(p);
        // Painted over the background but before the icon and the name, so the tint does not veil
        // them. Its box must stay equal to the one in pintarFondo or the outline would not follow
        // the card.
        if (destino.encima) {
            const QRectF caja = QRectF(rect()).adjusted(2, 1, -2, -3);
            QColor tinte = QColor::fromRgba(T::acento);
            tinte.setAlphaF(0.10F);
            p.setBrush(tinte);
            p.setPen(QPen(QColor::fromRgba(T::acento), 2));
            p.drawRoundedRect(caja, 12, 12);
        }
        // The 2 subtracted makes up for the uneven margins of the card, 1 above and 3 below. At 60
        // of height the card spans 1 to 57, and a top of 9 puts the centre of the tile at 29, the
        // middle of that span.
        const QRectF tesela(14, (height() - 2 - 40) / 2.0, 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_tesela));
        p.drawRoundedRect(tesela, 10, 10);
        _icono.pintar(p, tesela, 22, QColor::fromRgba(_color));
        p.setFont(fuente(14.5, QFont::Medium));
        p.setPen(QColor::fromRgba(T::nombre));
        // The name starts 12 px after the tile, and the 44 px kept on the right leave the chevron
        // clear, whose box begins at 40 from the edge.
        const QRectF texto(66, 0, width() - 66 - 44, height() - 2);
        p.drawText(
            texto, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(_nombre, Qt::ElideRight, static_cast<int>(texto.width())));
        const double r = resalte();
        QColor tinta = QColor::fromRgba(r > 0.5 ? T::acento : T::chevron);
        // The highlight also pushes the chevron, up to 2 px to the right.
        chevron.pintar(p, QRectF(width() - 40 + 2 * r, 0, 24, height() - 2), 20, tinta);
    }

private:
    QString _nombre;
    IconoMaterial _icono;
    QRgb _color;
    QRgb _tesela;
};

// El botón de la copia offline de una fila: 30 × 30, gris; bajo el ratón, el acento sobre una tesela clara.
class BotonOffline final : public QAbstractButton
{
public:
    explicit BotonOffline(QWidget* padre) : QAbstractButton(padre)
    {
        setToolTip(u"Guardar para uso offline"_s);
        setObjectName(u"guardarOffline"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::fondoBotonOffline));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        offline.pintar(p, QRectF(rect()), 18, QColor::fromRgba(underMouse() ? T::acento : T::botonOffline));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

// La fila de un archivo: tesela de 36 con el icono de su tipo, el nombre y el botón offline.
class FilaArchivo final : public TarjetaLista
{
public:
    FilaArchivo(const json& fila, QWidget* padre)
        : TarjetaLista(56, padre), _estilo(CarpetaScreen::estiloArchivo(nombreDe(fila)))
    {
        _nombre = nombreDe(fila);
        setObjectName(u"archivo_"_s + AlmacenArchivos::texto(fila, "id"));
        // As a child widget the button handles its own left clicks, so saving a copy does not also
        // press the row and open the file.
        _offline = new BotonOffline(this);
    }
    QAbstractButton* offline() const { return _offline; }
    const EstiloArchivo& estilo() const { return _estilo; }

protected:
    // The button is outside any layout and has to be placed by hand when the width changes. In a
    // row of 56 its top lands at (56 - 2 - 30) / 2 = 12.
    void resizeEvent(QResizeEvent*) override { _offline->move(width() - 14 - 30, (height() - 2 - 30) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        pintarFondo(p);
        const QRectF tesela(14, (height() - 2 - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_estilo.tesela));
        p.drawRoundedRect(tesela, 9, 9);
        _estilo.icono.pintar(p, tesela, 20, QColor::fromRgba(_estilo.color));
        p.setFont(fuente(14, QFont::Normal));
        p.setPen(QColor::fromRgba(T::nombre));
        // The text ends 56 px before the right edge and the button begins at 44, which leaves a
        // gap of 12 between them.
        const QRectF texto(62, 0, width() - 62 - 56, height() - 2);
        p.drawText(
            texto, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(_nombre, Qt::ElideRight, static_cast<int>(texto.width())));
    }

private:
    QString _nombre;
    EstiloArchivo _estilo;
    BotonOffline* _offline;
};

// La etiqueta de una sección con su insignia del número.
QWidget* seccion(const QString& titulo, int cuantos, QWidget* padre)
{
    auto* w = new QWidget(padre);
    // Headers share their parent with the cards and rows. This prefix differs from the ones
    // tarjetasSubcarpeta and filasArchivo look for, so headers are not counted there.
    w->setObjectName(u"seccion_"_s + titulo);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(4, 10, 4, 4);
    fila->setSpacing(8);
    fila->addWidget(rotulo(titulo, 13, T::seccion, w, QFont::DemiBold));
    auto* insignia = rotulo(QString::number(cuantos), 11.5, T::seccion, w, QFont::DemiBold);
    insignia->setObjectName(u"insignia"_s);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setMinimumWidth(22);
    // A label does not fill its background by default, and without this the badge colour set below
    // would not be seen.
    insignia->setAutoFillBackground(true);
    QPalette pal = insignia->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::insignia));
    insignia->setPalette(pal);
    insignia->setContentsMargins(6, 1, 6, 1);
    fila->addWidget(insignia);
    fila->addStretch(1);
    return w;
}

// La tira blanca de arriba.
class Tira final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondoTira));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(T::lineaTira));
    }
};

// La capa de progreso: oscurece el navegador, recoge todas las pulsaciones y enseña en su centro una
// tarjeta blanca con la barra (determinada o no) y su título.
class CapaProgreso final : public QWidget
{
public:
    explicit CapaProgreso(QWidget* padre)
        : QWidget(padre), _giro(new Animacion(std::chrono::milliseconds(1200), this))
    {
        setObjectName(u"capaProgreso"_s);
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // An empty progreso means that the amount is unknown and the bar slides; a value from 0 to 1
    // fills it in proportion. It can be called while the layer is hidden.
    void fijar(std::optional<double> progreso, const QString& titulo)
    {
        _progreso = progreso;
        _titulo = titulo;
        // The slide is started only if it is not running, so repeated calls do not send it back to
        // the beginning. When the layer is still hidden nothing starts here; showEvent does it.
        if (isVisible() && !_progreso && !_giro->animando())
            _giro->repetir(false);
        else if (_progreso)
            _giro->detener();
        update();
    }
    const QString& titulo() const { return _titulo; }

protected:
    void showEvent(QShowEvent*) override
    {
        if (!_progreso)
            _giro->repetir(false);
    }
    // Keeps the animation from ticking behind a layer nobody sees.
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgba(T::veloProgreso));
        const QFont f = fuente(14, QFont::Medium);
        const int anchoTexto = QFontMetrics(f).horizontalAdvance(_titulo);
        // The card grows with the title, leaving 28 px on each side, and does not go below 220, so
        // the 160 px track fits.
        const double ancho = std::max(220.0, anchoTexto + 56.0);
        const QRectF tarjeta(QPointF((width() - ancho) / 2.0, (height() - 96) / 2.0), QSizeF(ancho, 96));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::tarjetaProgreso));
        p.drawRoundedRect(tarjeta, 14, 14);
        const QRectF pista(tarjeta.center().x() - 80, tarjeta.top() + 28, 160, 4);
        p.setBrush(QColor::fromRgba(T::pistaProgreso));
        p.drawRoundedRect(pista, 2, 2);
        p.setBrush(QColor::fromRgba(T::acento));
        if (_progreso) {
            // The clamp keeps the filled part within the track whatever fraction arrives.
            p.drawRoundedRect(QRectF(pista.topLeft(), QSizeF(160 * std::clamp(*_progreso, 0.0, 1.0), 4)), 2,
                              2);
        } else {
            // Un tramo de un tercio que recorre la pista.
            const double t = _giro->valor();
            // The segment is 53 px long and enters and leaves by the ends. At 0 both edges are at
            // 0 and nothing shows; at 0.5 it goes from 53.5 to 106.5; at 1 both are at 160 and it
            // has gone.
            const double inicio = std::clamp(-53.0 + t * 213.0, 0.0, 160.0);
            const double fin = std::clamp(t * 213.0, 0.0, 160.0);
            p.drawRoundedRect(QRectF(pista.left() + inicio, pista.top(), fin - inicio, 4), 2, 2);
        }
        p.setFont(f);
        p.setPen(QColor::fromRgba(T::textoProgreso));
        p.drawText(QRectF(tarjeta.left(), pista.bottom() + 14, tarjeta.width(), 26),
                   Qt::AlignHCenter | Qt::AlignTop, _titulo);
    }
    // An ignored mouse event climbs to the parent widget; accepting it ends it in this layer.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }

private:
    std::optional<double> _progreso;
    QString _titulo;
    Animacion* _giro;
};

// Un fondo liso del color de la página, donde va el visor de PDF.
class MarcoPagina final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
    }
};

// El panel para un archivo sin visor: casi negro, el icono de bloqueo, el texto y "Cerrar".
class PanelSinVisor final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgba(T::fondoSinVisor));
        // The icon takes the band from 110 to 30 px above the middle. _panelSinVisor adds spacing
        // before its text to keep the two apart, so both have to change together.
        bloqueo.pintar(p, QRectF(0, height() / 2.0 - 110, width(), 80), 72,
                       QColor::fromRgba(T::iconoSinVisor));
    }
};

// Las imágenes de la carpeta para la galería (por parámetros: una lambda con capturas no espera).
QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> galeria(QPointer<AlmacenArchivos> almacen,
                                                               QString carpetaId)
{
    // The viewer may ask for the pictures when the store has already been destroyed. The guarded
    // pointer is then null and the viewer receives a failure instead.
    if (!almacen)
        co_return Resultado<QList<EntradaGaleria>, QString>::fallo(u"El almacén se cerró"_s);
    co_return co_await almacen->galeria(std::move(carpetaId));
}

} // namespace CarpetaScreenInterno

// ---------------------------------------------------------------------------------------------
// Reglas sin red

EstiloArchivo CarpetaScreen::estiloArchivo(const QString& nombre)
{
    // La misma tabla de tipos que el buscador y la papelera.
    const auto& e = ReglasAdminArchivos::estilo(ReglasAdminArchivos::categoria(nombre));
    return {e.icono, e.color, e.tesela};
}

// "Plano.PDF" gives "pdf". A name with no dot comes back whole in lower case, so "Notas" gives
// "notas"; whoever needs a real extension has to look for the dot as well, as indiceEnGaleria
// does.
QString CarpetaScreen::tipoDe(const QString& nombre)
{
    const auto punto = nombre.lastIndexOf(u'.');
    return (punto < 0 ? nombre : nombre.mid(punto + 1)).toLower();
}

QString CarpetaScreen::tituloOverlayCarga(bool subiendo, std::optional<double> progreso,
                                          std::optional<int> lote, std::optional<int> actual)
{
    // Rounded to a whole number: 0.456 becomes " 46%". With no progress known it stays empty and
    // the title ends at the ellipsis.
    const QString pct =
        progreso ? u" "_s + QString::number(static_cast<int>(std::lround(*progreso * 100.0))) + u'%'
                 : QString();
    if (!subiendo)
        return u"Abriendo archivo…"_s + pct;
    // A batch of one reads like a plain upload. From two files on, the title counts files and
    // leaves the percentage out.
    if (!lote || *lote < 2)
        return u"Subiendo archivo…"_s + pct;
    return u"Subiendo archivo "_s + QString::number(actual.value_or(0)) + u" de "_s + QString::number(*lote) +
           u"…"_s;
}

// Works out which picture of the gallery must be shown first, by counting the images that come
// before the file in order of id. The extensions accepted here have to agree with what the gallery
// lists, or the position would point at another picture.
int CarpetaScreen::indiceEnGaleria(const QList<json>& archivos, const json& fila)
{
    // La galería lista las imágenes por id: el mismo orden aquí, venga como venga la lista.
    QList<json> porId = archivos;
    // Ids may arrive as numbers or as text. A missing or unreadable one is given the largest
    // value, so it goes to the end.
    const auto id = [](const json& f) {
        const auto it = f.find("id");
        if (it == f.end())
            return std::numeric_limits<qint64>::max();
        if (it->is_number_integer())
            return it->get<qint64>();
        bool ok = false;
        const qint64 n =
            QString::fromStdString(it->is_string() ? it->get<std::string>() : std::string()).toLongLong(&ok);
        return ok ? n : std::numeric_limits<qint64>::max();
    };
    // The sort is stable, so rows that share a key, such as those without a usable id, keep the
    // order they came in.
    std::stable_sort(porId.begin(), porId.end(), [&](const json& a, const json& b) { return id(a) < id(b); });
    // For example, with ids 5 "a.png", 3 "b.pdf" and 2 "c.jpg", looking for 5: c.jpg takes
    // position 0, b.pdf is skipped without counting, and a.png returns 1.
    int indice = 0;
    const QString buscado = AlmacenArchivos::texto(fila, "id");
    for (const json& f : porId) {
        const QString tipo = tipoDe(AlmacenArchivos::texto(f, "nombre"));
        if (AlmacenArchivos::texto(f, "nombre").lastIndexOf(u'.') < 0 ||
            !(tipo == u"jpg" || tipo == u"jpeg" || tipo == u"png" || tipo == u"gif"))
            continue;
        if (AlmacenArchivos::texto(f, "id") == buscado)
            return indice;
        ++indice;
    }
    // A file that is not among the images opens the gallery at its first picture.
    return 0;
}

QList<json> CarpetaScreen::subcarpetasVisibles(const QList<json>& subcarpetas, const json& filasDerechos)
{
    // Every subfolder starts as not visible, so one with no row of rights stays hidden.
    QHash<QString, bool> ver;
    for (const json& s : subcarpetas)
        ver.insert(AlmacenArchivos::texto(s, "id"), false);
    // An answer that is not a list leaves all of them hidden.
    if (filasDerechos.is_array())
        for (const json& f : filasDerechos) {
            const QString id = AlmacenArchivos::texto(f, "carpeta_id");
            // Rows about folders that are not in this listing are passed over.
            if (!ver.contains(id))
                continue;
            const auto it = f.find("puede_ver");
            // Only a true boolean grants sight; null, text or a number do not. If a folder has
            // several rows, the last one decides.
            ver[id] = it != f.end() && it->is_boolean() && it->get<bool>();
        }
    QList<json> visibles;
    // Walking the original list, and not the hash, keeps the order in which the subfolders came.
    for (const json& s : subcarpetas)
        if (ver.value(AlmacenArchivos::texto(s, "id")))
            visibles.append(s);
    return visibles;
}

// Affects all the screens from then on. Passing an empty function brings the system dialog back.
void CarpetaScreen::fijarSelectorArchivo(SelectorArchivo selector)
{
    CarpetaScreenInterno::selector() = std::move(selector);
}

// ---------------------------------------------------------------------------------------------
// Construcción

CarpetaScreen::CarpetaScreen(AlmacenArchivos* almacen, QString carpetaId, QString nombre,
                             PermisosCarpeta permisos, std::optional<QString> archivoIdInicial,
                             AlAbrirDestino alAbrirDestino, QWidget* padre)
    : QWidget(padre), _almacen(almacen), _carpetaId(std::move(carpetaId)), _nombre(std::move(nombre)),
      _permisos(permisos), _archivoIdInicial(std::move(archivoIdInicial)),
      _alAbrirDestino(std::move(alAbrirDestino))
{
    using namespace CarpetaScreenInterno;
    setObjectName(u"carpetaScreen"_s);
    // Lets the screen hold the keyboard focus, which it needs to receive Escape and which
    // cerrarVisor gives back to it.
    setFocusPolicy(Qt::StrongFocus);

    // Created with no parent because it is handed to the drop area further down.
    _cuerpo = new QWidget;
    _cuerpo->setObjectName(u"cuerpoCarpeta"_s);
    _pilaCuerpo = new QStackedLayout(_cuerpo);
    _paginaCarga = new QWidget(_cuerpo);
    _paginaCarga->setObjectName(u"cargandoCarpeta"_s);
    auto* capaCarga = new QVBoxLayout(_paginaCarga);
    capaCarga->addWidget(new PiezasArchivos::CargandoArchivos(40, _paginaCarga), 0, Qt::AlignCenter);
    _pilaCuerpo->addWidget(_paginaCarga);

    _paginaCarpeta = new QWidget(_cuerpo);
    auto* columna = new QVBoxLayout(_paginaCarpeta);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Needs _paginaCarpeta to exist already, since the strip is made as its child.
    _construirTira();
    columna->addWidget(_tira);
    _zona = new QWidget(_paginaCarpeta);
    _pilaZona = new QStackedLayout(_zona);
    _vacia = new QWidget(_zona);
    _vacia->setObjectName(u"carpetaVacia"_s);
    {
        auto* capa = new QVBoxLayout(_vacia);
        capa->setAlignment(Qt::AlignCenter);
        capa->setSpacing(8);
        auto* icono = new QLabel(_vacia);
        const qreal dpr = devicePixelRatioF();
        QPixmap imagen(static_cast<int>(64 * dpr), static_cast<int>(64 * dpr));
        imagen.setDevicePixelRatio(dpr);
        imagen.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the pixmap before
            // the label takes it.
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            carpetaAbierta.pintar(p, QRectF(0, 0, 64, 64), 60, QColor::fromRgba(T::vacio));
        }
        icono->setPixmap(imagen);
        capa->addWidget(icono, 0, Qt::AlignHCenter);
        capa->addWidget(rotulo(u"Carpeta vacía"_s, 18, T::tituloVacio, _vacia, QFont::DemiBold), 0,
                        Qt::AlignHCenter);
        capa->addWidget(rotulo(u"Sube archivos o crea subcarpetas para empezar"_s, 14, T::textoVacio, _vacia),
                        0, Qt::AlignHCenter);
    }
    _pilaZona->addWidget(_vacia);
    _lista = new QScrollArea(_zona);
    _lista->setObjectName(u"listaCarpeta"_s);
    _lista->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport. Since the horizontal bar is off, long names
    // are elided instead of making the list wider.
    _lista->setWidgetResizable(true);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->viewport()->setAutoFillBackground(false);
    _columna = new QWidget;
    _columna->setAutoFillBackground(false);
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setSpacing(8);
    _lista->setWidget(_columna);
    // Set again on purpose: setWidget turns the filling on, and the background painted by the
    // screen has to show through.
    _columna->setAutoFillBackground(false);
    _pilaZona->addWidget(_lista);
    columna->addWidget(_zona, 1);
    _pilaCuerpo->addWidget(_paginaCarpeta);
    _pilaCuerpo->setCurrentWidget(_paginaCarpeta);

    // Lo soltado va a la carpeta que se ve en el momento de soltarlo.
    _area = new DropUploadArea(
        _cuerpo,
        [this](QStringList rutas) { return subirArchivosDesdeDrag(std::move(rutas), _carpetaIdActual); },
        puedeEditar(), this);

    // The two layers are children of the screen itself and have no layout, so _colocarCapas gives
    // them their size and order.
    _capaProgreso = new CapaProgreso(this);
    _capaProgreso->hide();
    _capaVisor = new QWidget(this);
    _capaVisor->setObjectName(u"capaVisor"_s);
    auto* capaVisor = new QVBoxLayout(_capaVisor);
    capaVisor->setContentsMargins(0, 0, 0, 0);
    _capaVisor->hide();

    // Must come before the calls below, because cargarContenido reads the folder from this member.
    _carpetaIdActual = _carpetaId;
    _construirContenido();
    // A QCoro task begins to run when it is called, so the path and the listing are read at the
    // same time and may finish in either order.
    cargarRuta(_carpetaIdActual);
    // The pointer goes in as a parameter, which is kept in the coroutine frame. A capture would
    // vanish with the temporary lambda at the first wait.
    [](QPointer<CarpetaScreen> yo) -> QCoro::Task<> {
        co_await yo->cargarContenido();
        if (!yo || !yo->_archivoIdInicial)
            co_return;
        for (const json& f : yo->_archivos)
            if (AlmacenArchivos::texto(f, "id") == *yo->_archivoIdInicial) {
                // abrirArchivo receives its own copy of the row, and the loop is left right after
                // waiting, because _archivos may have been replaced in the meantime.
                co_await yo->abrirArchivo(f);
                co_return;
            }
    }(this);
}

CarpetaScreen::~CarpetaScreen() = default;

QPoint CarpetaScreen::puntoMenuLargoSubcarpeta() const
{
    // La esquina de arriba a la izquierda del navegador en la pantalla; sin área todavía, un punto fijo.
    if (!isVisible() || size().isEmpty())
        return {100, 100};
    return mapToGlobal(QPoint(0, 0));
}

// The width of the whole window decides, so a narrow pane inside a wide window keeps the labels on
// its buttons.
bool CarpetaScreen::compacto() const
{
    return (window() ? window()->width() : width()) < anchoCompacto;
}

void CarpetaScreen::_construirTira()
{
    using namespace CarpetaScreenInterno;
    _tira = new Tira(_paginaCarpeta);
    _tira->setObjectName(u"tiraCarpeta"_s);
    auto* fila = new QHBoxLayout(_tira);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(8);
    _fichasArea = new QScrollArea(_tira);
    _fichasArea->setObjectName(u"fichasRuta"_s);
    _fichasArea->setFrameShape(QFrame::NoFrame);
    _fichasArea->setWidgetResizable(true);
    _fichasArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _fichasArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off the area has to be given its height; 32 leaves room for the chips,
    // which are 30 tall.
    _fichasArea->setFixedHeight(32);
    _fichasArea->viewport()->setAutoFillBackground(false);
    _fichasFila = new QWidget;
    _fichasFila->setAutoFillBackground(false);
    _capaFichas = new QHBoxLayout(_fichasFila);
    _capaFichas->setContentsMargins(0, 0, 0, 0);
    _capaFichas->setSpacing(2);
    _fichasArea->setWidget(_fichasFila);
    // setWidget le pone fondo; la tira es la que pinta.
    _fichasFila->setAutoFillBackground(false);
    _barra = new BarraRuta(
        _almacen, {}, _fichasArea, [this](DestinoRuta d) { return irARuta(std::move(d)); }, _tira);
    fila->addWidget(_barra, 1);
    auto* sub = new BotonAccion(nuevaCarpeta, u"Subcarpeta"_s, false, _tira);
    sub->setObjectName(u"botonSubcarpeta"_s);
    // The returned task is dropped, which does not stop it: the coroutine goes on by itself until
    // it ends.
    connect(sub, &QAbstractButton::clicked, this, [this] { crearSubcarpetaAqui(); });
    auto* subir = new BotonAccion(CarpetaScreenInterno::subir, u"Subir archivo"_s, true, _tira);
    subir->setObjectName(u"botonSubirArchivo"_s);
    connect(subir, &QAbstractButton::clicked, this, [this] { subirArchivo(); });
    fila->addWidget(sub);
    fila->addWidget(subir);
    _botonSubcarpeta = sub;
    _botonSubir = subir;
    // Hiding the buttons is just for show. crearSubcarpetaAqui, subirArchivo and
    // subirArchivosDesdeDrag ask for the right again when they run.
    sub->setVisible(puedeEditar());
    subir->setVisible(puedeEditar());
}

QList<QAbstractButton*> CarpetaScreen::fichas() const
{
    // The separators are labels and do not match the type. Discarded chips do not appear either,
    // because a rebuild takes their parent away at once.
    return _fichasFila->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

QList<QWidget*> CarpetaScreen::tarjetasSubcarpeta() const
{
    // Discarded cards stay as children until the event loop deletes them; they are left out
    // because _construirContenido clears their names.
    QList<QWidget*> r;
    for (auto* w : _columna->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(u"subcarpeta_"_s))
            r.append(w);
    return r;
}

QList<QWidget*> CarpetaScreen::filasArchivo() const
{
    QList<QWidget*> r;
    for (auto* w : _columna->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(u"archivo_"_s))
            r.append(w);
    return r;
}

// Discards the chips, cards and rows and creates them again from _ruta, _subcarpetas and
// _archivos, reading nothing from the backend. It runs after each read and when the layout mode
// changes, so whatever must survive has to live in the members and not in the widgets.
void CarpetaScreen::_construirContenido()
{
    using namespace CarpetaScreenInterno;
    const bool compacta = compacto();
    // resizeEvent compares with this value to know whether the width has crossed the limit since
    // the last rebuild.
    _compactoPuesto = compacta;
    // The cast is valid because _construirTira stores a BotonAccion in both members, and it has to
    // go on doing so.
    static_cast<BotonAccion*>(_botonSubcarpeta)->setCompacto(compacta);
    static_cast<BotonAccion*>(_botonSubir)->setCompacto(compacta);

    // Las fichas de la ruta.
    while (QLayoutItem* i = _capaFichas->takeAt(0)) {
        if (QWidget* w = i->widget()) {
            w->hide();
            // Taking the parent away removes the old chip from fichas() immediately, while
            // deleteLater allows for a chip that is still handling its own click.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete i;
    }
    for (int i = 0; i < _ruta.size(); ++i) {
        if (i > 0) {
            auto* sep = new QLabel(_fichasFila);
            sep->setFont(IconoMaterial::fuente(16));
            sep->setText(QString(QChar(chevron.codigo())));
            QPalette pal = sep->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(T::separadorRuta));
            sep->setPalette(pal);
            _capaFichas->addWidget(sep);
        }
        // The functions below keep this copy. A reference into _ruta would dangle as soon as a new
        // path was read.
        const EntradaRuta entrada = _ruta[i];
        auto* ficha = new FichaRuta(entrada, i == _ruta.size() - 1, _fichasFila);
        connect(ficha, &QAbstractButton::clicked, this,
                [this, entrada] { abrirSubcarpeta(entrada.id, entrada.nombre); });
        ficha->destino.acepta = [this, entrada](const json& j) {
            // The right to edit is asked for during the drag, so the answer reflects the moment of
            // the drop and not the moment of building.
            return aceptaSoltar(j, entrada.id, puedeEditar());
        };
        ficha->destino.alSoltar = [this, entrada](json j) {
            soltarEn(std::move(j), entrada.id, entrada.nombre);
        };
        _capaFichas->addWidget(ficha);
    }
    _capaFichas->addStretch(1);

    // La lista.
    // Después: la tarjeta pulsada que trajo aquí sigue en su propio suceso.
    for (auto* w : _columna->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden now because the deletion comes later; otherwise the old cards would share the
        // screen with the new ones for a moment.
        w->hide();
        w->setObjectName(QString());
        w->deleteLater();
    }
    // This frees the layout items alone. The widgets they pointed to were dealt with in the loop
    // above.
    while (QLayoutItem* i = _capaColumna->takeAt(0))
        delete i;
    const int margen = compacta ? 12 : 24;
    _capaColumna->setContentsMargins(margen, 12, margen, 24);
    if (!_subcarpetas.isEmpty()) {
        _capaColumna->addWidget(seccion(u"Subcarpetas"_s, static_cast<int>(_subcarpetas.size()), _columna));
        for (const json& s : _subcarpetas) {
            auto* t = new TarjetaSubcarpeta(s, _columna);
            const QString id = AlmacenArchivos::texto(s, "id");
            const QString nombre = nombreDe(s);
            t->alPulsar = [this, id, nombre] { abrirSubcarpeta(id, nombre); };
            t->alMenu = [this, s](QPoint global) { menuSubcarpeta(global, s); };
            // The press point is ignored: for subfolders a long press opens the menu at the corner
            // of the browser, while for files it opens where the press began.
            t->alMenuLargo = [this, s](QPoint) { menuSubcarpeta(puntoMenuLargoSubcarpeta(), s); };
            t->opacidadArrastrada = 0.35;
            // Without the right to edit there is no data, and a card with no data does not start a
            // drag.
            t->datosArrastre = [this, id, nombre]() -> std::optional<json> {
                if (!puedeEditar())
                    return std::nullopt;
                // The _tipo key marks the drag as a folder. File rows travel whole and without
                // that key.
                return json{{"_tipo", "carpeta"}, {"id", id.toStdString()}, {"nombre", nombre.toStdString()}};
            };
            // Keeping the bare pointer is fine because the function is a member of that same card
            // and cannot outlive it.
            t->chip = [t] {
                return chipArrastre(t->icono(), t->color(), t->tesela(), t->nombre(), 230,
                                    t->devicePixelRatioF());
            };
            t->destino.acepta = [this, id](const json& j) { return aceptaSoltar(j, id, puedeEditar()); };
            t->destino.alSoltar = [this, id, nombre](json j) { soltarEn(std::move(j), id, nombre); };
            _capaColumna->addWidget(t);
        }
    }
    if (!_archivos.isEmpty()) {
        _capaColumna->addWidget(seccion(u"Archivos"_s, static_cast<int>(_archivos.size()), _columna));
        for (const json& f : _archivos) {
            auto* fila = new FilaArchivo(f, _columna);
            fila->alPulsar = [this, f] { abrirArchivo(f); };
            fila->alMenu = [this, f](QPoint global) { menuArchivo(global, f); };
            fila->alMenuLargo = [this, f](QPoint global) { menuArchivo(global, f); };
            // A file can be picked up without checking rights here; the target decides, since it
            // passes puedeEditar() to aceptaSoltar.
            fila->datosArrastre = [f]() -> std::optional<json> {
                json sinTipo = f;
                sinTipo.erase("_tipo");
                return sinTipo;
            };
            fila->chip = [fila, f] {
                const EstiloArchivo& e = fila->estilo();
                return chipArrastre(e.icono, e.color, e.tesela, nombreDe(f), 220, fila->devicePixelRatioF());
            };
            connect(fila->offline(), &QAbstractButton::clicked, this, [this, f] { guardarOffline(f); });
            _capaColumna->addWidget(fila);
        }
    }
    // Takes up the space left over, so a short list stays at the top instead of spreading out.
    _capaColumna->addStretch(1);
    // Comes after the lists have been turned into widgets, so that the page revealed already has
    // its new content.
    _ponerPagina();
    emit contenidoCambiado();
}

void CarpetaScreen::_ponerPagina()
{
    QWidget* cuerpo = _cargando ? _paginaCarga : _paginaCarpeta;
    // The fade and the switch are skipped when the right page is already showing, since this
    // function runs on each rebuild.
    if (_pilaCuerpo->currentWidget() != cuerpo) {
        if (isVisible())
            FundidoCruzado::antesDeCambiar(_area, fundidoCarga);
        _pilaCuerpo->setCurrentWidget(cuerpo);
    }
    // Chosen even while the loading page covers it, so the right one appears when the loading page
    // goes.
    QWidget* zona = _archivos.isEmpty() && _subcarpetas.isEmpty() ? _vacia : static_cast<QWidget*>(_lista);
    _pilaZona->setCurrentWidget(zona);
}

void CarpetaScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(TokensCarpeta::fondo));
}

void CarpetaScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Qt may call this before the screen is ever shown, and the layers must exist by then; the
    // constructor creates them before returning.
    _colocarCapas();
    if (compacto() != _compactoPuesto)
        _construirContenido();
}

void CarpetaScreen::_colocarCapas()
{
    _area->setGeometry(rect());
    _capaProgreso->setGeometry(rect());
    _capaVisor->setGeometry(rect());
    // The order matters: the viewer is raised last and so covers the progress layer as well.
    _capaProgreso->raise();
    _capaVisor->raise();
}

void CarpetaScreen::keyPressEvent(QKeyEvent* evento)
{
    // Escape cierra el visor de encima (los visores la usan antes para lo suyo, p. ej. la búsqueda).
    if (evento->key() == Qt::Key_Escape && _visor) {
        cerrarVisor();
        evento->accept();
        return;
    }
    // Also reached with Escape while a video is open, since a video is a page of the Navegador and
    // does not set _visor.
    QWidget::keyPressEvent(evento);
}

// ---------------------------------------------------------------------------------------------
// Mensajes y progreso

void CarpetaScreen::_mensaje(const QString& texto, QRgb color, const QString& icono)
{
    SnackBarUtils::mostrar(this, texto, icono, QColor::fromRgba(color));
}

void CarpetaScreen::_error(const QString& texto)
{
    _mensaje(texto, TokensCarpeta::error, CarpetaScreenInterno::glifoError);
}

void CarpetaScreen::_exito(const QString& texto)
{
    _mensaje(texto, TokensCarpeta::exito, CarpetaScreenInterno::glifoExito);
}

QString CarpetaScreen::tituloOverlayCarga() const
{
    return tituloOverlayCarga(_subiendo, _progreso, _lote, _actual);
}

void CarpetaScreen::_fijarProgreso()
{
    auto* capa = static_cast<CarpetaScreenInterno::CapaProgreso*>(_capaProgreso);
    const bool ver = _abriendo || _subiendo;
    // The content is set before the layer is shown, so its first frame has the right title, and
    // showEvent already knows whether the bar has to slide.
    capa->fijar(_progreso, tituloOverlayCarga());
    // Progress arrives many times per transfer, so visibility and stacking are touched only when
    // the layer appears or goes away.
    if (ver != capa->isVisible()) {
        capa->setVisible(ver);
        if (ver)
            capa->raise();
        _capaVisor->raise();
    }
    emit progresoCambiado();
}

// ---------------------------------------------------------------------------------------------
// Ruta y contenido

QCoro::Task<> CarpetaScreen::cargarRuta(QString carpetaId)
{
    QPointer<CarpetaScreen> yo(this);
    // The path has a counter apart from the one for the listing, because the two reads of one
    // folder finish separately and must not cancel each other.
    const quint64 solicitud = ++_solicitudRuta;
    QList<EntradaRuta> ruta;
    QString id = carpetaId;
    // Una lectura por nivel, de la carpeta hacia su raíz; un fallo deja lo leído. Tope: un ciclo no cuelga.
    for (int nivel = 0; !id.isEmpty() && nivel < 200; ++nivel) {
        const auto fila = co_await _almacen->leerCarpeta(id);
        if (!yo)
            co_return;
        if (!fila.ok() || !fila.valor())
            break;
        const json& f = *fila.valor();
        // The climb goes from the folder to its root, so each level is put in front. For A / B / C
        // it reads C, B and A and ends with A, B, C.
        ruta.prepend({AlmacenArchivos::texto(f, "id"), AlmacenArchivos::texto(f, "nombre")});
        id = AlmacenArchivos::texto(f, "parent_id");
    }
    // Una ruta más nueva (otra carpeta abierta mientras tanto) gana.
    if (solicitud != _solicitudRuta)
        co_return;
    // Replaced in one go after the last wait, so the strip does not show a half-read path while
    // the levels are coming in.
    _ruta = ruta;
    QStringList nombres;
    for (const EntradaRuta& e : _ruta)
        nombres << e.nombre;
    _barra->fijarSegmentos(nombres);
    _construirContenido();
    emit rutaCambiada();
}

QCoro::Task<> CarpetaScreen::cargarContenido()
{
    QPointer<CarpetaScreen> yo(this);
    const QString carpeta = _carpetaIdActual;
    // The number grows even when the cache answers. That way, a slow read of the previous folder
    // finds itself out of date and does not overwrite what is now on show.
    const quint64 solicitud = ++_solicitud;
    if (const auto it = _cache.constFind(carpeta); it != _cache.constEnd()) {
        // The copy from the cache is shown with no query at all, which is why changes to a folder
        // must remove its entry before calling this.
        _archivos = it->archivos;
        _subcarpetas = it->subcarpetas;
        _cargando = false;
        _construirContenido();
        co_return;
    }
    _cargando = true;
    _ponerPagina();
    // Las dos consultas a la vez.
    auto tareaArchivos = _almacen->archivosDe(carpeta);
    // Both tasks are already running when the first is awaited, so the total wait is that of the
    // slower one.
    auto tareaSubcarpetas = _almacen->subcarpetasDe(carpeta);
    const auto archivos = co_await std::move(tareaArchivos);
    const auto subcarpetas = co_await std::move(tareaSubcarpetas);
    // Between the two waits no member is used, so a single check after both is enough.
    if (!yo)
        co_return;
    const bool actual = solicitud == _solicitud;
    // A failure in either query discards both answers and stores nothing in the cache. It is
    // reported only if this is still the latest request.
    if (!archivos.ok() || !subcarpetas.ok()) {
        if (actual) {
            _cargando = false;
            _construirContenido();
            // If both failed, the error of the files is the one shown.
            const ErrorBackend& e = archivos.ok() ? subcarpetas.error() : archivos.error();
            _error(u"Error cargando contenido: "_s + AlmacenArchivos::descripcion(e));
        }
        co_return;
    }
    QList<json> visibles;
    bool derechosFallidos = false;
    QString fallo;
    // A folder with no subfolders saves the query for rights.
    if (!subcarpetas->isEmpty()) {
        json p = json::object();
        p["p_usuario_id"] = _almacen->usuarioId().toStdString();
        const auto derechos = co_await _almacen->cliente()->rpc(u"permisos_efectivos_usuario"_s, p);
        if (!yo)
            co_return;
        if (derechos.ok()) {
            visibles = subcarpetasVisibles(subcarpetas.valor(), derechos->datos);
            QStringList ids;
            for (const json& s : subcarpetas.valor())
                ids << AlmacenArchivos::texto(s, "id");
            QStringList flags;
            for (const json& s : visibles)
                flags << AlmacenArchivos::texto(s, "id");
            CarpetaScreenInterno::registrar(u"[carpeta] subcarpetas: "_s + ids.join(u", "_s));
            CarpetaScreenInterno::registrar(
                u"[carpeta] filas de derechos: "_s +
                QString::number(derechos->datos.is_array() ? derechos->datos.size() : 0));
            CarpetaScreenInterno::registrar(u"[carpeta] visibles: "_s + flags.join(u", "_s));
            // Holds the subfolders of the last listing read, including the hidden ones, which are
            // recorded as false.
            _visibles.clear();
            for (const QString& s : ids)
                _visibles.insert(s, flags.contains(s));
        } else {
            // Without rights no subfolder is shown, but the files are. The listing is not cached,
            // so the next visit asks again.
            derechosFallidos = true;
            fallo = AlmacenArchivos::descripcion(derechos.error());
        }
    }
    // Lo leído vale para su carpeta aunque ya no sea la que se ve: se guarda, pero solo se enseña si lo es.
    if (!derechosFallidos)
        _cache.insert(carpeta, Contenido{archivos.valor(), visibles});
    // The counter rejects an older request, and the second test covers the case where the folder
    // has changed but its own load has not begun.
    if (solicitud != _solicitud || carpeta != _carpetaIdActual)
        co_return;
    _archivos = archivos.valor();
    _subcarpetas = visibles;
    _cargando = false;
    _construirContenido();
    // Reported after the rebuild, when the files that could be read are already on screen.
    if (derechosFallidos)
        _error(u"Error cargando contenido: "_s + fallo);
}

void CarpetaScreen::abrirSubcarpeta(const QString& id, const QString& nombre)
{
    (void)nombre;
    // Changed before the two calls, which work on the new folder from their first line. The path
    // chips come through here too, so this also serves to go back up.
    _carpetaIdActual = id;
    cargarRuta(id);
    cargarContenido();
}

// Goes to a written path. If its root is the one on show, the screen moves by itself; otherwise
// the destination is handed to whoever created the screen.
QCoro::Task<> CarpetaScreen::irARuta(DestinoRuta destino)
{
    QPointer<CarpetaScreen> yo(this);
    if (!_ruta.isEmpty() && _ruta.first().id == destino.raizId) {
        cerrarVisor();
        // When the folder is already open nothing is read again, and the search below works on the
        // rows in memory.
        if (destino.carpetaId != _carpetaIdActual) {
            _carpetaIdActual = destino.carpetaId;
            cargarRuta(destino.carpetaId);
            co_await cargarContenido();
            if (!yo)
                co_return;
        }
        // No file in the destination means that arriving at the folder was all that was asked.
        if (!destino.archivoId)
            co_return;
        for (const json& f : _archivos)
            if (AlmacenArchivos::texto(f, "id") == *destino.archivoId) {
                co_await abrirArchivo(f);
                co_return;
            }
        // The file is not in this listing, so the user is left in the folder with no message.
        co_return;
    }
    if (_alAbrirDestino)
        co_await _alAbrirDestino(std::move(destino));
}

// ---------------------------------------------------------------------------------------------
// Visores

QCoro::Task<> CarpetaScreen::abrirArchivo(json fila)
{
    QPointer<CarpetaScreen> yo(this);
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    _abriendo = true;
    // Starting at zero, and not at empty, shows the bar as a measured one from the first moment.
    _progreso = 0.0;
    _fijarProgreso();
    // La descarga va a un fichero propio de la caché del usuario, que vive lo que el visor.
    const auto carpeta = Carpetas::cachePropia(u"archivos"_s);
    // QTemporaryFile replaces the X part with characters of its own, so opening the same name
    // twice gives two different files, and it deletes the file when the object is destroyed.
    auto fichero =
        std::make_shared<QTemporaryFile>(QDir(carpeta.value_or(Carpetas::temporal()))
                                             .filePath(u"XXXXXX-"_s + AlmacenArchivos::nombreSeguro(nombre)));
    // If there is no cache folder the file is not even opened; the temporary path above serves
    // just to build the object.
    if (!carpeta || !fichero->open()) {
        _abriendo = false;
        _progreso.reset();
        _fijarProgreso();
        _error(u"Error abriendo archivo: no se pudo escribir en la caché"_s);
        co_return;
    }
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.tiempoLimiteMs = tiempoSinDatosMs;
    opciones.corte = this;
    // The function keeps the guarded pointer because it can be called when the screen has gone. A
    // total of zero or less means an unknown size and leaves the bar where it was; 50 of 200 gives
    // 0.25.
    opciones.progreso = [yo](qint64 hechos, qint64 total) {
        if (!yo || total <= 0)
            return;
        yo->_progreso = static_cast<double>(hechos) / static_cast<double>(total);
        yo->_fijarProgreso();
    };
    const auto r = co_await _almacen->descargarArchivo(fila, fichero.get(), std::move(opciones));
    if (!yo)
        co_return;
    // The layer is taken down before the outcome is looked at, so that neither the error message
    // nor the viewer appears with the progress still on.
    _abriendo = false;
    _progreso.reset();
    _fijarProgreso();
    if (!r.ok()) {
        _error(u"Error abriendo archivo: "_s + AlmacenArchivos::descripcion(r.error()));
        co_return;
    }
    // Pushes out what is still in the buffer, since the size and the mapping below must see the
    // complete file.
    fichero->flush();
    const qint64 tam = fichero->size();
    QByteArray bytes;
    // A file of zero bytes cannot be mapped, so it goes on to its viewer with an empty array.
    if (tam > 0) {
        uchar* mapa = fichero->map(0, tam);
        if (!mapa) {
            _error(u"Error abriendo archivo: "_s + fichero->errorString());
            co_return;
        }
        // fromRawData copies nothing: the array points into the mapping and is valid only while
        // fichero is alive. Anyone who keeps the bytes for longer has to keep the file too.
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), tam);
    }
    const QString tipo = tipoDe(nombre);
    if (tipo == u"mp4" || tipo == u"mov" || tipo == u"avi") {
        Navegador* navegador = Navegador::raizDe(this);
        if (!navegador) {
            _error(u"Error abriendo archivo: sin ventana"_s);
            co_return;
        }
        auto* video = new VisorVideoScreen(bytes, nombre, {});
        video->setObjectName(u"visorVideo"_s);
        // The video is a page of its own in the Navegador and not a widget in _capaVisor, so
        // _visor stays empty and _tipoVisor alone says that something is open.
        QPointer<Ruta> pagina = navegador->empujar(video);
        _tipoVisor = tipo;
        emit visorCambiado();
        // The wait also keeps fichero, which lives in the coroutine frame, and so the mapping the
        // video reads lasts until its page closes.
        if (pagina)
            co_await pagina->resultado();
        if (!yo)
            co_return;
        _tipoVisor.clear();
        emit visorCambiado();
        co_return;
    }
    QWidget* visor = nullptr;
    if (tipo == u"pdf") {
        auto* marco = new CarpetaScreenInterno::MarcoPagina;
        auto* capa = new QVBoxLayout(marco);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* pdf = new VisorPDFScreen(
            bytes, nombre, [this] { cerrarVisor(); }, marco);
        pdf->setObjectName(u"visorPdf"_s);
        capa->addWidget(pdf);
        visor = marco;
    } else if (tipo == u"jpg" || tipo == u"jpeg" || tipo == u"png" || tipo == u"gif") {
        _indiceInicialImagen = indiceEnGaleria(_archivos, fila);
        QPointer<AlmacenArchivos> almacen = _almacen;
        // The folder is copied so that the gallery goes on asking for the one it was opened from,
        // even if the screen moves to another.
        const QString idCarpeta = _carpetaIdActual;
        auto* galeria = new VisorImagenScreen(
            [almacen, idCarpeta] { return CarpetaScreenInterno::galeria(almacen, idCarpeta); },
            _indiceInicialImagen, [this] { cerrarVisor(); });
        galeria->setObjectName(u"visorImagen"_s);
        visor = galeria;
    } else if (tipo == u"html" || tipo == u"htm") {
        // The conversion to QString makes a copy, so this viewer does not depend on the mapped
        // file.
        auto* html = new VisorHtmlScreen(
            nombre, QString::fromUtf8(bytes), [this] { cerrarVisor(); }, false);
        html->setObjectName(u"visorHtml"_s);
        visor = html;
    } else {
        visor = _panelSinVisor(nombre);
    }
    // Has to come before the next assignment: closing takes away whatever _ficheroVisor holds, and
    // in the opposite order the new viewer would lose its file.
    cerrarVisor();
    _ficheroVisor = fichero;
    _mostrarVisor(visor, tipo);
}

QWidget* CarpetaScreen::_panelSinVisor(const QString& nombre)
{
    using namespace CarpetaScreenInterno;
    auto* panel = new PanelSinVisor;
    panel->setObjectName(u"visorNoSoportado"_s);
    auto* capa = new QVBoxLayout(panel);
    capa->setAlignment(Qt::AlignCenter);
    capa->setSpacing(18);
    capa->addSpacing(60);
    auto* texto =
        rotulo(u"No hay visor para \""_s + nombre + u'"', 16, T::textoSinVisor, panel, QFont::Medium);
    texto->setObjectName(u"textoSinVisor"_s);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    capa->addWidget(texto, 0, Qt::AlignHCenter);
    auto* cerrar = new QPushButton(u"Cerrar"_s, panel);
    cerrar->setObjectName(u"cerrarSinVisor"_s);
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QPushButton::clicked, this, [this] { cerrarVisor(); });
    capa->addWidget(cerrar, 0, Qt::AlignHCenter);
    return panel;
}

void CarpetaScreen::_mostrarVisor(QWidget* visor, const QString& tipo)
{
    _visor = visor;
    _tipoVisor = tipo;
    // Adding it to the layout makes it a child of the layer, which becomes its owner and gives it
    // its size.
    _capaVisor->layout()->addWidget(visor);
    _capaVisor->show();
    _capaVisor->raise();
    // The viewer gets the keys first, and the ones it does not use climb to keyPressEvent of the
    // screen.
    visor->setFocus();
    emit visorCambiado();
}

void CarpetaScreen::cerrarVisor()
{
    // With nothing open it returns without a signal, so it can be called just in case, as
    // abrirArchivo does before showing another viewer.
    if (!_visor && _tipoVisor.isEmpty())
        return;
    // El fichero (y su mapa, del que lee el visor) se suelta cuando el visor ya no existe; el visor se
    // borra fuera de la pila de la llamada, porque quien cierra puede ser él mismo.
    auto fichero = std::move(_ficheroVisor);
    if (QWidget* visor = _visor.data()) {
        visor->hide();
        // When this function returns, the copy held by the connection is what keeps the file. It
        // is released with the connection, once the viewer has been destroyed.
        connect(visor, &QObject::destroyed, visor, [fichero] { (void)fichero; });
        visor->deleteLater();
    }
    _visor.clear();
    _tipoVisor.clear();
    _capaVisor->hide();
    // Hiding the layer would leave the keyboard without a clear owner, so the screen takes the
    // focus back.
    setFocus();
    emit visorCambiado();
}

// ---------------------------------------------------------------------------------------------
// Subidas

QCoro::Task<bool> CarpetaScreen::_guardarUno(QString ruta, QString nombre, QString carpetaId, bool unico)
{
    QPointer<CarpetaScreen> yo(this);
    auto fichero = std::make_shared<QFile>(ruta);
    if (!fichero->open(QIODevice::ReadOnly)) {
        if (unico)
            _error(u"No se pudo leer el archivo"_s);
        else
            _error(u"Error subiendo "_s + ruta + u": "_s + fichero->errorString());
        co_return false;
    }
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.tiempoLimiteMs = tiempoSinDatosMs;
    opciones.corte = this;
    if (unico)
        opciones.progreso = [yo](qint64 hechos, qint64 total) {
            if (!yo || total <= 0)
                return;
            yo->_progreso = static_cast<double>(hechos) / static_cast<double>(total);
            yo->_fijarProgreso();
        };
    // The store receives a bare pointer to the open file, which the coroutine frame keeps alive
    // until the answer comes.
    const auto r =
        co_await _almacen->guardarArchivoSubido(carpetaId, nombre, fichero.get(), std::move(opciones));
    // With the screen gone nobody can be told anything; false is returned and the callers check
    // their own pointer too.
    if (!yo)
        co_return false;
    if (!r.ok()) {
        CarpetaScreenInterno::registrar(u"[archivos] Error subiendo \""_s + nombre + u"\": "_s +
                                        r.error().error.texto());
        if (unico)
            _error(u"Error subiendo archivo: "_s + AlmacenArchivos::motivoError(r.error()));
        else
            _error(u"Error subiendo "_s + ruta + u": "_s + AlmacenArchivos::motivoError(r.error()));
        co_return false;
    }
    co_return true;
}

QCoro::Task<> CarpetaScreen::subirArchivo()
{
    QPointer<CarpetaScreen> yo(this);
    // A second single upload is refused while one is running, because they would share the same
    // progress members.
    if (!puedeEditar() || _subiendo)
        co_return;
    auto& elegir = CarpetaScreenInterno::selector();
    const QString ruta = elegir ? elegir(this)
                                : DialogoArchivos::abrir(this, u"Subir archivo"_s, QString(),
                                                         DialogoArchivos::Clase::Documento);
    // The dialog runs its own event loop, in which the screen may be closed, so the pointer is
    // checked first. An empty path means that the user cancelled.
    if (!yo || ruta.isEmpty())
        co_return;
    // Fixed before the upload, since the user's folder may be another one by the time it ends.
    const QString carpeta = _carpetaIdActual;
    _subiendo = true;
    _lote.reset();
    _actual.reset();
    _progreso.reset();
    _fijarProgreso();
    const bool ok = co_await _guardarUno(ruta, QFileInfo(ruta).fileName(), carpeta, true);
    if (!yo)
        co_return;
    if (ok) {
        // Without removing the entry, cargarContenido would answer from the cache and the new file
        // would not appear.
        _cache.remove(carpeta);
        co_await cargarContenido();
        if (!yo)
            co_return;
        _exito(u"Archivo subido correctamente"_s);
    }
    // Lowered after the reload, so the layer covers the screen until the list already includes the
    // file.
    _subiendo = false;
    _progreso.reset();
    _fijarProgreso();
}

QCoro::Task<> CarpetaScreen::subirArchivosDesdeDrag(QStringList rutas, QString carpetaId)
{
    QPointer<CarpetaScreen> yo(this);
    if (rutas.isEmpty() || !puedeEditar())
        co_return;
    // Las carpetas no se suben: se dicen por su nombre y se sigue con los archivos.
    QStringList archivos;
    QStringList carpetas;
    // The check asks the disk about each path, because a drop from the desktop mixes files and
    // folders in one list.
    for (const QString& r : rutas) {
        if (QFileInfo(r).isDir())
            carpetas << QFileInfo(r).fileName();
        else
            archivos << r;
    }
    if (!carpetas.isEmpty())
        _mensaje(u"No se suben carpetas: "_s + carpetas.join(u", "_s), TokensCarpeta::aviso,
                 CarpetaScreenInterno::glifoAviso);
    if (archivos.isEmpty())
        co_return;
    _subiendo = true;
    _lote = static_cast<int>(archivos.size());
    _actual = 0;
    _progreso.reset();
    _fijarProgreso();
    // The files go up one after another. A failure is announced by _guardarUno and the loop goes
    // on with the next.
    for (const QString& ruta : archivos) {
        // Raised before the upload so the count starts at one: with three files the first title
        // reads "1 de 3".
        _actual = *_actual + 1;
        _fijarProgreso();
        // The later of the two kinds of slash marks the start of the name: in "C:\fotos\a.png" it
        // is at 8 and the name runs from 9. With no slash both searches give -1 and the whole text
        // is used.
        const QString nombre = ruta.mid(std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\')) + 1);
        (void)co_await _guardarUno(ruta, nombre, carpetaId, false);
        if (!yo)
            co_return;
    }
    // The entry is removed even if the user has moved elsewhere, so that going back to that folder
    // reads it again.
    _cache.remove(carpetaId);
    // Another folder may be on show by now, and reloading that one would bring nothing new.
    if (carpetaId == _carpetaIdActual) {
        co_await cargarContenido();
        if (!yo)
            co_return;
    }
    _exito(u"Archivos subidos correctamente"_s);
    _subiendo = false;
    _lote.reset();
    _actual.reset();
    _fijarProgreso();
}

QCoro::Task<> CarpetaScreen::crearSubcarpetaAqui()
{
    QPointer<CarpetaScreen> yo(this);
    if (!puedeEditar())
        co_return;
    // The form may stay open for a long time, so the folder is noted now and the subfolder is
    // created in the one from which it was asked for.
    const QString carpeta = _carpetaIdActual;
    const bool creada = co_await crearSubcarpeta(carpeta, this, _almacen);
    if (!yo || !creada)
        co_return;
    // As with uploads, the stored listing goes first, and the reload happens only if that folder
    // is still on show.
    _cache.remove(carpeta);
    if (carpeta == _carpetaIdActual)
        co_await cargarContenido();
}
