/*
 * Draws the template panel: a tree of collapsible group sections holding template cards, inserted
 * by click and moved by drag. PanelPlantillas rebuilds its whole view whenever the store emits its
 * change signal, so widgets take their data once, at construction, and are replaced instead of
 * updated. Clicks, menus and drops flow the other way, from a card, header or list through the
 * panel into the store. What must outlive a rebuild (open state, counts halfway through an
 * animation, thumbnails) is kept in the panel under the group's or template's id. Renames,
 * deletions and creations are coroutines that ask first, then call the store and report a failure
 * through the panel's error callback.
 */
#include "PanelPlantillas.h"

#include "TokensPlantillas.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Editor/Lienzo/MimePlantilla.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TPl = TokensPlantillas;
using IdGrupo = PlantillasDiagrama::IdGrupo;

namespace TextosPlantillas {

// Says where the contents of a deleted group go. With a parent, everything goes to it. Without
// one, templates fall to "Sin grupo" and subgroups rise to the first level, and that second half
// is left out when there are no subgroups.
QString fraseDestino(int subgrupos, const std::optional<QString>& padre)
{
    if (padre)
        return u"a «"_s + *padre + u"»"_s;
    if (subgrupos == 0)
        return u"a \"Sin grupo\""_s;
    return u"al primer nivel y a \"Sin grupo\""_s;
}

// Joins the parts that are not zero, each with its own singular or plural. With 1 template, 2
// subgroups and parent "A" it gives: Sus 1 plantilla y 2 subgrupos no se borran: pasan a «A». With
// both counts at zero the parent plays no part and the text says that the group is empty.
QString mensajeBorrarGrupo(const QString& nombre, int plantillas, int subgrupos,
                           const std::optional<QString>& padre)
{
    QStringList partes;
    if (plantillas > 0)
        partes << QString::number(plantillas) + u" plantilla"_s + (plantillas == 1 ? QString() : u"s"_s);
    if (subgrupos > 0)
        partes << QString::number(subgrupos) + u" subgrupo"_s + (subgrupos == 1 ? QString() : u"s"_s);
    if (partes.isEmpty())
        return u"\""_s + nombre + u"\" está vacío."_s;
    return u"Sus "_s + partes.join(u" y "_s) + u" no se borran: pasan "_s + fraseDestino(subgrupos, padre) +
           u"."_s;
}

} // namespace TextosPlantillas

namespace PanelPlantillasInterno {

// Un nombre en dos líneas como mucho: la primera hasta el último espacio que cabe (o cortada donde no
// quepa si no hay ninguno), la segunda con el resto y puntos suspensivos. Sin segunda línea si cabe en una.
std::pair<QString, QString> dosLineas(const QFontMetrics& fm, const QString& nombre, int ancho)
{
    if (fm.horizontalAdvance(nombre) <= ancho)
        return {nombre, QString()};
    qsizetype corte = nombre.size();
    // Shortens one character at a time but never below one, so the first line keeps something even
    // when the width is too small for a single letter.
    while (corte > 1 && fm.horizontalAdvance(nombre.left(corte)) > ancho)
        --corte;
    // Looks for the space only inside the part that fits. If "Datos de cliente" has room for
    // "Datos de cl", the last space is at index 8: the first line is "Datos de" and the rest, once
    // trimmed, is "cliente". A space at index 0 does not count, because it would leave the first
    // line empty.
    const qsizetype espacio = nombre.left(corte).lastIndexOf(u' ');
    if (espacio > 0)
        corte = espacio;
    return {nombre.left(corte), fm.elidedText(nombre.mid(corte).trimmed(), Qt::ElideRight, ancho)};
}

// Los descendientes de `w` de la clase de C++ `P` (las piezas del panel no llevan Q_OBJECT).
template <typename P> QList<P*> piezas(const QWidget* w)
{
    QList<P*> r;
    // Walks the whole subtree on each call, so nested sections and the cards inside closed
    // sections are found too.
    for (QWidget* h : w->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<P*>(h))
            r.append(p);
    return r;
}

// Id 7 gives "grupo_7" and no id gives "grupo_null", which no number can produce. The same text
// serves as the suffix of object names and as the key of _cuentasAntes and _abiertasAntes, so it
// has to stay stable from one rebuild to the next.
QString clave(IdGrupo id)
{
    return id ? u"grupo_"_s + QString::number(*id) : u"grupo_null"_s;
}

// A set or a screen decides the icon before the element is looked at. A null element fails the
// three casts and ends at the generic icon, so nothing has to be checked beforehand.
IconoMaterial iconoTipo(const PlantillaDiagrama& p)
{
    if (p.conjunto())
        return TPl::conjunto;
    if (p.pantalla())
        return TPl::pantalla;
    if (std::dynamic_pointer_cast<const ElementoBoton>(p.elemento()))
        return TPl::boton;
    if (std::dynamic_pointer_cast<const ElementoParametro>(p.elemento()))
        return TPl::parametro;
    if (std::dynamic_pointer_cast<const ElementoTexto>(p.elemento()))
        return TPl::texto_;
    return TPl::elemento;
}

// Replaces the alpha that the colour already had instead of multiplying it; `a` goes from 0 to 1.
QColor conAlfa(QRgb c, double a)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(static_cast<float>(a));
    return r;
}

// El trozo que sigue al puntero al arrastrar: un chip blanco levantado e inclinado.
QPixmap ficha(const QString& nombre, const QImage& miniatura, qreal dpr, bool deGrupo)
{
    const QFont fuente = deGrupo ? Tokens::fuente(13, 600) : Tokens::fuente(11.5, 600);
    // A group chip grows with its name, while a template chip is always 150 wide and elides the
    // name instead. The 14 of margin leaves room for the tilted corners and for the shadow, which
    // reaches 7 below the box.
    const int ancho = deGrupo ? 28 + QFontMetrics(fuente).horizontalAdvance(nombre) + 16 : 150;
    const int alto = deGrupo ? 36 : 70;
    const int margen = 14;
    // The pixmap is created in physical pixels and then told its ratio, so everything below is
    // drawn in logical units and stays sharp on dense screens.
    QPixmap px(QSize(ancho + 2 * margen, alto + 2 * margen) * dpr);
    px.setDevicePixelRatio(dpr);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(margen + ancho / 2.0, margen + alto / 2.0);
    // QPainter rotates in degrees: -0.04 radians is about -2.3, a slight turn to the left. The
    // translations before and after it make the chip turn around its centre and not around its
    // corner.
    p.rotate(-0.04 * 180.0 / M_PI);
    p.translate(-ancho / 2.0, -alto / 2.0);
    const QRectF caja(0, 0, ancho, alto);
    p.setPen(Qt::NoPen);
    // The shadow is four translucent boxes, from the largest to the smallest, moved down by 3.
    // With i = 4 the box grows 4 to the sides, 1 above and 7 below. Where they overlap the alpha
    // adds up, which darkens the shadow towards the chip.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(conAlfa(TPl::sombra, 0.05));
        p.drawRoundedRect(caja.adjusted(-i, -i + 3, i, i + 3), 12 + i, 12 + i);
    }
    p.setBrush(QColor::fromRgba(TPl::fondo));
    p.drawRoundedRect(caja, deGrupo ? 10 : 12, deGrupo ? 10 : 12);
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(TPl::texto));
    if (deGrupo) {
        TPl::carpeta.pintar(p, QRectF(10, 9, 18, 18), 18, QColor::fromRgba(TPl::acento));
        p.drawText(QRectF(32, 0, ancho - 40, alto), Qt::AlignVCenter | Qt::AlignLeft, nombre);
    } else {
        // Measures 138 by 44, the same size that TarjetaPlantilla::arrastrar asks of the
        // thumbnail; change both together. The image is centred by its logical size, so it must
        // arrive with its pixel ratio already set.
        const QRectF vista(6, 6, ancho - 12, 44);
        p.fillRect(vista, QColor::fromRgba(TPl::fondoVista));
        if (!miniatura.isNull()) {
            const QSizeF s = miniatura.deviceIndependentSize();
            p.drawImage(QPointF(vista.x() + (vista.width() - s.width()) / 2,
                                vista.y() + (vista.height() - s.height()) / 2),
                        miniatura);
        }
        p.drawText(QRectF(8, 50, ancho - 16, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(fuente).elidedText(nombre, Qt::ElideRight, ancho - 16));
    }
    return px;
}

