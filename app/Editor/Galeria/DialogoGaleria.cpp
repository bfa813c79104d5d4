/*
 * Shows the gallery dialog, where the user searches, uploads, renames, withdraws and picks 3D
 * models or HTML pages, and hands the picks back to the caller. The gallery widget owns the state
 * (items, picks, running upload, thumbnail queue), and changes to it end in `refrescar`, which
 * brings buttons, view and cards into line. Cards keep only presentation state and send clicks
 * back to the gallery. Server work runs in coroutines that copy the shared source before waiting
 * and check a `QPointer` afterwards, because the dialog can close in the meantime. The picks leave
 * through a shared list that is filled before the dialog closes and read by the function that
 * opened it.
 */
#include "DialogoGaleria.h"

#include "Fuente3D.h"

#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "Vivo/Bibliotecas/Biblioteca3DRepositorio.h"
#include "Vivo/Bibliotecas/TokensGaleria.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcGaleria, "Galeria")

using namespace Qt::StringLiterals;

// Ayudantes de este fichero (fuera de la compilación unificada: no se ven desde otros).
namespace {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarGaleria(const QString& linea)
{
    qCDebug(lcGaleria).noquote() << linea;
}

constexpr QRgb acento = Tokens::rojoMarca;
constexpr QRgb fondoMiniatura = TokensGaleria::fondoMiniatura;
constexpr QRgb bordeReposo = TokensGaleria::bordeReposo;
constexpr QRgb bordeEncima = TokensGaleria::bordeEncima;
constexpr QRgb gris = Tokens::textoInactivo;

namespace Glifos {
constexpr IconoMaterial cubo{0xe9fe};       // view_in_ar
constexpr IconoMaterial web{0xe051};        // web
constexpr IconoMaterial webTachada{0xe4f7}; // web_asset_off
constexpr IconoMaterial subir{0xe2c6};      // file_upload
constexpr IconoMaterial buscar{0xe8b6};
constexpr IconoMaterial borrar{0xe14c}; // clear
constexpr IconoMaterial nubeTachada{0xe2c1};
constexpr IconoMaterial mas{0xe5d4};       // more_vert
constexpr IconoMaterial renombrar{0xe9a2}; // drive_file_rename_outline
constexpr IconoMaterial rehacer{0xe5d5};   // refresh
constexpr IconoMaterial caja{0xe1a1};      // inventory_2
constexpr IconoMaterial ampliar{0xf1ce};   // open_in_full
constexpr IconoMaterial check{0xe5ca};
} // namespace Glifos

QColor alfa(QRgb c, double a)
{
    QColor k = QColor::fromRgba(c);
    k.setAlphaF(static_cast<float>(k.alphaF() * std::clamp(a, 0.0, 1.0)));
    return k;
}

// Un anillo de progreso que gira mientras se ve.
class Anillo final : public QWidget
{
public:
    // The ring lets the mouse through, so it can lie over other widgets without taking their
    // clicks.
    explicit Anillo(int lado, QWidget* padre = nullptr) : QWidget(padre), _ticker(new TickerFotogramas(this))
    {
        setFixedSize(lado, lado);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
            _ms = double(t.count());
            update();
        });
    }

protected:
    // The ticker is tied to visibility: it starts on show and stops on hide, so a hidden ring asks
    // for no repaints.
    void showEvent(QShowEvent*) override { _ticker->iniciar(); }
    void hideEvent(QHideEvent*) override { _ticker->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        IndicadorCircular::pintar(p, QRectF(rect()).adjusted(2, 2, -2, -2), 3, QColor::fromRgba(acento), _ms);
    }

private:
    TickerFotogramas* _ticker;
    double _ms = 0;
};

// La vista vacía o de error: icono, título, pista y un botón de texto.
class Vacio final : public QWidget
{
public:
    explicit Vacio(QWidget* padre) : QWidget(padre)
    {
        auto* col = new QVBoxLayout(this);
        col->addStretch();
        _icono = new QLabel(this);
        _icono->setAlignment(Qt::AlignCenter);
        _icono->setFont(IconoMaterial::fuente(44));
        _icono->setStyleSheet(u"color: "_s + Tokens::css(TokensGaleria::iconoVacio) + u";"_s);
        _titulo = new QLabel(this);
        _titulo->setObjectName(u"tituloVacioGaleria"_s);
        _titulo->setAlignment(Qt::AlignCenter);
        QFont f = _titulo->font();
        f.setPixelSize(15);
        f.setBold(true);
        _titulo->setFont(f);
        _pista = new QLabel(this);
        _pista->setObjectName(u"pistaVacioGaleria"_s);
        _pista->setAlignment(Qt::AlignCenter);
        _pista->setWordWrap(true);
        _pista->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoInactivo) + u";"_s);
        // The button looks up `_alPulsar` when it is pressed, not when it is built, so `fijar` can
        // change the action without reconnecting anything.
        _boton = new BotonDialogoSecundario(u"Reintentar"_s, [this] {
            if (_alPulsar)
                _alPulsar();
        });
        _boton->setObjectName(u"reintentarGaleria"_s);
        col->addWidget(_icono);
        col->addSpacing(8);
        col->addWidget(_titulo);
        col->addWidget(_pista);
        col->addWidget(_boton, 0, Qt::AlignHCenter);
        col->addStretch();
    }

    // Fills the view for one case. An empty hint hides its label, and an empty function hides the
    // button, which is how the same widget serves both an error that can be retried and a plain
    // empty gallery.
    void fijar(IconoMaterial icono, const QString& titulo, const QString& pista,
               std::function<void()> reintentar)
    {
        _icono->setText(QString(QChar(icono.codigo())));
        _titulo->setText(titulo);
        _pista->setText(pista);
        _pista->setVisible(!pista.isEmpty());
        _alPulsar = std::move(reintentar);
        _boton->setVisible(static_cast<bool>(_alPulsar));
    }
    QString titulo() const { return _titulo->text(); }
    // `isVisible` is also false while a parent is hidden, so the hint reads as empty when the
    // whole view is not on screen, whatever text the label holds.
    QString pista() const { return _pista->isVisible() ? _pista->text() : QString(); }

private:
    QLabel* _icono;
    QLabel* _titulo;
    QLabel* _pista;
    BotonDialogoSecundario* _boton;
    std::function<void()> _alPulsar;
};

// El interruptor de dos segmentos "Todos" / "Míos".
class Segmentos final : public QWidget
{
public:
    // The switch does not change its own state on a click. It tells the gallery through
    // `alCambiar`, and the new state comes back through `fijar` when the gallery refreshes.
    Segmentos(std::function<void(bool)> alCambiar, QWidget* padre)
        : QWidget(padre), _alCambiar(std::move(alCambiar))
    {
        setObjectName(u"segmentosGaleria"_s);
        setFixedSize(156, 40);
        setCursor(Qt::PointingHandCursor);
    }
    void fijar(bool mios)
    {
        _mios = mios;
        update();
    }
    // Splits the width in two without losing a pixel: the right half takes the remainder. At the
    // fixed width of 156 both halves are 78; painting and hit testing share this middle line.
    QRect zona(bool mios) const
    {
        return mios ? QRect(width() / 2, 0, width() - width() / 2, height())
                    : QRect(0, 0, width() / 2, height());
    }

protected:
    // Releasing on the half that is already active does nothing, so it causes no refresh.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool mios = e->position().x() >= width() / 2.0;
        if (mios != _mios && _alCambiar)
            _alCambiar(mios);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgba(bordeReposo), 1));
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.drawRoundedRect(r, 20, 20);
        // The 3 px inset and the radius of 17 follow the outer 20 px corner: the selected area is
        // 72 by 34, so 17 is exactly half its height and it draws as a pill.
        const QRectF sel = QRectF(zona(_mios)).adjusted(3, 3, -3, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(alfa(acento, 0.12));
        p.drawRoundedRect(sel, 17, 17);
        QFont f = font();
        f.setPixelSize(13);
        for (bool mios : {false, true}) {
            f.setBold(mios == _mios);
            p.setFont(f);
            p.setPen(QColor::fromRgba(mios == _mios ? acento : Tokens::textoMedio));
            p.drawText(zona(mios), Qt::AlignCenter, mios ? u"Míos"_s : u"Todos"_s);
        }
    }

private:
    std::function<void(bool)> _alCambiar;
    bool _mios = false;
};

