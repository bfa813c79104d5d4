/*
 * Shows a dialog with a grid of screen miniatures to tick and resolves to the set of ticked ids,
 * or to nothing when it is cancelled. The entry coroutine drops the excluded screen, opens the
 * dialog and turns the returned list into a set. The ticks live only in the cards: each toggle
 * makes the dialog count them again and update the status line and both buttons. With `recordar`,
 * a non-empty choice is kept in a process-wide set that pre-ticks the cards the next time.
 */
#include "ElegirPantallas.h"

#include "PiezasEleccion.h"

#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ElegirPantallasInterno {

namespace T = TokensPantallasEditor;

// Lo último elegido con `recordar`, para toda la ejecución.
QSet<QString>& ultimasElegidas()
{
    // Returned by reference because `elegirPantallas` assigns to it. It lives in memory only and
    // starts empty with each run.
    static QSet<QString> ultimas;
    return ultimas;
}

constexpr double insignia = 22;
// Strip kept free at the bottom of the card; the miniature's height is what remains after it and
// the 8 px top margin.
constexpr double altoNombre = 28;

// Una pantalla de la rejilla: su miniatura quieta arriba, el nombre debajo y la insignia de marca.
class TarjetaEleccion final : public QAbstractButton
{
public:
    TarjetaEleccion(const PantallaDiagrama& pantalla, QWidget* padre)
        : QAbstractButton(padre), _pantalla(pantalla), _marca(new Animacion(160ms, this)),
          _crecer(new Animacion(180ms, this)), _encima(new Animacion(160ms, this))
    {
        setObjectName(u"tarjetaEleccion_"_s + pantalla.id());
        setAccessibleName(pantalla.nombre());
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        _marca->setCurva(Curva::salidaCubica());
        _crecer->setCurva(Curva::salidaAtras());
        // Starts finished, so that a badge not being animated is drawn at full size.
        _crecer->setValor(1);
        _encima->setCurva(Curva::salidaCubica());
        for (Animacion* a : {_marca, _crecer, _encima})
            connect(a, &Animacion::cambiado, this, [this] { update(); });
        // Ticking restarts the growth from 0 each time. Unticking leaves `_crecer` alone, because
        // the badge is scaled only while the card is checked.
        connect(this, &QAbstractButton::toggled, this, [this](bool marcada) {
            if (marcada) {
                _marca->adelante();
                _crecer->setValor(0);
                _crecer->adelante();
            } else {
                _marca->atras();
            }
        });
    }

    QString id() const { return _pantalla.id(); }