// ─── Tarjeta de una plantilla ────────────────────────────────────────────────────────────────────

class TarjetaPlantilla final : public QWidget
{
public:
    // The card keeps its own template and does not follow the store: a changed template arrives in
    // a new card when the panel rebuilds. The height is 56 of preview, 8 of gap and 40 of name,
    // numbers that rectOpciones and paintEvent repeat and that must change with it.
    TarjetaPlantilla(PanelPlantillas* panel, PlantillaDiagrama plantilla, QWidget* padre)
        : QWidget(padre), _panel(panel), _plantilla(std::move(plantilla))
    {
        setObjectName(u"_TarjetaPlantilla_"_s + QString::number(_plantilla.id()));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::OpenHandCursor);
        setFixedHeight(56 + 8 + 40);
        setToolTip(QString());
    }
    const PlantillaDiagrama& plantilla() const { return _plantilla; }
    // One rectangle serves for painting the icon, for its tooltip and for telling a click on the
    // options from a click that inserts. In a card 200 wide it starts at (170, 70) and measures 26
    // by 28.
    QRect rectOpciones() const { return {width() - 30, 56 + 8 + 6, 26, 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(_arrastrando ? TPl::alfaArrastrado : 1.0);
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(underMouse() ? conAlfa(TPl::acento, 0.5) : QColor::fromRgba(TPl::bordeTarjeta), 1));
        p.setBrush(QColor::fromRgba(TPl::fondo));
        p.drawRoundedRect(caja, 12, 12);
        const QRect vista(1, 1, width() - 2, 56);
        QPainterPath arriba;
        arriba.addRoundedRect(QRectF(vista), 11, 11);
        p.save();
        // The clip rounds the preview so that it does not cover the corners of the border. The
        // matching restore has to come before the icon and the name, which lie outside this path
        // and would not be seen.
        p.setClipPath(arriba);
        p.fillRect(vista, QColor::fromRgba(TPl::fondoVista));
        const qreal dpr = devicePixelRatioF();
        // The size is asked for in physical pixels: a card 200 wide has a preview of 198 by 56,
        // which leaves 186 by 48 and, at ratio 2, an image of 372 by 96. Painting often is cheap
        // because the panel remembers the last image of each template.
        const QImage img =
            _panel ? _panel->miniatura(_plantilla, (vista.size() - QSize(12, 8)) * dpr) : QImage();
        if (!img.isNull()) {
            // The ratio is set on a copy, since the image came from the panel's cache and is const
            // here.
            QImage i = img;
            i.setDevicePixelRatio(dpr);
            const QSizeF s = i.deviceIndependentSize();
            p.drawImage(QPointF(vista.x() + (vista.width() - s.width()) / 2,
                                vista.y() + (vista.height() - s.height()) / 2),
                        i);
        }
        p.restore();
        const int y = 56 + 8;
        iconoTipo(_plantilla).pintar(p, QRectF(10, y + 6, 14, 14), 14, QColor::fromRgba(TPl::gris));
        const QFont fuente = Tokens::fuente(12.5, 500);
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(TPl::texto));
        const QRect texto(30, y, width() - 30 - 34, 36);
        const QFontMetrics fm(fuente);
        // Dos líneas como mucho, con puntos suspensivos.
        const auto [linea1, linea2] = dosLineas(fm, _plantilla.nombre(), texto.width());
        p.drawText(QRect(texto.x(), texto.y(), texto.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   linea1);
        if (!linea2.isEmpty())
            p.drawText(QRect(texto.x(), texto.y() + fm.height(), texto.width(), fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, linea2);
        TPl::opciones.pintar(p, QRectF(rectOpciones()).adjusted(4, 5, -4, -5), 17,
                             QColor::fromRgba(TPl::gris));
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        // The event ends here in both cases, so QWidget's own tooltip handling never runs. Outside
        // the options, any tip still on screen is hidden.
        if (e->type() == QEvent::ToolTip) {
            auto* h = static_cast<QHelpEvent*>(e);
            if (rectOpciones().contains(h->pos()))
                QToolTip::showText(h->globalPos(), u"Opciones"_s, this, rectOpciones());
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // While _inicio has a value, the press may still become a click or a drag. Whichever
        // happens first clears it, so one press never does both.
        if (e->button() == Qt::LeftButton)
            _inicio = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!_inicio || !(e->buttons() & Qt::LeftButton))
            return;
        if ((e->position().toPoint() - *_inicio).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the drag starts, so a release that arrives afterwards is not taken for a
        // click and does not insert the template.
        _inicio.reset();
        arrastrar();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!_inicio || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
            return;
        _inicio.reset();
        if (rectOpciones().contains(e->position().toPoint())) {
            menu();
            return;
        }
        if (_panel)
            _panel->_insertar(_plantilla);
    }

private:
    // QDrag::exec does not return until the drop, and events keep running meanwhile. The drop can
    // change the store, which rebuilds the panel and may destroy this card, so after exec no
    // member may be touched until the QPointer has been checked.
    void arrastrar()
    {
        QPointer<TarjetaPlantilla> yo(this);
        auto* drag = new QDrag(this);
        drag->setMimeData(new MimePlantilla(_plantilla));
        const qreal dpr = devicePixelRatioF();
        // The cache holds a single size per template, so this request takes the place of the
        // card's own image, which is made again at its next painting.
        QImage img = _panel ? _panel->miniatura(_plantilla, QSize(138, 44) * dpr) : QImage();
        img.setDevicePixelRatio(dpr);
        drag->setPixmap(ficha(_plantilla.nombre(), img, dpr, false));
        // The pointer holds the chip at the middle of its width: 14 is the margin of ficha and 75
        // is half of 150. The 28 falls at the middle of the preview, 6 + 44 / 2.
        drag->setHotSpot(QPoint(14 + 75, 14 + 28));
        _arrastrando = true;
        update();
        // The returned action is ignored. Within the panel, the move is made by
        // ListaSecciones::dropEvent through the store, and this card has nothing to remove.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        if (!yo)
            return;
        _arrastrando = false;
        update();
    }
    void menu()
    {
        auto* m = new QMenu(this);
        m->setObjectName(u"menuPlantilla"_s);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->addAction(itemMenuEditor(u"renombrar"_s, TPl::editar, u"Renombrar"_s, false, m));
        m->addAction(itemMenuEditor(u"borrar"_s, TPl::borrar, u"Eliminar"_s, true, m));
        QPointer<PanelPlantillas> panel = _panel;
        const PlantillaDiagrama plantilla = _plantilla;
        // The handler keeps its own template and a guarded panel pointer, so it needs nothing from
        // the card. Any key other than "renombrar" ends in the deletion branch: a new menu entry
        // needs its own case before it.
        connect(m, &QMenu::triggered, this, [panel, plantilla](QAction* a) {
            if (!panel)
                return;
            if (a->data().toString() == u"renombrar"_s)
                panel->_renombrarPlantilla(plantilla);
            else
                panel->_borrarPlantilla(plantilla);
        });
        m->popup(mapToGlobal(rectOpciones().bottomLeft()));
    }

    QPointer<PanelPlantillas> _panel;
    PlantillaDiagrama _plantilla;
    std::optional<QPoint> _inicio;
    bool _arrastrando = false;
};

// ─── Hueco de una sección vacía ──────────────────────────────────────────────────────────────────

class HuecoVacio final : public QWidget
{
public:
    explicit HuecoVacio(QString texto, QWidget* padre) : QWidget(padre), _texto(std::move(texto))
    {
        setObjectName(u"_HuecoVacio"_s);
        setFixedHeight(46);
    }
    const QString& texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TPl::bordeTarjeta), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.setFont(Tokens::fuente(12));
        p.setPen(QColor::fromRgba(TPl::pista));
        p.drawText(rect(), Qt::AlignCenter, _texto);
    }