// El botón de subida: icono y texto en el acento; deshabilitado, gris.
class BotonSubir final : public QAbstractButton
{
public:
    BotonSubir(const QString& texto, QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"subirGaleria"_s);
        setText(texto);
        setCursor(Qt::PointingHandCursor);
    }
    // Measures with the same bold 13 px font that `paintEvent` uses; otherwise the text could be
    // cut. It adds 54 px to the text: for a text of 100 the button is 154 wide, and the painted
    // text box, `width() - 44`, gets 110.
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        return {QFontMetrics(f).horizontalAdvance(text()) + 28 + 18 + 8, 40};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c =
            isEnabled() ? QColor::fromRgba(acento) : QColor::fromRgba(Tokens::iconoDeshabilitado);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? alfa(acento, underMouse() ? 0.14 : 0.08) : alfa(Tokens::negro, 0.04));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        Glifos::subir.pintar(p, QRectF(12, 0, 20, height()), 18, c);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(38, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// El velo de la subida: blanco al 82 % con el anillo y el texto en curso; se lleva los clics del cuerpo.
class VeloSubida final : public QWidget
{
public:
    explicit VeloSubida(QWidget* padre)
        : QWidget(padre), _fundido(new Animacion(std::chrono::milliseconds(200), this))
    {
        setObjectName(u"veloSubidaGaleria"_s);
        auto* col = new QVBoxLayout(this);
        col->addStretch();
        _anillo = new Anillo(36, this);
        col->addWidget(_anillo, 0, Qt::AlignHCenter);
        _texto = new QLabel(this);
        _texto->setObjectName(u"textoSubidaGaleria"_s);
        _texto->setAlignment(Qt::AlignCenter);
        _texto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoEncabezado) + u";"_s);
        col->addSpacing(12);
        col->addWidget(_texto);
        col->addStretch();
        // Hides the veil only when the fade has come back to zero and nobody wants it any more.
        // Without `_quiere`, a change reported at value zero while fading in would hide the veil
        // just shown.
        connect(_fundido, &Animacion::cambiado, this, [this] {
            update();
            if (_fundido->valor() <= 0 && !_quiere)
                hide();
        });
        hide();
    }
    // A present but empty text still shows the veil, with the ring alone: that is the state of an
    // upload that has not reported anything yet. This runs on each gallery refresh, so repeating
    // the same value has to be harmless.
    void fijar(const std::optional<QString>& texto)
    {
        if (texto) {
            _texto->setText(*texto);
            _quiere = true;
            show();
            raise();
            _fundido->adelante();
        } else {
            _quiere = false;
            _fundido->atras();
            // When the fade is already at zero there may be no further change to wait for, so the
            // veil is hidden right here.
            if (_fundido->valor() <= 0)
                hide();
        }
    }
    QString texto() const { return _texto->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Only the white background follows the fade; ring and label are child widgets and appear
        // and vanish with the veil itself.
        p.fillRect(rect(), alfa(Tokens::blanco, 0.82 * _fundido->valorCurvado()));
    }
    // A plain QWidget ignores mouse events and Qt then passes them to the parent. Accepting them
    // here, and in the handlers below, is what stops them at the veil during an upload.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }

private:
    Animacion* _fundido;
    Anillo* _anillo;
    QLabel* _texto;
    bool _quiere = false;
};

// Una miniatura leída al tamaño al que se ve: el JPEG se descodifica ya reducido (la biblioteca de JPEG lo
// hace mucho antes que entero) hasta cubrir `lado` píxeles de ancho; si no se puede leer, la imagen nula.
QImage leerMiniatura(const QByteArray& bytes, int ancho)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // The size is asked of the reader before decoding, since the scaled size must be set before
    // `read` to have any effect.
    const QSize original = lector.size();
    // Only shrinks, never enlarges. For 1600x900 and a width of 400 the box is 400x226 (225 plus
    // 1), and expanding to cover it gives 401x226. The extra pixel of height makes up for the
    // integer division, so the result is never narrower than asked. With an unknown size the image
    // is read whole.
    if (original.isValid() && ancho > 0 && original.width() > ancho)
        lector.setScaledSize(original.scaled(ancho, original.height() * ancho / original.width() + 1,
                                             Qt::KeepAspectRatioByExpanding));
    return lector.read();
}

// La barra de mensajes flotante de la galería, abajo en la ventana, en el acento.
void mostrarBarraMensaje(QWidget* contexto, const QString& texto)
{
    QWidget* ventana = contexto ? contexto->window() : nullptr;
    if (!ventana)
        return;
    // One message at a time: the previous bar is found by its object name among the direct
    // children of the window and removed before the new one appears.
    if (auto* previa = ventana->findChild<QLabel*>(u"mensajeGaleria"_s, Qt::FindDirectChildrenOnly))
        previa->deleteLater();
    auto* barra = new QLabel(texto, ventana);
    barra->setObjectName(u"mensajeGaleria"_s);
    barra->setStyleSheet(u"QLabel { background: "_s + Tokens::css(Tokens::rojoMarca) + u"; color: "_s +
                         Tokens::css(Tokens::blanco) + u"; border-radius: 10px; padding: 12px 18px; }"_s);
    barra->adjustSize();
    // At least 320 px wide, but always leaving 48 px of the window free. A 250 px text in a 900 px
    // window gives 320; in a 340 px window the limit wins and gives 292.
    const int ancho = std::min(ventana->width() - 48, std::max(barra->width(), 320));
    barra->setFixedWidth(ancho);
    barra->move((ventana->width() - ancho) / 2, ventana->height() - barra->height() - 24);
    barra->show();
    barra->raise();
    // Within the four seconds the bar may already be gone, replaced by another message or
    // destroyed with its window, so the timer holds a guarded pointer.
    QPointer<QLabel> viva(barra);
    Reloj::actual().programar(std::chrono::milliseconds(4000), barra, [viva] {
        if (viva)
            viva->deleteLater();
    });
}

// El diálogo de nombre: un campo con el nombre entero seleccionado; Intro o "Guardar" con un texto no vacío.
class DialogoNombre final : public QWidget
{
public:
    DialogoNombre(ContextoDialogoEditor d, const QString& actual) : _d(d)
    {
        _nombre = new QLineEdit(actual);
        _nombre->setObjectName(u"campoNombreGaleria"_s);
        _nombre->selectAll();
        auto* campo = decoracionCampoEditor(_nombre, u"Nombre"_s);
        auto* marco = new MarcoDialogoEditor(
            {.icono = Glifos::renombrar,
             .titulo = u"Renombrar"_s,
             .subtitulo = std::nullopt,
             .contenido = campo,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                          new BotonDialogoPrincipal(u"Guardar"_s, [this] { guardar(); })},
             .anchoMaximo = 400},
            this);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(marco);
        connect(_nombre, &QLineEdit::returnPressed, this, [this] { guardar(); });
        // Focus is requested on the next turn of the event loop because, at this point, the field
        // is not yet inside a dialog that is on screen.
        QTimer::singleShot(0, _nombre, [n = QPointer<QLineEdit>(_nombre)] {
            if (n)
                n->setFocus(Qt::OtherFocusReason);
        });
    }

private:
    // Both Enter and the button end up here. Text made only of spaces leaves the dialog open;
    // otherwise the trimmed name is the answer `renombrar` is waiting for, as a QString.
    void guardar()
    {
        const QString t = _nombre->text().trimmed();
        if (!t.isEmpty())
            _d.cerrar(t);
    }
    ContextoDialogoEditor _d;
    QLineEdit* _nombre;
};

// La parte de arriba de una tarjeta (miniatura, "Nuevo", "Ver en grande"), por encima de su vista viva.
class CapaMiniatura final : public QWidget
{
public:
    // Qt paints child widgets over their parent, so the card could not draw its thumbnail above
    // the live view from its own `paintEvent`. This sibling layer does it, running the card's
    // function, and lets the mouse through so that the card alone handles clicks and hover.
    CapaMiniatura(std::function<void(QPainter&, QWidget*)> pintar, QWidget* padre)
        : QWidget(padre), _pintar(std::move(pintar))
    {
        setObjectName(u"miniaturaGaleria"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _pintar(p, this);
    }

private:
    std::function<void(QPainter&, QWidget*)> _pintar;
};

} // namespace

// ---- Funciones puras ----

TextosGaleria textosGaleria(TipoGaleria tipo)
{
    // The values go by position, in the field order of `TextosGaleria`; both branches must keep
    // that order. The last one is the label that heads the gallery's log lines.
    if (tipo == TipoGaleria::html)
        return {u"Biblioteca de HTML"_s,
                Glifos::web,
                u"Subir HTML"_s,
                u"Aún no hay ningún HTML"_s,
                u"Sube el primero con «Subir HTML»: quedará aquí para todos."_s,
                Glifos::webTachada,
                u"BibliotecaHtml"_s};
    return {u"Galería de modelos 3D"_s,
            Glifos::cubo,
            u"Subir modelo"_s,
            u"Aún no hay ningún modelo"_s,
            u"Sube el primero (GLB, glTF o Rhino) con «Subir modelo»: quedará aquí para todos."_s,
            Glifos::cubo,
            u"Biblioteca3D"_s};
}

// Lowercases first, so the table needs only lowercase vowels, then swaps each letter in place:
// "Cámara Güell" becomes "camara guell". Other letters stay as they are, so "ñ" does not match
// "n".
QString quitarTildesGaleria(const QString& texto)
{
    QString t = texto.toLower();
    for (QChar& c : t) {
        switch (c.unicode()) {
        case u'á':
        case u'à':
        case u'ä':
            c = u'a';
            break;
        case u'é':
        case u'è':
        case u'ë':
            c = u'e';
            break;
        case u'í':
        case u'ì':
        case u'ï':
            c = u'i';
            break;
        case u'ó':
        case u'ò':
        case u'ö':
            c = u'o';
            break;
        case u'ú':
        case u'ù':
        case u'ü':
            c = u'u';
            break;
        default:
            break;
        }
    }
    return t;
}