    // Sin animar (el estado inicial).
    void marcarSinAnimar(bool marcada)
    {
        // Silences `toggled`, so neither the animations nor outside listeners react; the end
        // values are therefore set by hand below.
        const QSignalBlocker b(this);
        setChecked(marcada);
        _marca->setValor(marcada ? 1 : 0);
        _crecer->setValor(1);
    }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        _encima->adelante();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        _encima->atras();
        QAbstractButton::leaveEvent(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double m = _marca->valorCurvado();
        // Hover fades out as the tick fades in: at m = 1 it is 0, so a ticked card shows the
        // accent border with or without the pointer.
        const double e = _encima->valorCurvado() * (1 - m);
        const double grosor = 1 + m;
        // The border goes from 1 to 2 px, and the box shrinks by half of it on each side so the
        // stroke stays inside the widget.
        const QRectF caja = QRectF(rect()).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
        QColor borde = Tokens::mezclar(T::borde, T::bordeEncima, e);
        borde = Tokens::mezclar(borde.rgba(), T::acento, m);
        p.setPen(QPen(borde, grosor));
        p.setBrush(QColor::fromRgba(T::tarjeta));
        p.drawRoundedRect(caja, 12, 12);
        if (m > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::acento, T::alfaMarcada * m));
            p.drawRoundedRect(caja, 12, 12);
        }
        // La miniatura llena la parte de arriba.
        const QRectF mini(8, 8, width() - 16, height() - 8 - altoNombre);
        // Measured in device pixels to stay sharp on dense screens: a 140 px wide miniature at
        // ratio 2 is rendered 280 px wide.
        const QSize tam = (mini.size() * devicePixelRatioF()).toSize();
        // Renders again only when the pixel size changes. The animations repaint the card many
        // times, and those repaints reuse the image. The first paint always renders, as a null
        // image has size 0 x 0.
        if (_imagen.size() != tam) {
            _imagen = miniaturaPantalla(_pantalla, tam);
            // With the ratio set, the image is drawn at its logical size and fills `mini` exactly.
            _imagen.setDevicePixelRatio(devicePixelRatioF());
        }
        p.drawImage(mini.topLeft(), _imagen);
        // Un filo alrededor: una pantalla blanca no se pierde en la tarjeta blanca.
        p.setPen(QPen(QColor::fromRgba(T::borde), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(mini.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // The weight switches halfway through the fade, while the colour blends gradually.
        const QFont f = Tokens::fuente(12.5, m > 0.5 ? 700 : 500);
        p.setFont(f);
        p.setPen(Tokens::mezclar(T::texto, T::acento, m));
        const QRectF nombre(8, height() - altoNombre, width() - 16, altoNombre - 4);
        p.drawText(nombre, Qt::AlignCenter,
                   QFontMetricsF(f).elidedText(_pantalla.nombre(), Qt::ElideRight, nombre.width()));
        // Insignia: blanca con aro gris, o del acento con la marca, creciendo de 0,85 a 1.
        const double s = isChecked() ? 0.85 + 0.15 * _crecer->valorCurvado() : 1.0;
        // Centre of the badge, 4 px in from the miniature's top right corner: on a 160 px wide
        // card it is x = 160 - 8 - 11 - 4 = 137 and y = 23.
        const QPointF c(width() - 8 - insignia / 2 - 4, 8 + insignia / 2 + 4);
        p.save();
        // Moving the origin to the centre before scaling makes the badge grow from its middle
        // instead of drifting.
        p.translate(c);
        p.scale(s, s);
        const QRectF disco(-insignia / 2, -insignia / 2, insignia, insignia);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::acento));
            p.drawEllipse(disco);
            Iconos::check.pintar(p, disco, 15, QColor::fromRgba(T::sobreAcento));
        } else {
            p.setPen(QPen(QColor::fromRgba(T::bordeEncima), 1.5));
            p.setBrush(QColor::fromRgba(T::tarjeta));
            // Inset by half of the 1.5 px pen, so the ring has the same outer diameter as the
            // filled disc.
            p.drawEllipse(disco.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        p.restore();
    }

private:
    PantallaDiagrama _pantalla;
    Animacion* _marca;
    Animacion* _crecer;
    Animacion* _encima;
    // Cached miniature, in device pixels.
    QImage _imagen;
};

// La rejilla: columnas de como mucho 190 px, 10 px entre tarjetas, cada una 1,25 veces más ancha que alta.
class RejillaEleccion final : public QWidget
{
public:
    explicit RejillaEleccion(QWidget* padre = nullptr) : QWidget(padre)
    {
        setObjectName(u"rejillaEleccion"_s);
    }

    // In grid order. The dialog fills it with cards that are children of this widget, so the list
    // does not own them.
    QList<TarjetaEleccion*> tarjetas;

    static int columnas(int ancho)
    {
        using namespace ElegirPantallas;
        // Rounds up, so cards shrink below the maximum rather than exceed it: 590 px gives 600 /
        // 200 = 3 columns of 190 px, while 591 px gives 4 of about 140. The lower limit of 1
        // protects the divisions by the column count from a width of zero.
        return std::max(1, int(std::ceil((ancho + separacion) / (anchoMaximoTarjeta + separacion))));
    }
    int altoPara(int ancho) const
    {
        using namespace ElegirPantallas;
        // Without this, the gap term below would be negative for zero rows.
        if (tarjetas.isEmpty())
            return 0;
        const int c = columnas(ancho);
        const double a = (ancho - (c - 1) * separacion) / double(c);
        // Integer division rounded up: 7 cards in 3 columns are (7 + 2) / 3 = 3 rows.
        const int filas = int((tarjetas.size() + c - 1) / c);
        // For those 7 cards at 590 px, each is 190 / 1.25 = 152 px high, so the grid needs 3 * 152
        // + 2 * 10 = 476 px.
        return int(std::ceil(filas * (a / proporcionTarjeta) + (filas - 1) * separacion));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return altoPara(ancho); }
    QSize sizeHint() const override
    {
        // Uses the same width, dialog minus 44, that `DialogoPantallas` uses to size the scroll
        // area; the two must change together.
        return {int(ElegirPantallas::anchoDialogo - 44), altoPara(int(ElegirPantallas::anchoDialogo - 44))};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        using namespace ElegirPantallas;
        const int c = columnas(width());
        // The same sums as in `altoPara`; if they differ, the last row is cut off or leaves a gap.
        const double a = (width() - (c - 1) * separacion) / double(c);
        const double h = a / proporcionTarjeta;
        for (int i = 0; i < tarjetas.size(); ++i) {
            const int fila = i / c, col = i % c;
            // Each position is computed from the index and rounded only here, so rounding errors
            // do not add up along a row.
            tarjetas[i]->setGeometry(QRectF(col * (a + separacion), fila * (h + separacion), a, h).toRect());
        }
        // Makes the scroll area scroll when the rows do not fit, instead of squeezing the grid
        // into the viewport.
        setMinimumHeight(altoPara(width()));
    }
};