private:
    QString _texto;
};

// Los subgrupos, sangrados tras una raya fina a su izquierda.
class Anidadas final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The line covers x from 4 to 5.5, inside the left margin of 12 that SeccionGrupo gives
        // this widget's layout, so the nested sections never cover it.
        p.fillRect(QRectF(4, 2, 1.5, height() - 4), QColor::fromRgba(TPl::regla));
    }
};

// ─── Cabecera de una sección ─────────────────────────────────────────────────────────────────────

class CabeceraGrupo final : public QWidget
{
public:
    // The count is fixed for the life of the header: a new count comes with a new header, and
    // cambiarCuenta only animates the passage from the old number. The three animations do nothing
    // but repaint; the state they show belongs to the section and the store.
    CabeceraGrupo(SeccionGrupo* seccion, std::optional<GrupoPlantillas> grupo, bool abierta, int cuenta,
                  bool arrastrable, QWidget* padre)
        : QWidget(padre), _seccion(seccion), _grupo(std::move(grupo)), _cuenta(cuenta),
          _arrastrable(arrastrable), _giro(new Animacion(200ms, this)), _opciones(new Animacion(140ms, this)),
          _cambioCuenta(new Animacion(std::chrono::milliseconds(PanelPlantillas::cambioCuentaMs), this)),
          _consejo(new Temporizador(this))
    {
        setObjectName(u"cabeceraGrupo_"_s + clave(_grupo ? IdGrupo(_grupo->id) : IdGrupo{}));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(36);
        // Set before connecting, so the chevron starts in its place without asking for a repaint.
        _giro->setValor(abierta ? 1 : 0);
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_opciones, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_cambioCuenta, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _consejo->setUnaVez(true);
        _consejo->setIntervalo(std::chrono::milliseconds(PanelPlantillas::esperaConsejoMs));
        // The pointer may have left, or the header may have been hidden, during the wait, so both
        // are checked on firing. The tip appears at the last known position and goes away when the
        // pointer leaves the name or after 4 seconds.
        connect(_consejo, &Temporizador::disparado, this, [this] {
            if (_punteroNombre && isVisible())
                QToolTip::showText(mapToGlobal(*_punteroNombre), nombre(), this, rectNombre(), 4000);
        });
    }
    // Without a group the rectangle is empty and contains no point, which is enough to leave "Sin
    // grupo" without the options' tooltip or click.
    QRect rectOpciones() const { return _grupo ? QRect(width() - 34, (height() - 28) / 2, 30, 28) : QRect(); }
    // La franja del nombre, donde sale su consejo.
    QRect rectNombre() const
    {
        // 56 in all: 8 of margin, 16 of chevron, 6 of gap, 18 of icon and 8 of gap. Taking away
        // another 42 on the right gives the same width as anchoNombre: a header 300 wide leaves
        // 202 in both. If one sum changes, the tip's strip and the painted name stop matching.
        const int x = 8 + 16 + 6 + 18 + 8;
        return QRect(x, 0, std::max(0, width() - x - 42), height());
    }
    // La cuenta pasa de `anterior` a la de ahora: la vieja mengua y la nueva crece, desde `progreso`.
    void cambiarCuenta(int anterior, double progreso)
    {
        _cuentaAnterior = anterior;
        _cambioCuenta->adelante(progreso);
    }
    // A snapshot that lets the next header go on where this one stops. Halfway from 3 to 4 at 0.4
    // it returns {4, 3, 0.4}; at rest both counts are equal and the progress is 1.
    PanelPlantillas::CuentaVista vistaCuenta() const
    {
        if (!_cambioCuenta->animando())
            return {_cuenta, _cuenta, 1.0};
        return {_cuenta, _cuentaAnterior, _cambioCuenta->valor()};
    }
    int cuenta() const { return _cuenta; }
    // La escala de la cuenta de ahora y la de la anterior mientras se cambian (sin cambio: 1 y 0).
    std::pair<double, double> escalasCuenta() const
    {
        if (!_cambioCuenta->animando())
            return {1.0, 0.0};
        const double t = _cambioCuenta->valor();
        return {t, 1.0 - t};
    }
    void girar(bool abierta) { abierta ? _giro->adelante() : _giro->atras(); }
    void fijarObjetivo(bool objetivo)
    {
        _objetivo = objetivo;
        update();
    }
    void fijarMenuAbierto(bool abierto)
    {
        _menuAbierto = abierto;
        refrescarOpciones();
    }
    // An open menu also counts, because the pointer goes off to the menu and the header would
    // otherwise fade its options out while they are in use.
    bool opcionesVisibles() const { return _grupo && (underMouse() || _menuAbierto); }
    QSize sizeHint() const override { return {200, 36}; }
    // The height depends on whether the name needs a second line at that width. With a font 17
    // high, one line asks for 17 + 16 = 33 and stays at the minimum of 36, and two ask for 50. The
    // 16 is the 8 above and below that paintEvent leaves around the text.
    int heightForWidth(int w) const override
    {
        const QFontMetrics fm(fuente());
        // At least 20, so that a very narrow or not yet laid out header does not measure the name
        // against a zero or negative width.
        const int ancho = std::max(20, w - anchoTexto());
        const int lineas = dosLineas(fm, nombre(), ancho).second.isEmpty() ? 1 : 2;
        return std::max(36, lineas * fm.height() + 16);
    }
    bool hasHeightForWidth() const override { return true; }
    // El nombre tal como se pinta a este ancho: una línea o dos.
    QStringList lineasNombre() const
    {
        const auto [linea1, linea2] = dosLineas(QFontMetrics(fuente()), nombre(), anchoNombre());
        return linea2.isEmpty() ? QStringList{linea1} : QStringList{linea1, linea2};
    }
    int anchoNombre() const { return std::max(0, width() - anchoTexto()); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
            refrescarOpciones();
            update();
        }
        // These moves arrive without any button pressed thanks to WA_Hover. mouseMoveEvent, with
        // no mouse tracking, only sees those made with a button down.
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverMove)
            punteroEn(static_cast<QHoverEvent*>(e)->position().toPoint());
        else if (e->type() == QEvent::HoverLeave)
            punteroFuera();
        if (e->type() == QEvent::ToolTip) {
            // El del nombre sale con su propia espera; aquí solo el de las opciones.
            auto* h = static_cast<QHelpEvent*>(e);
            if (rectOpciones().contains(h->pos()))
                QToolTip::showText(h->globalPos(), u"Opciones del grupo"_s, this, rectOpciones());
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A press cancels the wait for the name's tip, so that it does not pop up over a drag or a
        // menu.
        punteroFuera();
        if (e->button() == Qt::LeftButton)
            _inicio = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString nombre() const { return _grupo ? _grupo->nombre : u"Sin grupo"_s; }
    QFont fuente() const
    {
        QFont f = Tokens::fuente(13, 600);
        f.setItalic(!_grupo);
        return f;
    }
    int anchoTexto() const { return 8 + 16 + 6 + 18 + 8 + 8 + 34; }
    void refrescarOpciones() { opcionesVisibles() ? _opciones->adelante() : _opciones->atras(); }
    void menu();
    // Sobre el nombre empieza la espera de su consejo (si no está ya en marcha); fuera de él se cancela.
    void punteroEn(QPoint p)
    {
        if (!rectNombre().contains(p)) {
            punteroFuera();
            return;
        }
        // The position is refreshed on each move but the wait is not restarted, so the tip comes
        // out at a fixed time after entering the name, even if the pointer never rests. Nor does
        // it start again while this same name is already showing.
        _punteroNombre = p;
        if (!_consejo->activo() && !(QToolTip::isVisible() && QToolTip::text() == nombre()))
            _consejo->iniciar();
    }
    void punteroFuera()
    {
        _punteroNombre.reset();
        _consejo->detener();
    }

    // A plain pointer is enough: the section creates the header as its child, so it lives at least
    // as long.
    SeccionGrupo* _seccion;
    std::optional<GrupoPlantillas> _grupo;
    int _cuenta;
    bool _arrastrable;
    bool _objetivo = false;
    bool _menuAbierto = false;
    bool _arrastrando = false;
    std::optional<QPoint> _inicio;
    Animacion* _giro;
    Animacion* _opciones;
    Animacion* _cambioCuenta;
    int _cuentaAnterior = 0;
    Temporizador* _consejo;
    std::optional<QPoint> _punteroNombre;
};