// Filters without reordering. With a blank query and `soloMios` off, the whole list passes.
QList<ElementoGaleriaPtr> visiblesGaleria(const QList<ElementoGaleriaPtr>& elementos, const QString& consulta,
                                          bool soloMios, const std::optional<QString>& uid)
{
    const QString q = quitarTildesGaleria(consulta.trimmed());
    QList<ElementoGaleriaPtr> r;
    for (const auto& e : elementos) {
        // An item without an author is never one of "mine". The first check is needed because two
        // empty optionals compare equal, and without it such items would match a user with no id.
        if (soloMios && (!e->creadoPor() || e->creadoPor() != uid))
            continue;
        // Name and author are searched as one text joined by a space, so "casa ana" finds the item
        // "Casa" by "Ana". Both sides go through the same folding of accents and case.
        if (!q.isEmpty() &&
            !quitarTildesGaleria(e->nombre() + u" "_s + e->autor().value_or(QString())).contains(q))
            continue;
        r.append(e);
    }
    return r;
}

QString fechaGaleria(const QDateTime& momento, const QDate& hoy)
{
    static const char16_t* const meses[] = {u"ene", u"feb", u"mar",  u"abr", u"may", u"jun",
                                            u"jul", u"ago", u"sept", u"oct", u"nov", u"dic"};
    // Converts to local time before taking the day, since the same instant can fall on another
    // date in another time zone.
    const QDate d = momento.toLocalTime().date();
    QString t = QString::number(d.day()) + u" "_s + QString::fromUtf16(meses[d.month() - 1]);
    // The year is written only when it is not the current one: 3 March 2024 reads "3 mar" during
    // 2024 and "3 mar 2024" from 2025 on.
    if (d.year() != hoy.year())
        t += u" "_s + QString::number(d.year());
    return t;
}

// No value means the count could not be obtained; the sentence then gives no number. Zero and one
// have their own wording, and from two on the number is inserted.
QString frasUsosGaleria(std::optional<int> usos)
{
    if (!usos)
        return u"Los diagramas que ya lo usan lo seguirán viendo."_s;
    if (*usos == 0)
        return u"Ningún diagrama lo usa."_s;
    if (*usos == 1)
        return u"Lo usa 1 diagrama, que lo seguirá viendo."_s;
    return u"Lo usan "_s + QString::number(*usos) + u" diagramas, que lo seguirán viendo."_s;
}

// One column for each full 240 px, between 1 and 6: 1000 gives 4, 200 gives 0 and is raised to 1,
// 2000 gives 8 and is held at 6.
int columnasGaleria(int ancho)
{
    return std::clamp(ancho / 240, 1, 6);
}

// ---- Galería ----

BibliotecaGaleria::BibliotecaGaleria(ContextoDialogoEditor dialogo, std::shared_ptr<FuenteGaleria> fuente,
                                     std::optional<QString> actual, bool varios,
                                     std::shared_ptr<QList<ElementoGaleriaPtr>> resultado, QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _repo(std::move(fuente)), _resultado(std::move(resultado)),
      _varios(varios), _textos(textosGaleria(_repo->tipo()))
{
    setObjectName(u"galeria"_s);
    // The current item starts out picked by its id alone, before the list arrives. Until an item
    // with that id is loaded it does not count as a pick, because `elegidosLista` looks it up in
    // the items.
    if (actual)
        _elegidos = {*actual};

    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(10);
    _buscar = new QLineEdit;
    _buscar->setObjectName(u"buscarGaleria"_s);
    _buscar->setClearButtonEnabled(true);
    {
        QPixmap lupa(40, 40);
        // A 40 px pixmap at ratio 2 measures 20x20 in painter coordinates, which is why the icon
        // is drawn in a 20x20 box and stays sharp on dense screens.
        lupa.setDevicePixelRatio(2);
        lupa.fill(Qt::transparent);
        QPainter p(&lupa);
        Glifos::buscar.pintar(p, QRectF(0, 0, 20, 20), 18, QColor::fromRgba(gris));
        p.end();
        _buscar->addAction(QIcon(lupa), QLineEdit::LeadingPosition);
    }
    // Each change of the text filters the items already in memory; nothing is requested from the
    // source.
    connect(_buscar, &QLineEdit::textChanged, this, [this] { refrescar(); });
    // El botón de borrar de Qt: con su texto de ayuda.
    for (QAction* a : _buscar->findChildren<QAction*>())
        if (a->objectName() == u"_q_qlineeditclearaction")
            a->setToolTip(u"Borrar"_s);
    barra->addWidget(decoracionCampoEditor(_buscar, u"Buscar por nombre o autor"_s), 1);
    _segmentos = new Segmentos([this](bool mios) { fijarSoloMios(mios); }, contenido);
    barra->addWidget(_segmentos);
    auto* subirBoton = new BotonSubir(_textos.botonSubir, contenido);
    // Starts disabled and is enabled by `refrescar` once the source has answered that the user is
    // an administrator.
    subirBoton->setEnabled(false);
    connect(subirBoton, &QAbstractButton::clicked, this, [this] { subir(); });
    _botonSubir = subirBoton;
    barra->addWidget(_botonSubir);
    col->addLayout(barra);

    _cuerpo = new QWidget;
    _cuerpo->setObjectName(u"cuerpoGaleria"_s);
    const int altoVentana =
        dialogo.widget() && dialogo.widget()->window() ? dialogo.widget()->window()->height() : 900;
    // The height is fixed so that the dialog does not jump between the loading, empty and grid
    // views. A 900 px window gives 600 minus 54, that is 546; the limits are 306 and 586. The 14
    // matches the column spacing and the 40 the height of the segments.
    _cuerpo->setFixedHeight(std::clamp(altoVentana - 300, 360, 640) - 14 - 40);
    _area = new QScrollArea(_cuerpo);
    _area->setObjectName(u"areaGaleria"_s);
    _area->setFrameShape(QFrame::NoFrame);
    // The scroll area must not resize the grid: `colocarTarjetas` works out its size from the
    // number of rows.
    _area->setWidgetResizable(false);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _rejilla = new QWidget;
    _rejilla->setObjectName(u"rejillaGaleria"_s);
    _area->setWidget(_rejilla);
    // The viewport changes size on its own when the scroll bar comes or goes, without a resize of
    // this widget; the filter catches that case.
    _area->viewport()->installEventFilter(this);
    auto* cargando = new QWidget(_cuerpo);
    auto* cc = new QVBoxLayout(cargando);
    cc->addStretch();
    cc->addWidget(new Anillo(36, cargando), 0, Qt::AlignHCenter);
    cc->addStretch();
    _cargando = cargando;
    // These two are cast back with `static_cast` in other methods, so they must stay objects of
    // exactly these classes.
    _vacio = new Vacio(_cuerpo);
    _velo = new VeloSubida(_cuerpo);
    col->addWidget(_cuerpo);

    const QString subtitulo = _repo->tipo() == TipoGaleria::modelos3D && _varios
                                  ? u"Los que ha subido cualquiera; Ctrl + clic para elegir varios"_s
                                  : u"Los que ha subido cualquiera; lo que subas queda aquí"_s;
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d = _dialogo] { d.cerrar(); });
    _usar = new BotonDialogoPrincipal(
        u"Usar en el diagrama"_s, [this] { cerrarCon(elegidosLista()); }, Glifos::check);
    _usar->setObjectName(u"usarGaleria"_s);
    auto* marco = new MarcoDialogoEditor({.icono = _textos.icono,
                                          .titulo = _textos.titulo,
                                          .subtitulo = subtitulo,
                                          .contenido = contenido,
                                          .acciones = {cancelar, _usar},
                                          .anchoMaximo = 1060},
                                         this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);

    temaMenusEditor(this);
    // The first view is set while `_vista` is still empty, which skips the crossfade: there is
    // nothing earlier to fade from.
    ponerVista(u"cargando"_s);
    refrescar();

    QPointer<BibliotecaGaleria> vivo(this);
    // The lambda captures nothing and takes all it needs as parameters, because a coroutine copies
    // its parameters into its own frame while captures would die with the lambda object at the
    // first wait.
    auto admin = [](QPointer<BibliotecaGaleria> g, std::shared_ptr<FuenteGaleria> f) -> QCoro::Task<> {
        const bool es = co_await f->esAdmin();
        if (!g)
            co_return;
        // This answer and the item list can arrive in either order. Both paths call
        // `completarMiniaturas`, which does nothing without items and depends on `_admin`, so
        // whichever comes last fills the queue.
        g->_admin = es;
        g->completarMiniaturas();
        g->refrescar();
    };
    admin(vivo, _repo);
    cargar();
}

BibliotecaGaleria::~BibliotecaGaleria() = default;

QList<ElementoGaleriaPtr> BibliotecaGaleria::visibles() const
{
    if (!_items)
        return {};
    return visiblesGaleria(*_items, _buscar->text(), _soloMios, _repo->uid());
}

// Returns the picks in the order they were made, not in gallery order. It searches all the items,
// so a pick hidden by the search still counts, and ids that are no longer in the list are skipped.
QList<ElementoGaleriaPtr> BibliotecaGaleria::elegidosLista() const
{
    QList<ElementoGaleriaPtr> r;
    if (!_items)
        return r;
    for (const QString& id : _elegidos) {
        const auto i =
            std::find_if(_items->cbegin(), _items->cend(), [&](const auto& e) { return e->id() == id; });
        if (i != _items->cend())
            r.append(*i);
    }
    return r;
}