// El diálogo con su estado: las marcas, la línea de estado con "Todas"/"Ninguna" y el botón principal.
class DialogoPantallas final : public QWidget
{
public:
    DialogoPantallas(ContextoDialogoEditor d, const QList<PantallaDiagrama>& pantallas,
                     const OpcionesElegirPantallas& opciones)
        : _textoAceptar(opciones.textoAceptar)
    {
        setObjectName(u"dialogoPantallas"_s);
        auto* cuerpo = new QWidget;
        auto* columna = new QVBoxLayout(cuerpo);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(12);
        auto* estado = new QHBoxLayout;
        _estado = new QLabel;
        _estado->setObjectName(u"estadoPantallas"_s);
        _estado->setFont(Tokens::fuente(13, 500));
        QPalette pe = _estado->palette();
        pe.setColor(QPalette::WindowText, QColor::fromRgba(T::secundario));
        _estado->setPalette(pe);
        estado->addWidget(_estado, 1);
        _todas = new BotonDialogoSecundario(u"Todas"_s, [this] { alternarTodas(); });
        _todas->setObjectName(u"todasPantallas"_s);
        estado->addWidget(_todas);
        columna->addLayout(estado);

        _rejilla = new RejillaEleccion;
        // Remembered ids that are not among the listed screens simply match no card.
        const QSet<QString> previas = opciones.recordar ? ultimasElegidas() : QSet<QString>();
        for (const PantallaDiagrama& p : pantallas) {
            auto* t = new TarjetaEleccion(p, _rejilla);
            // Has to precede the connection below: `refrescar` uses `_aceptar`, which is not
            // created yet at this point.
            t->marcarSinAnimar(previas.contains(p.id()));
            connect(t, &QAbstractButton::toggled, this, [this] { refrescar(); });
            _rejilla->tarjetas.append(t);
        }
        auto* area = new QScrollArea;
        area->setObjectName(u"areaEleccion"_s);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ponerEnArea(area, _rejilla);
        const int anchoCuerpo = int(ElegirPantallas::anchoDialogo) - 44;
        // Needs the cards already added, since the height depends on their number. A few screens
        // get just the room they need, and many scroll within the maximum.
        area->setFixedHeight(std::min(ElegirPantallas::altoMaximoRejilla, _rejilla->altoPara(anchoCuerpo)));
        columna->addWidget(area);

        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarPantallas"_s);
        // The ticks are read at the click, not now. They travel as a `QStringList`, the type
        // `elegirPantallas` asks the dialog for. The label is empty until `refrescar` writes it.
        _aceptar = new BotonDialogoPrincipal(
            QString(), [this, d] { d.cerrar(QStringList(marcadas().values())); }, IconoMaterial(0xe53b));
        _aceptar->setObjectName(u"aceptarPantallas"_s);
        auto* marco = new MarcoDialogoEditor({.icono = IconoMaterial(0xe9b7),
                                              .titulo = opciones.titulo,
                                              .subtitulo = opciones.subtitulo,
                                              .contenido = cuerpo,
                                              .acciones = {cancelar, _aceptar},
                                              .anchoMaximo = ElegirPantallas::anchoDialogo,
                                              .peligro = false});
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(marco);
        // Comes last because it touches both buttons, the label and the grid; it sets their
        // initial state from the remembered ticks.
        refrescar();
    }