// ─── Sección de un grupo ─────────────────────────────────────────────────────────────────────────

class SeccionGrupo final : public QWidget
{
public:
    // Builds its whole branch in one go, since each subgroup creates another SeccionGrupo inside.
    // The panel must have a store at this point: it is used without a check, and
    // PanelPlantillas::_reconstruir only gets here once the templates are loaded.
    SeccionGrupo(PanelPlantillas* panel, std::optional<GrupoPlantillas> grupo, QWidget* padre)
        : QWidget(padre), _panel(panel), _grupo(std::move(grupo)), _alto(new Animacion(220ms, this)),
          _resalte(new Animacion(160ms, this)), _apertura(new Temporizador(this))
    {
        PlantillasDiagrama* a = panel->almacen();
        const IdGrupo id = this->id();
        setObjectName(u"_SeccionGrupo_"_s + clave(id));
        _alto->setCurva(Curva::salidaCubica());
        _apertura->setUnaVez(true);
        _apertura->setIntervalo(std::chrono::milliseconds(PanelPlantillas::esperaAbrirMs));
        QPointer<SeccionGrupo> yo(this);
        // Opens the group in the store and does not move its own widgets. The height animation
        // starts only in the constructor, so the opening is seen when the panel builds the next
        // section with the new state.
        connect(_apertura, &Temporizador::disparado, this, [yo] {
            if (yo && yo->_panel && yo->_panel->almacen() && yo->isVisible())
                yo->_panel->almacen()->abrir(yo->id());
        });
        const bool abierta = a->abierto(id);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        _cabecera =
            new CabeceraGrupo(this, _grupo, abierta, a->contar(id), _grupo && a->conSubgrupos(), this);
        capa->addWidget(_cabecera);
        _contenido = new QWidget(this);
        _contenido->setObjectName(u"contenidoSeccion"_s);
        auto* dentro = new QVBoxLayout(_contenido);
        dentro->setContentsMargins(0, 4, 0, 6);
        dentro->setSpacing(6);
        // "Sin grupo" never nests anything: the first-level groups are its siblings, added by
        // ListaSecciones.
        const QList<GrupoPlantillas> hijos = _grupo ? a->hijos(_grupo->id) : QList<GrupoPlantillas>{};
        const QList<PlantillaDiagrama> plantillas = a->de(id);
        if (hijos.isEmpty() && plantillas.isEmpty()) {
            dentro->addWidget(new HuecoVacio(_grupo ? u"Arrastra plantillas aquí"_s
                                                    : u"Las plantillas nuevas aparecen aquí"_s,
                                             _contenido));
        } else {
            if (!hijos.isEmpty()) {
                auto* anidadas = new Anidadas(_contenido);
                anidadas->setObjectName(u"subgrupos"_s);
                auto* l = new QVBoxLayout(anidadas);
                l->setContentsMargins(12, 0, 0, 0);
                l->setSpacing(4);
                for (const GrupoPlantillas& h : hijos)
                    l->addWidget(new SeccionGrupo(panel, h, anidadas));
                dentro->addWidget(anidadas);
            }
            for (const PlantillaDiagrama& p : plantillas)
                dentro->addWidget(new TarjetaPlantilla(panel, p, _contenido));
        }
        capa->addWidget(_contenido);
        // Abierta o cerrada como en la vista anterior; si cambió, lo hace animando. Lo mismo su cuenta.
        const QString k = clave(id);
        const int cuenta = a->contar(id);
        // Compares with what the previous view showed. If it had 4 and now there are 5, the change
        // from 4 starts at zero. If it still has 4 but was coming from 3 at 0.4, it goes on from
        // 0.4. A group seen for the first time has no entry and does not animate.
        if (auto previa = panel->_cuentasAntes.constFind(k); previa != panel->_cuentasAntes.constEnd()) {
            if (previa->cuenta != cuenta)
                _cabecera->cambiarCuenta(previa->cuenta, 0.0);
            else if (previa->progreso < 1.0)
                _cabecera->cambiarCuenta(previa->anterior, previa->progreso);
        }
        // Written after reading the previous entry, which it overwrites with a count at rest. If
        // this header is animating when the next rebuild comes, _reconstruir replaces it with the
        // live progress.
        panel->_cuentasAntes.insert(k, {cuenta, cuenta, 1.0});
        // A group with no previous state takes the current one as its past, so a newly created
        // group appears directly open or closed. The height starts from the old state and runs to
        // the new one only when they differ.
        const bool antes = panel->_abiertasAntes.value(k, abierta);
        panel->_abiertasAntes.insert(k, abierta);
        _alto->setValor(antes ? 1 : 0);
        if (antes != abierta) {
            _cabecera->girar(abierta);
            abierta ? _alto->adelante() : _alto->atras();
        }
        connect(_alto, &Animacion::cambiado, this, [this] { ajustarAlto(); });
        connect(_resalte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        // Needed here because the starting value was set before the signal was connected; without
        // it, a closed section that does not animate would be built with its content in view.
        ajustarAlto();
    }

    IdGrupo id() const { return _grupo ? IdGrupo(_grupo->id) : IdGrupo{}; }
    const std::optional<GrupoPlantillas>& grupo() const { return _grupo; }
    CabeceraGrupo* cabecera() const { return _cabecera; }
    PanelPlantillas* panel() const { return _panel; }
    // The store is the only source of this answer. The widget may still be halfway through opening
    // or closing.
    bool abierta() const { return _panel && _panel->almacen() && _panel->almacen()->abierto(id()); }

    // Lo acepta como destino.
    bool acepta(const QMimeData* datos) const
    {
        PlantillasDiagrama* a = _panel ? _panel->almacen() : nullptr;
        if (!a)
            return false;
        if (const PlantillaDiagrama* p = MimePlantilla::de(datos))
            return p->grupoId() != id();
        if (const GrupoPlantillas* g = MimeGrupoPlantillas::de(datos))
            return a->conSubgrupos() && a->puedeMoverGrupo(a->grupo(g->id).value_or(*g), id());
        return false;
    }
    void fijarObjetivo(bool objetivo)
    {
        // ListaSecciones::mover calls this on each section at every movement of the drag. Without
        // this exit the highlight animation would be started again each time.
        if (objetivo == _objetivo)
            return;
        _objetivo = objetivo;
        _cabecera->fijarObjetivo(objetivo);
        objetivo ? _resalte->adelante() : _resalte->atras();
    }
    bool objetivo() const { return _objetivo; }
    // El puntero de un arrastre pasa por encima: abre tras la espera si está cerrada.
    void encima()
    {
        // The wait is not restarted while it runs, so moving the pointer around inside a closed
        // section does not delay its opening.
        if (!abierta() && !_apertura->activo())
            _apertura->iniciar();
    }
    void cancelarApertura() { _apertura->detener(); }
    bool aperturaPendiente() const { return _apertura->activo(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double v = _resalte->valorCurvado();
        if (v <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(conAlfa(TPl::acento, v), 1.4));
        p.setBrush(conAlfa(TPl::acento, TPl::alfaObjetivo * v));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 12, 12);
    }

private:
    // Opens and closes by limiting the content's maximum height. With a natural height of 200 and
    // the curve at 0.25, the limit is 50. Once open the limit is removed so the content can grow
    // by itself, and at zero the content is hidden so it takes no space in the layout.
    void ajustarAlto()
    {
        const double v = _alto->valorCurvado();
        _contenido->setVisible(v > 0);
        const int natural = _contenido->layout()->sizeHint().height();
        _contenido->setMaximumHeight(v >= 1 ? QWIDGETSIZE_MAX : static_cast<int>(std::lround(natural * v)));
        // The parent is the section itself; telling it that its size changed makes the layouts
        // further out move the sections below on each step.
        if (auto* l = _contenido->parentWidget())
            l->updateGeometry();
    }

    QPointer<PanelPlantillas> _panel;
    std::optional<GrupoPlantillas> _grupo;
    CabeceraGrupo* _cabecera;
    QWidget* _contenido;
    Animacion* _alto;
    Animacion* _resalte;
    Temporizador* _apertura;
    bool _objetivo = false;
};

void CabeceraGrupo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_arrastrando ? TPl::alfaArrastrado : 1.0);
    if (underMouse() && !_objetivo) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TPl::cabeceraEncima));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    const QColor gris = QColor::fromRgba(_objetivo ? TPl::acento : TPl::icono);
    // El chevron gira un cuarto de vuelta al abrirse.
    p.save();
    p.translate(8 + 8, height() / 2.0);
    p.rotate(90 * _giro->valorCurvado());
    TPl::chevron.pintar(p, QRectF(-8, -8, 16, 16), 16, QColor::fromRgba(TPl::gris));
    p.restore();
    // The folder changes its drawing halfway through the chevron's turn, not at the start.
    const bool abierta = _giro->valor() > 0.5;
    const IconoMaterial icono = !_grupo ? TPl::bandeja : (abierta ? TPl::carpetaAbierta : TPl::carpeta);
    icono.pintar(p, QRectF(8 + 16 + 6, (height() - 18) / 2.0, 18, 18), 18, gris);
    const QFont f = fuente();
    p.setFont(f);
    p.setPen(QColor::fromRgba(TPl::texto));
    const int x = 8 + 16 + 6 + 18 + 8;
    const QRect texto(x, 8, anchoNombre(), height() - 16);
    const QFontMetrics fm(f);
    // Dos líneas como mucho, con puntos suspensivos, centradas en la fila.
    const QStringList lineas = lineasNombre();
    // In a header 36 high with lines of 17, the strip is 20 and a single line starts at 8 + 3 / 2
    // = 9. With two lines in 50, the strip is 34 and they start at 8.
    int y = texto.y() + (texto.height() - int(lineas.size()) * fm.height()) / 2;
    for (const QString& linea : lineas) {
        p.drawText(QRect(texto.x(), y, texto.width(), fm.height()), Qt::AlignVCenter | Qt::AlignLeft, linea);
        y += fm.height();
    }
    // Al final: la cuenta, o las opciones mientras el puntero está encima (fundido).
    const double o = _grupo ? _opciones->valorCurvado() : 0.0;
    p.setOpacity((_arrastrando ? TPl::alfaArrastrado : 1.0) * (1 - o));
    // La píldora de un número, escalada desde su centro (al cambiar, la vieja mengua y la nueva crece).
    const QFont fc = Tokens::fuente(11, 600);
    const auto pildora = [&](int cuenta, double escala) {
        if (escala <= 0)
            return;
        const QString numero = QString::number(cuenta);
        // At least 22 wide, so a single digit of 7 (7 + 12 = 19) still gets a pill a little wider
        // than its height of 20.
        const int anchoPildora = std::max(22, QFontMetrics(fc).horizontalAdvance(numero) + 12);
        const QRectF caja(width() - 8 - anchoPildora, (height() - 20) / 2.0, anchoPildora, 20);
        p.save();
        p.translate(caja.center());
        p.scale(escala, escala);
        p.translate(-caja.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TPl::contador));
        p.drawRoundedRect(caja, 10, 10);
        p.setFont(fc);
        p.setPen(QColor::fromRgba(TPl::gris));
        p.drawText(caja, Qt::AlignCenter, numero);
        p.restore();
    };
    const auto [escala, escalaAnterior] = escalasCuenta();
    // The old count goes first so that the new one grows on top of it. At rest its scale is 0 and
    // it is not painted, so the initial value of _cuentaAnterior is never seen.
    pildora(_cuentaAnterior, escalaAnterior);
    pildora(_cuenta, escala);
    if (o > 0) {
        p.setOpacity((_arrastrando ? TPl::alfaArrastrado : 1.0) * o);
        TPl::opciones.pintar(p, QRectF(rectOpciones()).adjusted(6, 5, -6, -5), 18,
                             QColor::fromRgba(TPl::gris));
    }
}