// Looks only among the cards now in the grid: an item left out by the search or by "Míos" gives
// `nullptr`.
TarjetaGaleria* BibliotecaGaleria::tarjeta(const QString& id) const
{
    for (TarjetaGaleria* t : _tarjetas)
        if (t->elemento()->id() == id)
            return t;
    return nullptr;
}

QString BibliotecaGaleria::textoVacio() const
{
    return static_cast<Vacio*>(_vacio)->titulo();
}

// Administrators may change any item, other users only their own. An item without an author
// belongs to nobody, even when the current user id is empty too.
bool BibliotecaGaleria::puede(const ElementoGaleria& e) const
{
    return _admin || (e.creadoPor() && e.creadoPor() == _repo->uid());
}

// Switches between the views stacked in the body. Asking for the current one returns at once, so
// `refrescar` can call it freely without setting off a fade.
void BibliotecaGaleria::ponerVista(const QString& vista)
{
    if (vista == _vista)
        return;
    // The crossfade has to be prepared before the visibility changes below, since it needs the old
    // look of the body.
    if (!_vista.isEmpty())
        FundidoCruzado::antesDeCambiar(_cuerpo, std::chrono::milliseconds(220));
    _vista = vista;
    _area->setVisible(vista == u"rejilla");
    _cargando->setVisible(vista == u"cargando");
    // The empty and the error view share one widget; `refrescar` fills it with the right texts
    // before coming here.
    _vacio->setVisible(vista == u"vacio" || vista == u"error");
    _velo->raise();
}

// Derives the look of the whole dialog from the state, so any method that changes a field only has
// to call this afterwards. Calling it again with nothing changed is fine.
void BibliotecaGaleria::refrescar()
{
    auto* vacio = static_cast<Vacio*>(_vacio);
    const auto vis = visibles();
    // An error takes over the view only while there are no items; once a list has been loaded, it
    // stays on screen.
    if (_error && !_items) {
        vacio->fijar(Glifos::nubeTachada, *_error, {}, [this] { cargar(); });
        ponerVista(u"error"_s);
    } else if (!_items) {
        ponerVista(u"cargando"_s);
    } else if (vis.isEmpty()) {
        // Tells a gallery with no items at all from one whose items are all filtered out; only the
        // first invites the user to upload.
        if (_items->isEmpty())
            vacio->fijar(_textos.iconoVacio, _textos.tituloVacio, _textos.pistaVacio, {});
        else
            vacio->fijar(_textos.iconoVacio, u"Nada coincide con la búsqueda"_s, {}, {});
        ponerVista(u"vacio"_s);
    } else {
        ponerVista(u"rejilla"_s);
    }
    reconstruirRejilla();
    static_cast<Segmentos*>(_segmentos)->fijar(_soloMios);
    _botonSubir->setEnabled(_admin && !_subiendo);
    static_cast<VeloSubida*>(_velo)->fijar(_subiendo);
    // Counts picks that the filter hides as well. None leaves the button disabled, one keeps the
    // usual text, three reads "Usar los 3".
    const int n = int(elegidosLista().size());
    _usar->setText(n < 2 ? u"Usar en el diagrama"_s : u"Usar los "_s + QString::number(n));
    _usar->setEnabled(n > 0);
    _usar->updateGeometry();
    _usar->update();
    emit cambiado();
}

// Keeps one card per visible item, in the same order. Cards are created or dropped only when the
// sequence of ids changes, but their data is refreshed each time.
void BibliotecaGaleria::reconstruirRejilla()
{
    const auto vis = visibles();
    QStringList ids;
    for (const auto& e : vis)
        ids.append(e->id());
    if (ids != _idsRejilla) {
        // Las tarjetas que siguen se quedan (con su animación ya hecha); las nuevas entran.
        QList<TarjetaGaleria*> nuevas;
        QHash<QString, TarjetaGaleria*> previas;
        for (TarjetaGaleria* t : _tarjetas)
            previas.insert(t->elemento()->id(), t);
        for (int i = 0; i < vis.size(); ++i) {
            // `take` removes the card from the map, so what remains in `previas` after the loop is
            // exactly the set of cards that no longer belong in the grid.
            TarjetaGaleria* t = previas.take(vis[i]->id());
            if (!t) {
                // The index is passed as the position because the card uses it to delay its
                // entrance.
                t = new TarjetaGaleria(this, vis[i], i, _rejilla);
                t->show();
            }
            nuevas.append(t);
        }
        for (TarjetaGaleria* t : std::as_const(previas))
            t->deleteLater();
        // `deleteLater` waits for the event loop; hiding the cards now keeps them from showing for
        // a moment over the new layout.
        for (TarjetaGaleria* t : std::as_const(previas))
            t->hide();
        _tarjetas = nuevas;
        _idsRejilla = ids;
    }
    const auto uid = _repo->uid();
    // From here on `_tarjetas[i]` and `vis[i]` are the same item. The element is passed again even
    // when the ids are equal, because a rename or a new thumbnail replaces the object under the
    // same id.
    for (int i = 0; i < vis.size(); ++i) {
        const auto& e = vis[i];
        _tarjetas[i]->fijar(e, _haciendo == e->id(), _elegidos.contains(e->id()), _nuevos.contains(e->id()),
                            e->creadoPor() && e->creadoPor() == uid, puede(*e));
    }
    colocarTarjetas();
}

// Gives the four stacked layers the full body and lays the cards out by hand. With 1000 px there
// are 4 columns of 239.5 and rows of 244, so 9 cards take 3 rows and the grid is 3·244 + 2·14 =
// 760 px high.
void BibliotecaGaleria::colocarTarjetas()
{
    const QRect zona = _cuerpo->rect();
    _area->setGeometry(zona);
    _cargando->setGeometry(zona);
    _vacio->setGeometry(zona);
    _velo->setGeometry(zona);
    const int barra = _area->verticalScrollBar()->isVisible() ? _area->verticalScrollBar()->width() : 0;
    const int ancho = std::max(1, zona.width() - barra);
    const int columnas = columnasGaleria(ancho);
    constexpr int hueco = 14;
    const double anchoCelda = (ancho - hueco * (columnas - 1)) / double(columnas);
    const int altoCelda = int(std::round(anchoCelda / 0.98));
    // Division rounding up: a last row that is only partly filled still counts, and no cards give
    // zero rows.
    const int filas = (int(_tarjetas.size()) + columnas - 1) / columnas;
    _rejilla->resize(ancho, std::max(0, filas * altoCelda + std::max(0, filas - 1) * hueco));
    for (int i = 0; i < _tarjetas.size(); ++i) {
        const int f = i / columnas, c = i % columnas;
        const int x = int(std::round(c * (anchoCelda + hueco)));
        // Both edges are rounded and the width is their difference, so fractions do not pile up.
        // With cells of 239.5 the first card spans 0 to 240 and the second 254 to 493: the gap
        // stays at 14 and the last card ends at the border.
        const int x2 = int(std::round(c * (anchoCelda + hueco) + anchoCelda));
        _tarjetas[i]->setGeometry(x, f * (altoCelda + hueco), x2 - x, altoCelda);
    }
}

void BibliotecaGaleria::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarTarjetas();
}

// Only listens: the event goes on to the base class, so the viewport still receives its resize.
bool BibliotecaGaleria::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _area->viewport() && evento->type() == QEvent::Resize)
        colocarTarjetas();
    return QWidget::eventFilter(objeto, evento);
}

void BibliotecaGaleria::fijarSoloMios(bool soloMios)
{
    _soloMios = soloMios;
    refrescar();
}

// Loads the list, both at the start and from the retry button. Clearing the error and refreshing
// first brings the loading view back.
QCoro::Task<> BibliotecaGaleria::cargar()
{
    QPointer<BibliotecaGaleria> vivo(this);
    _error.reset();
    refrescar();
    // The coroutine keeps its own shared reference, so the source outlives the wait even if the
    // gallery is destroyed during it.
    auto fuente = _repo;
    const auto r = co_await fuente->listar();
    if (!vivo)
        co_return;
    if (!r.ok()) {
        // The source's own error goes to the log, and the user sees a fixed sentence.
        registrarGaleria(u"["_s + _textos.componente + u"] No se pudo cargar: "_s + r.error());
        _error = u"No se pudo cargar la galería"_s;
        refrescar();
        co_return;
    }
    _items = r.valor();
    _error.reset();
    completarMiniaturas();
    refrescar();
}

// Queues the items whose thumbnail is missing or whose path lacks ".v2.", if the user may change
// them. It can run repeatedly: ids already queued, and the one being made, are not added again.
void BibliotecaGaleria::completarMiniaturas()
{
    if (!_items)
        return;
    for (const auto& e : *_items) {
        if (e->miniatura() && e->miniatura()->contains(u".v2."))
            continue;
        if (!puede(*e))
            continue;
        if (!_pendientes.contains(e->id()) && _haciendo != e->id())
            _pendientes.append(e->id());
    }
    siguienteMiniatura();
}