    QSet<QString> marcadas() const
    {
        // Collected from the cards on each call, so there is no second copy of the state to keep
        // in step.
        QSet<QString> s;
        for (TarjetaEleccion* t : _rejilla->tarjetas)
            if (t->isChecked())
                s.insert(t->id());
        return s;
    }

private:
    bool todasMarcadas() const
    {
        // An empty grid does not count as fully ticked, so its button reads "Todas".
        return !_rejilla->tarjetas.isEmpty() && marcadas().size() == _rejilla->tarjetas.size();
    }

    void alternarTodas()
    {
        // A partial selection is completed, not cleared: with 5 of 12 ticked the other 7 get
        // ticked, and only a full selection is emptied.
        const bool marcar = !todasMarcadas();
        for (TarjetaEleccion* t : _rejilla->tarjetas)
            t->setChecked(marcar);
        refrescar();
    }

    void refrescar()
    {
        const int n = int(marcadas().size());
        _estado->setText(ElegirPantallas::textoEstado(n, int(_rejilla->tarjetas.size())));
        // The label names what the next click will do, using the same test as `alternarTodas`.
        _todas->setText(todasMarcadas() ? u"Ninguna"_s : u"Todas"_s);
        _todas->updateGeometry();
        _aceptar->setText(ElegirPantallas::textoBoton(_textoAceptar, n));
        // With nothing ticked the button is disabled, so accepting cannot return an empty set.
        _aceptar->setEnabled(n > 0);
        // The new text can have another width, so the layout has to ask for the size again.
        _aceptar->updateGeometry();
        _aceptar->update();
    }

    QString _textoAceptar;
    QLabel* _estado;
    BotonDialogoSecundario* _todas;
    BotonDialogoPrincipal* _aceptar;
    RejillaEleccion* _rejilla;
};

// El contenido del diálogo, fuera de la corrutina.
ConstructorDialogoEditor constructor(const QList<PantallaDiagrama>& listadas,
                                     const OpcionesElegirPantallas& opciones)
{
    // Captures copies, because the builder can run after the references it was given have ended.
    return [listadas, opciones](ContextoDialogoEditor d) -> QWidget* {
        return new DialogoPantallas(d, listadas, opciones);
    };
}

} // namespace ElegirPantallasInterno

QString ElegirPantallas::textoEstado(int marcadas, int listadas)
{
    // Zero has its own wording; otherwise the ending agrees with the number ticked: "1 de 12
    // marcada", "3 de 12 marcadas".
    if (marcadas == 0)
        return u"Ninguna marcada"_s;
    return QString::number(marcadas) + u" de "_s + QString::number(listadas) + u" marcada"_s +
           (marcadas == 1 ? QString() : u"s"_s);
}

QString ElegirPantallas::textoBoton(const QString& textoAceptar, int n)
{
    // Without a text of its own the button reads "Poner", "Poner en 1 pantalla" or "Poner en 3
    // pantallas". With one, such as "Traer", it reads "Traer" and then "Traer (3)".
    if (textoAceptar.isEmpty())
        return n == 0 ? u"Poner"_s
                      : u"Poner en "_s + QString::number(n) + u" pantalla"_s + (n == 1 ? QString() : u"s"_s);
    return n == 0 ? textoAceptar : textoAceptar + u" ("_s + QString::number(n) + u")"_s;
}

QSet<QString> ElegirPantallas::ultimas()
{
    // Returns a copy, so callers cannot change what is remembered.
    return ElegirPantallasInterno::ultimasElegidas();
}

QCoro::Task<std::optional<QSet<QString>>> elegirPantallas(QWidget* contexto, std::optional<QString> fuera,
                                                          QList<PantallaDiagrama> pantallas,
                                                          OpcionesElegirPantallas opciones)
{
    QList<PantallaDiagrama> listadas;
    // Without `fuera` each screen stays. If nothing is left, the dialog still opens, with an empty
    // grid and the main button disabled.
    for (const PantallaDiagrama& p : pantallas)
        if (!fuera || p.id() != *fuera)
            listadas.append(p);
    const auto r = co_await mostrarDialogoEditor<QStringList>(
        contexto, ElegirPantallasInterno::constructor(listadas, opciones));
    // Cancelling returns here, before the remembered choice is touched.
    if (!r)
        co_return std::nullopt;
    QSet<QString> elegidas(r->begin(), r->end());
    // Replaces the previous choice instead of adding to it, so remembered ids that were not ticked
    // this time are forgotten.
    if (opciones.recordar && !elegidas.isEmpty())
        ElegirPantallasInterno::ultimasElegidas() = elegidas;
    co_return elegidas;
}