void CabeceraGrupo::mouseMoveEvent(QMouseEvent* e)
{
    // Only real groups can be dragged, and only when the store has subgroups: both conditions are
    // already combined in _arrastrable, and the check on _grupo protects the dereferences below.
    if (!_inicio || !_arrastrable || !_grupo || !(e->buttons() & Qt::LeftButton))
        return;
    if ((e->position().toPoint() - *_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    _inicio.reset();
    QPointer<CabeceraGrupo> yo(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(new MimeGrupoPlantillas(*_grupo));
    const qreal dpr = devicePixelRatioF();
    drag->setPixmap(ficha(_grupo->nombre, {}, dpr, true));
    drag->setHotSpot(QPoint(14 + 20, 14 + 18));
    _arrastrando = true;
    update();
    // As with the cards, the drop may rebuild the panel and destroy this header before exec
    // returns, hence the check that follows.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    if (!yo)
        return;
    _arrastrando = false;
    update();
}

void CabeceraGrupo::mouseReleaseEvent(QMouseEvent* e)
{
    if (!_inicio || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    _inicio.reset();
    // On the options it opens the menu; anywhere else on the header it opens or closes the group
    // in the store. With "Sin grupo" the whole header toggles.
    if (_grupo && opcionesVisibles() && rectOpciones().contains(e->position().toPoint())) {
        menu();
        return;
    }
    if (_seccion && _seccion->panel() && _seccion->panel()->almacen())
        _seccion->panel()->almacen()->alternar(_seccion->id());
}

void CabeceraGrupo::menu()
{
    PanelPlantillas* panel = _seccion ? _seccion->panel() : nullptr;
    if (!panel || !panel->almacen() || !_grupo)
        return;
    auto* m = new QMenu(this);
    m->setObjectName(u"menuGrupo"_s);
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (panel->almacen()->conSubgrupos())
        m->addAction(itemMenuEditor(u"subgrupo"_s, TPl::nuevaCarpeta, u"Nuevo subgrupo"_s, false, m));
    m->addAction(itemMenuEditor(u"renombrar"_s, TPl::editar, u"Renombrar"_s, false, m));
    m->addAction(itemMenuEditor(u"borrar"_s, TPl::borrar, u"Eliminar grupo"_s, true, m));
    QPointer<PanelPlantillas> p(panel);
    QPointer<CabeceraGrupo> yo(this);
    // A copy, because the handler runs later and hands it to coroutines that may go on after this
    // header has been replaced.
    const GrupoPlantillas grupo = *_grupo;
    fijarMenuAbierto(true);
    connect(m, &QMenu::aboutToHide, this, [yo] {
        if (yo)
            yo->fijarMenuAbierto(false);
    });
    // What is neither "subgrupo" nor "renombrar" deletes the group, so any new entry in the menu
    // must be handled before that last branch.
    connect(m, &QMenu::triggered, this, [p, grupo](QAction* a) {
        if (!p)
            return;
        const QString v = a->data().toString();
        if (v == u"subgrupo"_s)
            p->_nuevoSubgrupo(grupo);
        else if (v == u"renombrar"_s)
            p->_renombrarGrupo(grupo);
        else
            p->_borrarGrupo(grupo);
    });
    m->popup(mapToGlobal(rectOpciones().bottomLeft()));
}

// ─── La lista con sus secciones: el destino de los arrastres ─────────────────────────────────────

class ListaSecciones final : public QWidget
{
public:
    // The store is dereferenced without a check, so the list is built only from the loaded branch
    // of _reconstruir. "Sin grupo" goes first, followed by the first-level groups, and the final
    // stretch keeps them at the top when they do not fill the area.
    explicit ListaSecciones(PanelPlantillas* panel, QWidget* padre) : QWidget(padre), _panel(panel)
    {
        setObjectName(u"listaPlantillas"_s);
        setAcceptDrops(true);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(10, 4, 10, 12);
        l->setSpacing(4);
        PlantillasDiagrama* a = panel->almacen();
        l->addWidget(new SeccionGrupo(panel, std::nullopt, this));
        for (const GrupoPlantillas& g : a->hijos(std::nullopt))
            l->addWidget(new SeccionGrupo(panel, g, this));
        l->addStretch(1);
    }

    // Sin Q_OBJECT en las piezas, findChildren<> no las distingue: se buscan por su tipo de C++.
    QList<SeccionGrupo*> secciones() const { return piezas<SeccionGrupo>(this); }
    SeccionGrupo* seccion(IdGrupo id) const
    {
        for (SeccionGrupo* s : secciones())
            if (s->id() == id)
                return s;
        return nullptr;
    }
    // There is at most one, because mover marks the destination and unmarks all the others in the
    // same pass.
    SeccionGrupo* objetivo() const
    {
        for (SeccionGrupo* s : secciones())
            if (s->objetivo())
                return s;
        return nullptr;
    }
    // Las secciones bajo `punto` (propio), de la de más dentro hacia fuera.
    QList<SeccionGrupo*> bajo(QPoint punto) const
    {
        QList<SeccionGrupo*> r;
        // childAt gives the deepest widget, a card or a header for instance, and from there it
        // climbs parent by parent to the list. Over an empty gap there is no child and the result
        // is empty.
        for (QWidget* w = childAt(punto); w && w != this; w = w->parentWidget())
            if (auto* s = dynamic_cast<SeccionGrupo*>(w); s && s->isVisible())
                r.append(s);
        return r;
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (MimePlantilla::de(e->mimeData()) || MimeGrupoPlantillas::de(e->mimeData())) {
            mover(e->position().toPoint(), e);
            // La entrada se acepta aunque el punto no sea un destino (la propia sección de lo arrastrado,
            // un hueco): si no, Qt no manda a la lista los movimientos siguientes y ninguna otra sección
            // llega a ser destino. El movimiento que sigue a la entrada dice si aquí se puede soltar.
            e->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* e) override { mover(e->position().toPoint(), e); }
    void dragLeaveEvent(QDragLeaveEvent*) override { limpiar(); }
    void dropEvent(QDropEvent* e) override
    {
        // The destination is worked out again with the point of the drop and not taken from the
        // last movement. The cleaning comes before the exit, so the highlight and the pending
        // openings also go when nobody accepts the drop.
        SeccionGrupo* s = mover(e->position().toPoint(), e);
        limpiar();
        if (!s || !_panel || !_panel->almacen())
            return;
        e->acceptProposedAction();
        PlantillasDiagrama* a = _panel->almacen();
        // The returned task is dropped on purpose: a QCoro task starts at once and goes on without
        // anyone keeping it. _intentar takes care of reporting the failure.
        if (const PlantillaDiagrama* p = MimePlantilla::de(e->mimeData()))
            _panel->_intentar(a->mover(*p, s->id()), u"No se pudo mover la plantilla"_s);
        else if (const GrupoPlantillas* g = MimeGrupoPlantillas::de(e->mimeData()))
            _panel->_intentar(a->moverGrupo(a->grupo(g->id).value_or(*g), s->id()),
                              u"No se pudo mover el grupo"_s);
    }

private:
    // El destino bajo el puntero: la sección más de dentro que lo acepta, buscando hacia fuera.
    SeccionGrupo* mover(QPoint punto, QDropEvent* e)
    {
        // A template from group 3 dragged over its own section is refused there, and if 3 hangs
        // from 1, the destination becomes 1. That is how something is taken out to the parent
        // group without leaving the nested section.
        const QList<SeccionGrupo*> encima = bajo(punto);
        SeccionGrupo* destino = nullptr;
        for (SeccionGrupo* s : encima)
            if (s->acepta(e->mimeData())) {
                destino = s;
                break;
            }
        for (SeccionGrupo* s : secciones()) {
            s->fijarObjetivo(s == destino);
            // Sections under the pointer open after the wait even if they do not accept the drop,
            // since one of their subgroups might. Those no longer under it lose their wait, so
            // just passing over a group does not open it.
            if (encima.contains(s))
                s->encima();
            else
                s->cancelarApertura();
        }
        if (destino)
            e->acceptProposedAction();
        else
            e->ignore();
        return destino;
    }
    void limpiar()
    {
        for (SeccionGrupo* s : secciones()) {
            s->fijarObjetivo(false);
            s->cancelarApertura();
        }
    }

    QPointer<PanelPlantillas> _panel;
};

// La vista de la carga que falló, y la rueda de mientras carga.
class Girador final : public QWidget
{
public:
    explicit Girador(QWidget* padre) : QWidget(padre), _vuelta(new Animacion(1333ms, this))
    {
        setObjectName(u"cargandoPlantillas"_s);
        setFixedSize(24, 24);
        connect(_vuelta, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _vuelta->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Turns the progress from 0 to 1 back into milliseconds of the cycle: 0.5 gives 666.5. The
        // factor has to be the duration given to the animation in the constructor.
        IndicadorCircular::pintar(p, QRectF(rect()), 2.5, QColor::fromRgba(TPl::acento),
                                  _vuelta->valor() * 1333);
    }

private:
    Animacion* _vuelta;
};

} // namespace PanelPlantillasInterno

// The store may be null, and the panel then shows the view of the failed load. The first view is
// built here by hand, without waiting for a change signal.
PanelPlantillas::PanelPlantillas(PlantillasDiagrama* almacen,
                                 std::function<void(const PlantillaDiagrama&)> alInsertar,
                                 std::function<void(const QString&)> alError, QWidget* padre)
    : QWidget(padre), _almacen(almacen), _alInsertar(std::move(alInsertar)), _alError(std::move(alError)),
      _capa(new QVBoxLayout(this))
{
    setObjectName(u"PanelPlantillas"_s);
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(0);
    if (_almacen)
        connect(_almacen, &PlantillasDiagrama::cambiado, this, &PanelPlantillas::_reconstruir);
    _reconstruir();
}

PanelPlantillas::~PanelPlantillas() = default;

// Throws away the view and builds another for one of three states: error or no store, still
// loading, or loaded. The error is looked at first, so it wins even if there are templates from an
// earlier load.
void PanelPlantillas::_reconstruir()
{
    // Los cambios de cuenta a medias siguen en la vista nueva.
    if (_lista)
        for (auto* s : _lista->secciones())
            _cuentasAntes.insert(PanelPlantillasInterno::clave(s->id()), s->cabecera()->vistaCuenta());
    // The change may come from a click on a header of this very view, whose handler is still
    // running, so it cannot be deleted on the spot. It is taken out of the layout and hidden now,
    // and deleted when control returns to the event loop.
    if (_vista) {
        _capa->removeWidget(_vista);
        _vista->hide();
        _vista->deleteLater();
    }
    // Cleared at once because the old widgets stay alive until that deletion: the lookups and the
    // event filter must no longer find them. In the error and loading views they stay null, and
    // the functions that use them allow for it.
    _lista = nullptr;
    _nuevoGrupo = nullptr;
    _pista.clear();
    auto* vista = new QWidget(this);
    _vista = vista;
    auto* capa = new QVBoxLayout(vista);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    QPointer<PanelPlantillas> yo(this);
    if (!_almacen || _almacen->error()) {
        capa->addStretch();
        auto* icono = new QLabel(QString(QChar(TPl::sinNube.codigo())));
        icono->setFont(IconoMaterial::fuente(36));
        QPalette pi = icono->palette();
        pi.setColor(QPalette::WindowText, QColor::fromRgba(TPl::sinCarga));
        icono->setPalette(pi);
        capa->addWidget(icono, 0, Qt::AlignHCenter);
        auto* texto = new QLabel(u"No se pudieron cargar las plantillas."_s);
        texto->setObjectName(u"errorPlantillas"_s);
        texto->setWordWrap(true);
        texto->setAlignment(Qt::AlignCenter);
        texto->setFont(Tokens::fuente(13));
        QPalette pt = texto->palette();
        pt.setColor(QPalette::WindowText, QColor::fromRgba(TPl::gris));
        texto->setPalette(pt);
        capa->addWidget(texto);
        auto* reintentar =
            new QLabel(u"<a href=\"#\" style=\"color:%1;text-decoration:none\">Reintentar</a>"_s.arg(
                QColor::fromRgba(TPl::acento).name()));
        reintentar->setObjectName(u"reintentarPlantillas"_s);
        reintentar->setFont(Tokens::fuente(13, 600));
        // The link goes nowhere and only serves to receive the click, which loads the store again.
        // The new view arrives through the change signal.
        connect(reintentar, &QLabel::linkActivated, this, [yo] {
            if (yo && yo->_almacen)
                yo->_almacen->cargar();
        });
        capa->addWidget(reintentar, 0, Qt::AlignHCenter);
        capa->addStretch();
    } else if (!_almacen->plantillas()) {
        capa->addStretch();
        capa->addWidget(new PanelPlantillasInterno::Girador(vista), 0, Qt::AlignHCenter);
        capa->addStretch();
    } else {
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(12, 6, 6, 2);
        _pista = _almacen->plantillas()->isEmpty()
                     ? u"Sin plantillas"_s
                     : u"Clic para insertar · arrastra para mover"_s +
                           (_almacen->conSubgrupos() ? u" (también grupos)"_s : QString());
        auto* pista = new QLabel(_pista);
        pista->setObjectName(u"pistaPlantillas"_s);
        pista->setWordWrap(true);
        pista->setFont(Tokens::fuente(11));
        QPalette pp = pista->palette();
        pp.setColor(QPalette::WindowText, QColor::fromRgba(TPl::pista));
        pista->setPalette(pp);
        fila->addWidget(pista, 1);
        auto* nuevo = new QLabel(QString(QChar(TPl::nuevaCarpeta.codigo())));
        nuevo->setObjectName(u"nuevoGrupoPlantillas"_s);
        nuevo->setToolTip(u"Nuevo grupo"_s);
        nuevo->setCursor(Qt::PointingHandCursor);
        nuevo->setFont(IconoMaterial::fuente(20));
        nuevo->setFixedSize(32, 32);
        nuevo->setAlignment(Qt::AlignCenter);
        QPalette pn = nuevo->palette();
        pn.setColor(QPalette::WindowText, QColor::fromRgba(TPl::acento));
        nuevo->setPalette(pn);
        // QLabel has no click signal, so the panel watches its events and recognises it in
        // eventFilter through _nuevoGrupo.
        nuevo->installEventFilter(this);
        _nuevoGrupo = nuevo;
        fila->addWidget(nuevo);
        capa->addLayout(fila);
        auto* area = new QScrollArea(vista);
        area->setObjectName(u"areaPlantillas"_s);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette blanco = area->palette();
        blanco.setColor(QPalette::Window, QColor::fromRgba(TPl::fondo));
        area->setPalette(blanco);
        area->viewport()->setPalette(blanco);
        _lista = new PanelPlantillasInterno::ListaSecciones(this, area);
        // The scroll area becomes the owner of the list, which is therefore deleted together with
        // the view. _lista is only a reference.
        area->setWidget(_lista);
        capa->addWidget(area, 1);
    }
    _capa->addWidget(vista);
}

bool PanelPlantillas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _nuevoGrupo && evento->type() == QEvent::MouseButtonRelease) {
        _nuevoGrupo_();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// The pieces are types local to this .cpp, so they are handed out as plain QWidget. This pointer,
// like those of the functions that follow, is good only until the next rebuild; do not keep it.
QWidget* PanelPlantillas::lista() const
{
    return _lista;
}

QWidget* PanelPlantillas::seccion(IdGrupo id) const
{
    return _lista ? _lista->seccion(id) : nullptr;
}

QWidget* PanelPlantillas::cabecera(IdGrupo id) const
{
    PanelPlantillasInterno::SeccionGrupo* s = _lista ? _lista->seccion(id) : nullptr;
    return s ? s->cabecera() : nullptr;
}

QWidget* PanelPlantillas::tarjeta(qint64 plantillaId) const
{
    if (!_lista)
        return nullptr;
    // Cards in closed sections are found as well, since closing a section hides its content and
    // does not destroy it.
    for (auto* t : PanelPlantillasInterno::piezas<PanelPlantillasInterno::TarjetaPlantilla>(_lista))
        if (t->plantilla().id() == plantillaId)
            return t;
    return nullptr;
}

// Accepts any widget, null included: what is neither a card nor a header gives an empty rectangle.
// The result is in the coordinates of the widget itself.
QRect PanelPlantillas::rectOpciones(QWidget* w)
{
    if (auto* t = dynamic_cast<PanelPlantillasInterno::TarjetaPlantilla*>(w))
        return t->rectOpciones();
    if (auto* c = dynamic_cast<PanelPlantillasInterno::CabeceraGrupo*>(w))
        return c->rectOpciones();
    return {};
}

QStringList PanelPlantillas::lineasNombre(QWidget* w)
{
    auto* c = dynamic_cast<PanelPlantillasInterno::CabeceraGrupo*>(w);
    return c ? c->lineasNombre() : QStringList();
}

std::optional<PanelPlantillas::CuentaCabecera> PanelPlantillas::cuentaCabecera(QWidget* w)
{
    auto* c = dynamic_cast<PanelPlantillasInterno::CabeceraGrupo*>(w);
    if (!c)
        return std::nullopt;
    // At rest it gives scales 1 and 0 and the previous count equal to the current one. Halfway
    // from 3 to 4 at 0.4, it gives 4 and 3 with scales 0.4 and 0.6.
    const auto [escala, escalaAnterior] = c->escalasCuenta();
    return CuentaCabecera{c->cuenta(), c->vistaCuenta().anterior, escala, escalaAnterior};
}

QWidget* PanelPlantillas::objetivo() const
{
    return _lista ? _lista->objetivo() : nullptr;
}

QString PanelPlantillas::pista() const
{
    return _pista;
}

// Keeps one image per template, the one for the last size requested; another size draws it again
// and replaces it. The lookup compares id and size but not the content, so a template changed
// under the same id would go on showing the stored image.
QImage PanelPlantillas::miniatura(const PlantillaDiagrama& p, QSize espacio)
{
    auto it = _miniaturas.find(p.id());
    if (it != _miniaturas.end() && it->first == espacio)
        return it->second;
    QImage img;
    if (p.conjunto())
        img = miniaturaConjunto(*p.conjunto(), espacio);
    else if (p.pantalla())
        img = miniaturaPantalla(*p.pantalla(), espacio);
    else if (p.elemento())
        img = miniaturaElemento(p.elemento(), espacio);
    _miniaturas.insert(p.id(), {espacio, img});
    return img;
}

void PanelPlantillas::_insertar(const PlantillaDiagrama& plantilla)
{
    if (_alInsertar)
        _alInsertar(plantilla);
}

// Waits for an operation of the store and, if it fails, passes the text to the error callback. The
// panel may be destroyed during the wait, so it is only reached through the guarded pointer.
// Success does nothing here: the view changes with the store's signal.
QCoro::Task<> PanelPlantillas::_intentar(QCoro::Task<ResultadoBackend<Nada>> accion, QString texto)
{
    QPointer<PanelPlantillas> yo(this);
    const auto r = co_await std::move(accion);
    if (!r.ok() && yo && yo->_alError)
        yo->_alError(texto);
}

QCoro::Task<> PanelPlantillas::_nuevoGrupo_()
{
    QPointer<PanelPlantillas> yo(this);
    QString titulo = u"Nuevo grupo"_s;
    OpcionesPedirTexto opciones{.inicial = QString(), .icono = TPl::nuevaCarpeta};
    const auto texto = co_await pedirTexto(this, std::move(titulo), std::move(opciones));
    // The dialog leaves time for the panel or the store to disappear, so both are checked before
    // going on. Cancelling and leaving only spaces end the same way, without creating anything or
    // showing an error.
    if (!yo || !texto || texto->trimmed().isEmpty() || !yo->_almacen)
        co_return;
    QString nombre = texto->trimmed();
    const auto r = co_await yo->_almacen->crearGrupo(std::move(nombre));
    // The check on the panel is repeated because there was another wait in between, the one for
    // the store's answer.
    if (!r.ok() && yo && yo->_alError)
        yo->_alError(u"No se pudo crear el grupo"_s);
}

// The group is taken by value so that it lives in the coroutine: the header that asked for it may
// be gone before the dialog is answered. Its id goes as the parent of the new group.
QCoro::Task<> PanelPlantillas::_nuevoSubgrupo(GrupoPlantillas grupo)
{
    QPointer<PanelPlantillas> yo(this);
    QString titulo = u"Nuevo subgrupo en «"_s + grupo.nombre + u"»"_s;
    OpcionesPedirTexto opciones{.inicial = QString(), .icono = TPl::nuevaCarpeta};
    const auto texto = co_await pedirTexto(this, std::move(titulo), std::move(opciones));
    if (!yo || !texto || texto->trimmed().isEmpty() || !yo->_almacen)
        co_return;
    QString nombre = texto->trimmed();
    const auto r = co_await yo->_almacen->crearGrupo(std::move(nombre), grupo.id);
    if (!r.ok() && yo && yo->_alError)
        yo->_alError(u"No se pudo crear el subgrupo"_s);
}

QCoro::Task<> PanelPlantillas::_renombrarGrupo(GrupoPlantillas grupo)
{
    QPointer<PanelPlantillas> yo(this);
    QString titulo = u"Renombrar grupo"_s;
    OpcionesPedirTexto opciones{.inicial = grupo.nombre, .icono = TPl::renombrar};
    const auto texto = co_await pedirTexto(this, std::move(titulo), std::move(opciones));
    if (!yo || !texto || texto->trimmed().isEmpty() || !yo->_almacen)
        co_return;
    // The name goes to the store trimmed and is not compared with the old one, so accepting the
    // dialog without changes also makes the call.
    auto accion = yo->_almacen->renombrarGrupo(grupo, texto->trimmed());
    QString error = u"No se pudo renombrar el grupo"_s;
    co_await yo->_intentar(std::move(accion), std::move(error));
}

QCoro::Task<> PanelPlantillas::_borrarGrupo(GrupoPlantillas grupo)
{
    QPointer<PanelPlantillas> yo(this);
    if (!_almacen)
        co_return;
    // Counts with the same calls that SeccionGrupo uses to fill itself, so the message speaks of
    // the direct templates and subgroups that the section shows. They are read before asking; a
    // change made while the dialog is open does not alter the text.
    const int n = static_cast<int>(_almacen->de(grupo.id).size());
    const int m = static_cast<int>(_almacen->hijos(grupo.id).size());
    // A first-level group has no parent to be found, and the empty value makes the message speak
    // of the first level and of "Sin grupo".
    const auto padre = _almacen->grupo(grupo.padreId);
    const QString mensaje = TextosPlantillas::mensajeBorrarGrupo(
        grupo.nombre, n, m, padre ? std::optional<QString>(padre->nombre) : std::nullopt);
    TextosConfirmar textos{.boton = u"Eliminar"_s, .mensaje = mensaje, .titulo = u"Eliminar grupo"_s};
    const bool si = co_await confirmar(this, std::move(textos));
    // From here on everything goes through `yo`, since the panel may have been closed with the
    // question still open.
    if (!si || !yo || !yo->_almacen)
        co_return;
    auto accion = yo->_almacen->borrarGrupo(grupo);
    QString error = u"No se pudo eliminar el grupo"_s;
    co_await yo->_intentar(std::move(accion), std::move(error));
}

QCoro::Task<> PanelPlantillas::_renombrarPlantilla(PlantillaDiagrama plantilla)
{
    QPointer<PanelPlantillas> yo(this);
    QString titulo = u"Renombrar plantilla"_s;
    OpcionesPedirTexto opciones{.inicial = plantilla.nombre()};
    const auto texto = co_await pedirTexto(this, std::move(titulo), std::move(opciones));
    if (!yo || !texto || texto->trimmed().isEmpty() || !yo->_almacen)
        co_return;
    // Uses the template captured when the menu was opened, held by value for the same reason as in
    // the group operations.
    auto accion = yo->_almacen->renombrar(plantilla, texto->trimmed());
    QString error = u"No se pudo renombrar la plantilla"_s;
    co_await yo->_intentar(std::move(accion), std::move(error));
}

QCoro::Task<> PanelPlantillas::_borrarPlantilla(PlantillaDiagrama plantilla)
{
    QPointer<PanelPlantillas> yo(this);
    TextosConfirmar textos{
        .boton = u"Eliminar"_s,
        .mensaje = u"\""_s + plantilla.nombre() +
                   u"\" dejará de estar disponible en todos los diagramas. Lo que ya se insertó no cambia."_s,
        .titulo = u"Eliminar plantilla"_s};
    const bool si = co_await confirmar(this, std::move(textos));
    if (!si || !yo || !yo->_almacen)
        co_return;
    // Only the store is told. The card goes away with the rebuild that follows its change signal,
    // and if the deletion fails it stays where it was and _intentar reports it.
    auto accion = yo->_almacen->borrar(plantilla);
    QString error = u"No se pudo eliminar la plantilla"_s;
    co_await yo->_intentar(std::move(accion), std::move(error));
}