// Makes the queued thumbnails one at a time. `_haciendo` acts as the lock: a second call while one
// is being made leaves at the loop condition, and the first call picks up whatever was queued
// meanwhile.
QCoro::Task<> BibliotecaGaleria::siguienteMiniatura()
{
    QPointer<BibliotecaGaleria> vivo(this);
    while (vivo && !_haciendo && !_pendientes.isEmpty()) {
        const QString id = _pendientes.takeFirst();
        // The queue holds only ids, so the item is looked up when its turn comes; one withdrawn in
        // the meantime is skipped.
        ElementoGaleriaPtr elemento;
        if (_items)
            for (const auto& e : *_items)
                if (e->id() == id)
                    elemento = e;
        if (!elemento)
            continue;
        _haciendo = id;
        refrescar();
        auto fuente = _repo;
        // Copied to a local because the log line after the wait is written even when the gallery
        // no longer exists.
        const QString componente = _textos.componente;
        const auto r = co_await fuente->rehacerMiniatura(elemento);
        if (!r.ok())
            registrarGaleria(u"["_s + componente + u"] Miniatura de "_s + id + u": "_s + r.error());
        if (!vivo)
            co_return;
        // Searches the list again after the wait, since it may have been replaced or changed. An
        // empty result without an error leaves the old thumbnail in place.
        if (r.ok() && r.valor() && _items) {
            for (const auto& e : *_items)
                if (e->id() == id) {
                    sustituir(e->conMiniatura(r.valor()));
                    break;
                }
        }
        // The lock is released on success and on failure alike, before refreshing; otherwise the
        // queue would stop and the card would go on showing its progress.
        _haciendo.reset();
        refrescar();
    }
}

// Items are replaced, not modified, and the new one has the same id. The picks, which are stored
// by id, and the cards of the grid therefore stay valid.
void BibliotecaGaleria::sustituir(const ElementoGaleriaPtr& elemento)
{
    if (!_items)
        return;
    for (auto& e : *_items)
        if (e->id() == elemento->id())
            e = elemento;
}

// Moves the id to the head of the queue without duplicating it. If another thumbnail is in
// progress the call below returns at once and the running loop takes this one next.
void BibliotecaGaleria::rehacerMiniatura(const QString& id)
{
    _pendientes.removeAll(id);
    _pendientes.prepend(id);
    siguienteMiniatura();
}

// With multiple picking, Ctrl or Shift adds or removes the one item; Shift does not select a
// range. Without them, or in single mode, the click replaces the picks, and clicking the picked
// item again leaves it picked.
void BibliotecaGaleria::elegir(const QString& id, Qt::KeyboardModifiers modificadores)
{
    if (_varios && (modificadores & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (_elegidos.contains(id))
            _elegidos.removeAll(id);
        else
            _elegidos.append(id);
    } else {
        _elegidos = {id};
    }
    refrescar();
}

// Uses this item alone, whatever else is picked, and returns straight after closing without
// touching the list again.
void BibliotecaGaleria::usarYa(const QString& id)
{
    if (!_items)
        return;
    for (const auto& e : *_items)
        if (e->id() == id) {
            cerrarCon({e});
            return;
        }
}

void BibliotecaGaleria::cerrarCon(QList<ElementoGaleriaPtr> elegidos)
{
    if (elegidos.isEmpty())
        return;
    *_resultado = std::move(elegidos);
    // The list has to be filled before this call: closing with `true` lets `elegirDeGaleria` go
    // on, and that function reads it.
    _dialogo.cerrar(true);
}

void BibliotecaGaleria::mostrarMensaje(const QString& texto)
{
    mostrarBarraMensaje(this, texto);
}

QCoro::Task<> BibliotecaGaleria::subir()
{
    // An engaged `_subiendo` means an upload is running, even with an empty text, so a second
    // click does not start another.
    if (_subiendo || !_admin)
        co_return;
    QPointer<BibliotecaGaleria> vivo(this);
    _subiendo = QString();
    refrescar();
    auto fuente = _repo;
    const QString componente = _textos.componente;
    // The source may report progress after the dialog has closed; the guarded pointer turns those
    // calls into nothing.
    std::function<void(QString)> avisar = [vivo](QString texto) {
        if (!vivo)
            return;
        vivo->_subiendo = std::move(texto);
        vivo->refrescar();
    };
    QWidget* contexto = this;
    const auto r = co_await fuente->subir(contexto, avisar);
    if (!r.ok()) {
        // The error is one of two kinds: `ErrorGaleria` carries a message meant for the user,
        // while a plain string goes only to the log and the user gets a general sentence.
        const auto& f = r.error();
        const QString detalle = std::holds_alternative<ErrorGaleria>(f) ? std::get<ErrorGaleria>(f).texto()
                                                                        : std::get<QString>(f);
        registrarGaleria(u"["_s + componente + u"] No se pudo subir: "_s + detalle);
        if (vivo)
            mostrarMensaje(std::holds_alternative<ErrorGaleria>(f) ? std::get<ErrorGaleria>(f).mensaje
                                                                   : u"No se pudo subir"_s);
    } else if (vivo && r.valor() && !r.valor()->isEmpty()) {
        // New items go first. An upload that ends without items is not an error: it skips this
        // branch and leaves list, picks and filters as they were.
        const auto& nuevos = *r.valor();
        QList<ElementoGaleriaPtr> todos = nuevos;
        if (_items)
            todos += *_items;
        _items = todos;
        _elegidos.clear();
        // The "Nuevo" mark covers only the latest upload; items from an earlier one lose it.
        _nuevos.clear();
        for (const auto& e : nuevos) {
            _nuevos.insert(e->id());
            // With multiple picking all the new items end up picked; in single mode only the first
            // one, so the one-pick rule holds.
            if (_varios || _elegidos.isEmpty())
                _elegidos.append(e->id());
        }
        _soloMios = false;
        // Clearing the search would trigger a refresh halfway through the change. With signals
        // blocked, the single refresh at the end shows the final state.
        _buscar->blockSignals(true);
        _buscar->clear();
        _buscar->blockSignals(false);
    }
    if (!vivo)
        co_return;
    // Reached after success and after failure; without it the veil would stay and the upload
    // button would remain disabled.
    _subiendo.reset();
    refrescar();
}

// Shows the new name at once and puts the old one back if the source refuses it. The id is taken
// by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<> BibliotecaGaleria::renombrar(QString id)
{
    QPointer<BibliotecaGaleria> vivo(this);
    ElementoGaleriaPtr actual;
    if (_items)
        for (const auto& e : *_items)
            if (e->id() == id)
                actual = e;
    if (!actual)
        co_return;
    const QString previo = actual->nombre();
    const ConstructorDialogoEditor dialogoNombre = [previo](ContextoDialogoEditor d) -> QWidget* {
        return new DialogoNombre(d, previo);
    };
    QWidget* contexto = this;
    const auto nombre = co_await mostrarDialogoEditor<QString>(contexto, dialogoNombre);
    // Cancelling gives no value, and accepting the same name changes nothing; neither makes a
    // request.
    if (!vivo || !nombre || *nombre == previo)
        co_return;
    if (_items)
        for (const auto& e : *_items)
            if (e->id() == id)
                sustituir(e->conNombre(*nombre));
    refrescar();
    auto fuente = _repo;
    const QString componente = _textos.componente;
    const auto r = co_await fuente->renombrar(id, *nombre);
    if (!r.ok()) {
        registrarGaleria(u"["_s + componente + u"] No se pudo renombrar: "_s + r.error());
        if (!vivo)
            co_return;
        // Restores only the name, on the item as it is now, so a thumbnail that arrived during the
        // request is kept.
        if (_items)
            for (const auto& e : *_items)
                if (e->id() == id)
                    sustituir(e->conNombre(previo));
        refrescar();
        mostrarMensaje(u"No se pudo cambiar el nombre"_s);
    }
}

// Asks how many diagrams use the item, asks for confirmation, takes it off the list and only then
// tells the source; a failure brings it back.
QCoro::Task<> BibliotecaGaleria::retirar(QString id)
{
    QPointer<BibliotecaGaleria> vivo(this);
    ElementoGaleriaPtr elemento;
    if (_items)
        for (const auto& e : *_items)
            if (e->id() == id)
                elemento = e;
    if (!elemento)
        co_return;
    auto fuente = _repo;
    const auto n = co_await fuente->usos(id);
    if (!vivo)
        co_return;
    // A failed count does not block the withdrawal: the notice simply uses the sentence without a
    // number.
    const std::optional<int> usos = n.ok() ? std::optional<int>(n.valor()) : std::nullopt;
    const QString nombre = elemento->nombre();
    const ConstructorDialogoEditor aviso = [nombre, usos](ContextoDialogoEditor d) -> QWidget* {
        auto* texto = new QLabel(u"Dejará de salir en la galería. "_s + frasUsosGaleria(usos));
        texto->setObjectName(u"textoRetirarGaleria"_s);
        texto->setWordWrap(true);
        return new MarcoDialogoEditor(
            {.icono = Glifos::caja,
             .titulo = u"Retirar «"_s + nombre + u"»"_s,
             .subtitulo = std::nullopt,
             .contenido = texto,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                          new BotonDialogoPrincipal(
                              u"Retirar"_s, [d] { d.cerrar(true); }, Glifos::caja)},
             .anchoMaximo = 400,
             .peligro = true});
    };
    QWidget* contexto = this;
    const auto si = co_await mostrarDialogoEditor<bool>(contexto, aviso);
    if (!vivo || !si.value_or(false))
        co_return;
    // Keeps the list as it was before removal. QList shares its data until one side is written, so
    // the copy costs little and `removeIf` does not alter it.
    const auto antes = _items;
    if (_items)
        _items->removeIf([&](const auto& e) { return e->id() == id; });
    _elegidos.removeAll(id);
    refrescar();
    const QString componente = _textos.componente;
    const auto r = co_await fuente->retirar(id);
    if (!r.ok()) {
        registrarGaleria(u"["_s + componente + u"] No se pudo retirar: "_s + r.error());
        if (!vivo)
            co_return;
        // The item returns to its old place in the list, but no longer picked.
        _items = antes;
        refrescar();
        mostrarMensaje(u"No se pudo retirar"_s);
    }
}

QCoro::Task<> BibliotecaGaleria::verEnGrande(QString id)
{
    QPointer<BibliotecaGaleria> vivo(this);
    ElementoGaleriaPtr elemento;
    if (_items)
        for (const auto& e : *_items)
            if (e->id() == id)
                elemento = e;
    if (!elemento)
        co_return;
    auto fuente = _repo;
    const TextosGaleria textos = _textos;
    const int altoVentana = window() ? window()->height() : 900;
    // Captures copies instead of `this`, so the dialog's contents do not depend on the gallery
    // still being there.
    const ConstructorDialogoEditor vista = [elemento, fuente, textos,
                                            altoVentana](ContextoDialogoEditor d) -> QWidget* {
        auto* marco = new QWidget;
        marco->setObjectName(u"vistaGrandeGaleria"_s);
        // Follows the height of the window within limits: 900 gives 640, and the result stays
        // between 320 and 720.
        marco->setFixedHeight(std::clamp(altoVentana - 260, 320, 720));
        marco->setStyleSheet(u"#vistaGrandeGaleria { background: "_s +
                             Tokens::css(TokensGaleria::fondoMiniatura) + u"; border-radius: 16px; }"_s);
        auto* capa = new QVBoxLayout(marco);
        capa->setContentsMargins(0, 0, 0, 0);
        // The source may offer no large view for an item; the frame is then left with just its
        // background.
        if (QWidget* vista = fuente->vistaGrande(*elemento, marco))
            capa->addWidget(vista);
        const QString linea = elemento->autor().value_or(u"Alguien"_s) + u" · "_s +
                              fechaGaleria(elemento->creadoEn(), Reloj::actual().ahora().date()) + u" · "_s +
                              tamanoLegible(elemento->tamano());
        return new MarcoDialogoEditor(
            {.icono = textos.icono,
             .titulo = elemento->nombre(),
             .subtitulo = linea,
             .contenido = marco,
             .acciones = {new BotonDialogoSecundario(u"Volver"_s, [d] { d.cerrar(); }),
                          new BotonDialogoPrincipal(
                              u"Usar en el diagrama"_s, [d] { d.cerrar(true); }, Glifos::check)},
             .anchoMaximo = 1200});
    };
    QWidget* contexto = this;
    const auto si = co_await mostrarDialogoEditor<bool>(contexto, vista);
    if (!vivo || !si.value_or(false))
        co_return;
    // Accepting here also closes the gallery behind, with this item as the only result.
    cerrarCon({elemento});
}

void BibliotecaGaleria::abrirMenu(const QString& id, QPoint donde)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuGaleria"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* renombrarA = itemMenuEditor(0, Glifos::renombrar, u"Renombrar"_s, false, menu);
    auto* rehacerA = itemMenuEditor(1, Glifos::rehacer, u"Rehacer la miniatura"_s, false, menu);
    // An item whose thumbnail is being made right now cannot be queued again from the menu.
    rehacerA->setEnabled(_haciendo != id);
    auto* retirarA = itemMenuEditor(2, Glifos::caja, u"Retirar de la galería"_s, true, menu);
    menu->addAction(renombrarA);
    menu->addAction(rehacerA);
    menu->addAction(retirarA);
    QPointer<BibliotecaGaleria> vivo(this);
    connect(menu, &QMenu::triggered, this, [this, id](QAction* a) {
        // The numbers are those given to `itemMenuEditor` above. Anything that is not 0 or 1
        // counts as withdrawing, so a new entry needs its own case before the default.
        switch (a->data().toInt()) {
        case 0:
            renombrar(id);
            break;
        case 1:
            rehacerMiniatura(id);
            break;
        default:
            retirar(id);
            break;
        }
    });
    menu->popup(donde);
}

// ---- Tarjeta ----

TarjetaGaleria::TarjetaGaleria(BibliotecaGaleria* galeria, ElementoGaleriaPtr elemento, int posicion,
                               QWidget* padre)
    : QWidget(padre), _galeria(galeria), _elemento(std::move(elemento)), _posicion(posicion),
      _pendiente(new QTimer(this)), _entrada(new Animacion(std::chrono::milliseconds(entradaMs), this)),
      _crecer(new Animacion(std::chrono::milliseconds(180), this)),
      _zoom(new Animacion(std::chrono::milliseconds(600), this)),
      _botones(new Animacion(std::chrono::milliseconds(160), this)),
      _viva(new Animacion(std::chrono::milliseconds(240), this)),
      _velo(new Animacion(std::chrono::milliseconds(250), this)),
      _brillo(new Animacion(std::chrono::milliseconds(1300), this)), _anillo(new TickerFotogramas(this))
{
    setObjectName(u"tarjetaGaleria"_s);
    setMouseTracking(true);
    // The layer paints in its own coordinates, but the card's scaling turns around the card's
    // centre. Moving to the card's origin, transforming and moving back makes thumbnail and frame
    // move as one piece.
    _capa = new CapaMiniatura(
        [this](QPainter& p, QWidget* capa) {
            p.translate(-capa->pos());
            aplicarTransformacion(p);
            p.translate(capa->pos());
            pintarMiniatura(p, QRectF(capa->rect()));
        },
        this);
    setCursor(Qt::PointingHandCursor);
    _pendiente->setSingleShot(true);
    _entrada->setCurva(Curva::salidaCubica());
    // Frame and thumbnail are painted by two widgets, so each animation step has to ask both to
    // repaint.
    for (Animacion* a : {_entrada, _crecer, _zoom, _botones, _viva, _velo, _brillo})
        connect(a, &Animacion::cambiado, this, [this] {
            update();
            _capa->update();
        });
    connect(_anillo, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _msAnillo = double(t.count());
        _capa->update();
    });
    // Cards enter one after another, each a step later than the one before. From position 12 on
    // the delay no longer grows, so a long gallery does not keep its last cards waiting.
    const int retraso = retrasoEntradaMs * std::min(_posicion, 12);
    QPointer<TarjetaGaleria> viva(this);
    if (retraso == 0)
        _entrada->adelante();
    else
        Reloj::actual().programar(std::chrono::milliseconds(retraso), this, [viva] {
            if (viva)
                viva->_entrada->adelante();
        });
}

TarjetaGaleria::~TarjetaGaleria() = default;

double TarjetaGaleria::entrada() const
{
    return _entrada->valorCurvado();
}

void TarjetaGaleria::fijar(ElementoGaleriaPtr elemento, bool haciendo, bool elegido, bool nuevo, bool propio,
                           bool puede)
{
    // Must be worked out before `_elemento` is replaced below, as it compares the old path with
    // the new one. A card with no path, image or load yet counts as changed, which is what starts
    // the first load.
    const bool otraRuta = !_rutaImagen.has_value() && _imagen.isNull() && !_cargandoImagen
                              ? true
                              : elemento->miniatura() != _elemento->miniatura();
    const bool antes = _haciendo;
    _elemento = std::move(elemento);
    _haciendo = haciendo;
    _elegido = elegido;
    _nuevo = nuevo;
    _propio = propio;
    _puede = puede;
    // The veil moves only when the state changes; `fijar` runs on each refresh and would otherwise
    // restart it.
    if (haciendo != antes) {
        if (haciendo)
            _velo->adelante();
        else
            _velo->atras();
    }
    // One ticker serves two reasons, making the thumbnail and loading it, and stops only when
    // neither holds.
    const bool anillo = haciendo || _cargandoImagen;
    if (anillo && !_anillo->activo())
        _anillo->iniciar();
    else if (!anillo && _anillo->activo())
        _anillo->detener();
    if (otraRuta) {
        _rutaImagen = _elemento->miniatura();
        if (_rutaImagen)
            cargarImagen(*_rutaImagen);
    }
    update();
    _capa->update();
}

QCoro::Task<> TarjetaGaleria::cargarImagen(QString ruta)
{
    QPointer<TarjetaGaleria> viva(this);
    QPointer<BibliotecaGaleria> galeria = _galeria;
    if (!galeria)
        co_return;
    // Lo que se ve de la miniatura, con la densidad de la pantalla y el acercamiento bajo el puntero.
    const int ancho = int(std::ceil(std::max(120.0, zonaImagen().width()) * devicePixelRatioF() * 1.05));
    // Bytes already in memory are shown in one go, with no wait and no shimmer. If they cannot be
    // decoded, the previous image stays.
    if (const auto b = galeria->fuente()->miniaturaEnMemoria(ruta)) {
        QImage img = leerMiniatura(*b, ancho);
        if (!img.isNull()) {
            if (!_imagen.isNull())
                fundirSiSeVe();
            _imagen = img;
        }
        update();
        _capa->update();
        co_return;
    }
    _cargandoImagen = true;
    _brillo->repetir(false);
    update();
    _capa->update();
    auto fuente = galeria->fuenteCompartida();
    const auto b = co_await fuente->miniaturaBytes(ruta);
    // The path may have changed during the wait. In that case another load is responsible for the
    // image and the loading state, so this one leaves without touching either.
    if (!viva || _elemento->miniatura() != ruta)
        co_return;
    _cargandoImagen = false;
    _brillo->detener();
    if (b) {
        QImage img = leerMiniatura(*b, ancho);
        if (!img.isNull()) {
            fundirSiSeVe();
            _imagen = img;
        }
    }
    // The ring keeps turning if the thumbnail of this card is still being made.
    if (!_haciendo && _anillo->activo())
        _anillo->detener();
    update();
    _capa->update();
}

// Has to be called before `_imagen` changes, while the card still shows the old image.
void TarjetaGaleria::fundirSiSeVe()
{
    // El fundido fotografía la tarjeta: solo vale la pena (y solo se nota) si está a la vista en la rejilla.
    if (!visibleRegion().isEmpty())
        FundidoCruzado::antesDeCambiar(this, std::chrono::milliseconds(380));
}

// Leaves 4 px on three sides and 62 px at the bottom for name and author: a 240x244 card has a
// 232x178 image area.
QRectF TarjetaGaleria::zonaImagen() const
{
    // Dentro del borde (que se ve también elegido, de 2 px).
    return QRectF(4, 4, width() - 8, height() - 66);
}

// During the entrance the card starts 6 % of its height lower and rises into place: a card of 244
// starts about 15 px down. Under the pointer it grows up to 2 % around its centre. Both
// `paintEvent` and the thumbnail layer use it, so they stay aligned.
void TarjetaGaleria::aplicarTransformacion(QPainter& p) const
{
    const double e = _entrada->valorCurvado();
    p.translate(0, (1 - e) * 0.06 * height());
    const double s = 1 + 0.02 * _crecer->valorCurvado();
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(s, s);
    p.translate(-width() / 2.0, -height() / 2.0);
}

// A 32 px square placed 8 px from the top and right of the image, in card coordinates. Painting,
// clicks and tooltips all take it from here, so they cannot drift apart.
QRectF TarjetaGaleria::zonaVerEnGrande() const
{
    const QRectF z = zonaImagen();
    return QRectF(z.right() - 40, z.top() + 8, 32, 32);
}

QRectF TarjetaGaleria::zonaMenu() const
{
    return QRectF(width() - 38, height() - 52, 32, 40);
}

QString TarjetaGaleria::lineaAutor() const
{
    const QString quien = _propio ? u"Tú"_s : _elemento->autor().value_or(u"Alguien"_s);
    return quien + u" · "_s + fechaGaleria(_elemento->creadoEn(), Reloj::actual().ahora().date()) + u" · "_s +
           tamanoLegible(_elemento->tamano());
}

void TarjetaGaleria::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double e = _entrada->valorCurvado();
    p.setOpacity(e);
    aplicarTransformacion(p);

    const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Sombra (más honda bajo el puntero).
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        // Three rounded rectangles on top of each other imitate a blur: the larger the ring, the
        // fainter. Fully hovered, the opacities are 0.05, 0.025 and about 0.017.
        p.setBrush(alfa(Tokens::negro, (0.025 + 0.025 * _crecer->valor()) / i));
        p.drawRoundedRect(caja.adjusted(-i, -i + 2, i, i + 2), 16 + i, 16 + i);
    }
    QPainterPath forma;
    forma.addRoundedRect(caja, 16, 16);
    p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
    // Bajo la vista viva (que es transparente), un fondo gris suave y radial.
    if (_vivaWidget) {
        const QRectF zi = zonaImagen();
        QRadialGradient fondo(QPointF(zi.center().x(), zi.top() + zi.height() * 0.38), zi.width() * 0.7);
        fondo.setColorAt(0, QColor::fromRgba(Tokens::blanco));
        fondo.setColorAt(1, QColor::fromRgba(TokensGaleria::fondoTarjetaAbajo));
        QPainterPath arriba;
        // The shape runs 20 px past the area and the clip cuts it off, so only the top corners
        // come out rounded.
        arriba.addRoundedRect(zi.adjusted(0, 0, 0, 20), 14, 14);
        p.save();
        p.setClipRect(zi);
        p.fillPath(arriba, fondo);
        p.restore();
    }

    // Nombre y línea de autor.
    const QRectF textos(caja.left() + 12, caja.bottom() - 56, caja.width() - 24 - (_puede ? 30 : 0), 52);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor::fromRgba(Tokens::textoFuerte));
    p.drawText(QRectF(textos.left(), textos.top() + 6, textos.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(_elemento->nombre(), Qt::ElideRight, int(textos.width())));
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor::fromRgba(gris));
    p.drawText(QRectF(textos.left(), textos.top() + 28, textos.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(lineaAutor(), Qt::ElideRight, int(textos.width())));
    if (_puede)
        Glifos::mas.pintar(p, zonaMenu(), 20, QColor::fromRgba(Tokens::textoSecundarioOpaco));

    // Borde.
    p.setBrush(Qt::NoBrush);
    // Being picked wins over hover: the thick accent border stays the same under the pointer.
    if (_elegido)
        p.setPen(QPen(QColor::fromRgba(acento), 2));
    else
        p.setPen(QPen(QColor::fromRgba(_encima ? bordeEncima : bordeReposo), 1));
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void TarjetaGaleria::pintarMiniatura(QPainter& p, const QRectF& caja)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double e = _entrada->valorCurvado();
    QPainterPath forma;
    forma.addRoundedRect(QRectF(caja.left(), caja.top(), caja.width(), caja.height() + 20), 14, 14);
    // Con la vista viva ya a la vista, la miniatura se desvanece y deja verla debajo.
    const double fuera = _vivaCargada && _vivaWidget ? _viva->valorCurvado() : 0.0;
    // La miniatura.
    p.save();
    p.setClipPath(forma);
    const QRectF zi = caja;
    p.setOpacity(e * (1 - fuera));
    p.fillRect(zi, QColor::fromRgba(fondoMiniatura));
    if (!_imagen.isNull()) {
        p.save();
        // Intersecting keeps the rounded clip set above; replacing it would bring back square
        // corners.
        p.setClipRect(zi, Qt::IntersectClip);
        const double z = 1 + 0.045 * _zoom->valorCurvado();
        // Scales the image until it covers the area and cuts the excess. A square image in a
        // 232x178 area is drawn at 232x232, centred across and aligned to the top, so only the
        // bottom 54 px are lost. Hover adds up to 4.5 %.
        const QSizeF tam = QSizeF(_imagen.size()).scaled(zi.size() * z, Qt::KeepAspectRatioByExpanding);
        const QRectF destino(zi.center().x() - tam.width() / 2, zi.top(), tam.width(), tam.height());
        p.drawImage(destino, _imagen);
        p.restore();
        // While a thumbnail is being redone the old one stays visible under a white veil with a
        // label; a card without an image has its own message further down.
        if (_velo->valor() > 0) {
            p.fillRect(zi, alfa(Tokens::blanco, 0.6 * _velo->valorCurvado()));
            p.setOpacity(e * _velo->valorCurvado());
            const QRectF pastilla(zi.center().x() - 62, zi.center().y() - 15, 124, 30);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::blanco));
            p.drawRoundedRect(pastilla, 15, 15);
            IndicadorCircular::pintar(p, QRectF(pastilla.left() + 10, pastilla.top() + 8, 14, 14), 2,
                                      QColor::fromRgba(acento), _msAnillo);
            QFont f = font();
            f.setPixelSize(12);
            p.setFont(f);
            p.setPen(QColor::fromRgba(Tokens::textoEncabezado));
            p.drawText(pastilla.adjusted(30, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, u"Actualizando…"_s);
            p.setOpacity(e * (1 - fuera));
        }
    } else if (_cargandoImagen) {
        // Brillo: una franja clara que cruza cada 1300 ms.
        const double t = _brillo->valor();
        // The band is as wide as the area and travels two widths: at 0 it lies just left of it, at
        // 0.5 exactly over it and at 1 just to the right, so each pass starts and ends out of
        // sight.
        QLinearGradient g(zi.left() + (t * 2 - 1) * zi.width(), 0, zi.left() + (t * 2) * zi.width(), 0);
        g.setColorAt(0, alfa(Tokens::blanco, 0));
        g.setColorAt(0.5, alfa(Tokens::blanco, 0.7));
        g.setColorAt(1, alfa(Tokens::blanco, 0));
        p.fillRect(zi, g);
    } else if (_haciendo) {
        IndicadorCircular::pintar(p, QRectF(zi.center().x() - 10, zi.center().y() - 22, 20, 20), 2.5,
                                  QColor::fromRgba(acento), _msAnillo);
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor::fromRgba(gris));
        p.drawText(QRectF(zi.left(), zi.center().y() + 4, zi.width(), 20), Qt::AlignCenter,
                   u"Haciendo la miniatura…"_s);
    } else if (_galeria) {
        const TextosGaleria t = textosGaleria(_galeria->fuente()->tipo());
        t.icono.pintar(p, zi, 48, alfa(TokensGaleria::iconoCargando, 0.6));
    }
    // Undoes the fade towards the live view, so the thin line below remains even when the
    // thumbnail has vanished.
    p.setOpacity(e);
    // Línea fina al pie de la miniatura.
    p.fillRect(QRectF(zi.left(), zi.bottom() - 1, zi.width(), 1), alfa(Tokens::negro, 0.06));
    p.restore();

    // "Nuevo".
    if (_nuevo) {
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        const QRectF et(caja.left() + 8, caja.top() + 8, QFontMetrics(f).horizontalAdvance(u"Nuevo"_s) + 16,
                        22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(acento));
        p.drawRoundedRect(et, 11, 11);
        p.setFont(f);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.drawText(et, Qt::AlignCenter, u"Nuevo"_s);
    }
    // "Ver en grande", solo bajo el puntero.
    if (_botones->valor() > 0) {
        p.setOpacity(e * _botones->valorCurvado());
        // The zone is in card coordinates and this painter works in those of the layer, hence the
        // shift: in a 240 px card the button at (196, 12) is drawn at (192, 8).
        const QRectF b = zonaVerEnGrande().translated(-zonaImagen().topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(alfa(Tokens::blanco, 0.95));
        p.drawEllipse(b);
        Glifos::ampliar.pintar(p, b, 17, QColor::fromRgba(Tokens::textoEncabezado));
        p.setOpacity(e);
    }
}

void TarjetaGaleria::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima = true;
    _crecer->adelante();
    _zoom->adelante();
    _botones->adelante();
    // If the pointer returns before the earlier live view has been removed, that view is reused
    // and fades in at once.
    if (_vivaWidget && _vivaCargada)
        _viva->adelante();
    _pendiente->stop();
    // The same timer serves to show the live view and to remove it. Dropping the old connection
    // leaves one handler; otherwise they would add up with each pass of the pointer.
    _pendiente->disconnect();
    connect(_pendiente, &QTimer::timeout, this, [this] {
        if (_encima)
            mostrarVistaViva();
    });
    _pendiente->start(esperaVistaVivaMs);
    update();
    _capa->update();
}

void TarjetaGaleria::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima = false;
    _crecer->atras();
    _zoom->atras();
    _botones->atras();
    _viva->atras();
    _pendiente->stop();
    _pendiente->disconnect();
    connect(_pendiente, &QTimer::timeout, this, [this] {
        if (!_encima)
            quitarVistaViva();
    });
    // Removal waits a little, so leaving the card for a moment does not throw away a view that
    // took time to load.
    _pendiente->start(esperaQuitarVistaMs);
    update();
    _capa->update();
}

// Asks the source for the live view once the pointer has rested on the card. It does nothing while
// a view exists, so there is never more than one per card.
void TarjetaGaleria::mostrarVistaViva()
{
    if (_vivaWidget || !_galeria)
        return;
    QPointer<TarjetaGaleria> viva(this);
    QWidget* vista = _galeria->fuente()->vistaViva(
        *_elemento,
        [viva] {
            if (!viva)
                return;
            // The view may become ready after the pointer has left. It is still marked as loaded,
            // so that a later `enterEvent` can show it, but the fade starts only under the
            // pointer.
            viva->_vivaCargada = true;
            if (viva->_encima)
                viva->_viva->adelante();
            viva->update();
            viva->_capa->update();
        },
        this);
    // The source may have no live view for this item; the card then stays with its thumbnail.
    if (!vista)
        return;
    vista->setObjectName(u"vistaVivaGaleria"_s);
    // Without this the view would take the mouse from the card, and with it the clicks.
    vista->setAttribute(Qt::WA_TransparentForMouseEvents);
    _vivaWidget = vista;
    colocarVistaViva();
    // Debajo de la miniatura, que la tapa hasta que la vista viva avise de que se ve.
    vista->stackUnder(_capa);
    vista->show();
}

// Hides the view at once and leaves its deletion to the event loop. Clearing the pointer here lets
// a new one be created before the old is destroyed, and the fade goes to zero so the thumbnail is
// fully opaque again.
void TarjetaGaleria::quitarVistaViva()
{
    if (!_vivaWidget)
        return;
    _vivaWidget->hide();
    _vivaWidget->deleteLater();
    _vivaWidget.clear();
    _vivaCargada = false;
    _viva->setValor(0);
    update();
    _capa->update();
}

// Layer and live view share the same whole-pixel rectangle, so one covers the other exactly.
void TarjetaGaleria::colocarVistaViva()
{
    _capa->setGeometry(zonaImagen().toAlignedRect());
    if (_vivaWidget)
        _vivaWidget->setGeometry(zonaImagen().toAlignedRect());
}

void TarjetaGaleria::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarVistaViva();
}

void TarjetaGaleria::mousePressEvent(QMouseEvent* evento)
{
    _pulsado = evento->button() == Qt::LeftButton;
    evento->accept();
}

void TarjetaGaleria::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click counts only if the left button was pressed on this card and released inside it;
    // dragging out cancels it.
    if (!_pulsado || evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()) ||
        !_galeria) {
        _pulsado = false;
        return;
    }
    _pulsado = false;
    const QPointF p = evento->position();
    const QString id = _elemento->id();
    // The painted buttons go before picking, so pressing them does not change the picks. Each is
    // active under the same condition under which it is drawn.
    if (_encima && zonaVerEnGrande().contains(p)) {
        _galeria->verEnGrande(id);
        return;
    }
    if (_puede && zonaMenu().contains(p)) {
        _galeria->abrirMenu(id, mapToGlobal(zonaMenu().bottomLeft().toPoint()));
        return;
    }
    _galeria->elegir(id, evento->modifiers());
}

// Qt sends press, release and then this event, so the first click has already picked the item. The
// release that follows is ignored because no new press set `_pulsado`. Over the buttons a double
// click does not use the item.
void TarjetaGaleria::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_galeria)
        return;
    const QPointF p = evento->position();
    if ((_encima && zonaVerEnGrande().contains(p)) || (_puede && zonaMenu().contains(p)))
        return;
    _galeria->usarYa(_elemento->id());
}

void TarjetaGaleria::mouseMoveEvent(QMouseEvent* evento)
{
    QWidget::mouseMoveEvent(evento);
}

bool TarjetaGaleria::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (_encima && zonaVerEnGrande().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Ver en grande"_s, this);
        else if (_puede && zonaMenu().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Más"_s, this);
        else
            QToolTip::hideText();
        // The tooltip is dealt with here, including hiding it outside the buttons, so the base
        // class does not handle it again.
        return true;
    }
    return QWidget::event(evento);
}

// ---- Entradas ----

QCoro::Task<std::optional<QList<ElementoGaleriaPtr>>> elegirDeGaleria(QWidget* contexto,
                                                                      std::shared_ptr<FuenteGaleria> fuente,
                                                                      std::optional<QString> actual,
                                                                      bool varios)
{
    // The dialog itself answers only yes or no; the items travel in this list, which the builder
    // and this function share, so it is still there after the gallery is destroyed.
    auto resultado = std::make_shared<QList<ElementoGaleriaPtr>>();
    const ConstructorDialogoEditor galeria = [fuente, actual, varios,
                                              resultado](ContextoDialogoEditor d) -> QWidget* {
        return new BibliotecaGaleria(d, fuente, actual, varios, resultado);
    };
    const auto cerrado = co_await mostrarDialogoEditor<bool>(contexto, galeria);
    // Both conditions are needed: cancelling or dismissing the dialog gives no `true`, and an
    // empty list is treated as not having chosen.
    if (!cerrado.value_or(false) || resultado->isEmpty())
        co_return std::nullopt;
    co_return *resultado;
}

QCoro::Task<std::optional<QList<Modelo3DBiblioteca>>> elegirModelos3DBiblioteca(QWidget* contexto,
                                                                                bool varios,
                                                                                ClienteBackend* cliente,
                                                                                OpcionesImportar3D importar)
{
    if (!cliente)
        co_return std::nullopt;
    // La fuente es dueña del repositorio: vive mientras la galería o lo que dejó en marcha la necesiten.
    auto fuente = Fuente3D::crear(cliente, !varios, std::move(importar));
    std::shared_ptr<FuenteGaleria> comun = fuente;
    const std::optional<QString> ninguno;
    const auto r = co_await elegirDeGaleria(contexto, comun, ninguno, varios);
    if (!r)
        co_return std::nullopt;
    // Returns copies of the models, so the caller depends neither on the gallery nor on its
    // source. An item that is not a `Modelo3DBiblioteca` is left out.
    QList<Modelo3DBiblioteca> modelos;
    for (const auto& e : *r)
        if (const auto* m = dynamic_cast<const Modelo3DBiblioteca*>(e.get()))
            modelos.append(*m);
    co_return modelos;
}
