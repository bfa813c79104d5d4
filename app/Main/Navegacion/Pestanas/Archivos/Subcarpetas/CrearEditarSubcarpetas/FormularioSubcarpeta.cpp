/*
 * Builds the form that creates or edits a subfolder and saves it through the store. The name
 * field, swatch rows, icon picker and switch all write into one struct, _valores; the icon button
 * and the preview hold a pointer to it and read it at each paint, so _actualizar only has to
 * repaint them. guardar copies those values into a request, awaits the store and closes the dialog
 * with true on success. While it runs, _guardando blocks a second save, the icon picker and any
 * cancelling close. crearSubcarpeta wraps all this: it measures the form, shows it as a modal and
 * turns the result into a bool.
 */
#include "FormularioSubcarpeta.h"

#include "SelectorIconosSubcarpeta.h"
#include "TokensSubcarpetas.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormularioSubcarpetaInterno {

namespace T = TokensArchivos;
namespace S = TokensSubcarpetas;

constexpr IconoMaterial check{0xe5ca};
constexpr IconoMaterial mas{0xe145};
constexpr IconoMaterial flechaAbajo{0xe5cf};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

QLabel* rotulo(const QString& texto, double px, QRgb color, QWidget* padre,
               QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

QWidget* divisor(QWidget* padre)
{
    auto* d = new QWidget(padre);
    d->setFixedHeight(1);
    // A plain child QWidget does not paint its palette's Window color unless auto fill is on;
    // without it the line would be invisible.
    d->setAutoFillBackground(true);
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::bordeCampo));
    d->setPalette(pal);
    return d;
}

// El blanco del formulario detrás de lo que se desplaza.
void pintarFondo(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::fondoFormulario));
    w->setPalette(pal);
}

// The pixmap is sized in physical pixels but painted in logical ones: an 18 px icon at a ratio of
// 1.5 gets 27 x 27 pixels and is still drawn in an 18 x 18 rectangle. The transparent fill is
// needed because a new QPixmap starts with undefined content.
QPixmap pixmapIcono(IconoMaterial i, int lado, QRgb color, qreal dpr)
{
    QPixmap p(static_cast<int>(lado * dpr), static_cast<int>(lado * dpr));
    p.setDevicePixelRatio(dpr);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    i.pintar(pintor, QRectF(0, 0, lado, lado), lado, QColor::fromRgba(color));
    return p;
}

// El interruptor de "Visible por defecto".
class Interruptor final : public QAbstractButton
{
public:
    explicit Interruptor(QWidget* padre) : QAbstractButton(padre)
    {
        // Being checkable is enough for QAbstractButton to flip the state on a click or the space
        // key and to emit toggled, so this class only has to paint.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(46, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
        QPainterPath forma;
        forma.addRoundedRect(pista, pista.height() / 2, pista.height() / 2);
        p.fillPath(forma, QColor::fromRgba(isChecked() ? T::acento : T::pista));
        // In the fixed 46 x 26 size the knob is 20 px wide and sits at x = 3 when off and at x =
        // 46 - 20 - 3 = 23 when on.
        const double d = height() - 6;
        const double x = isChecked() ? width() - d - 3 : 3;
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(x, 3, d, d));
    }
};

// El selector del icono: el icono actual en su tesela, "Seleccionar icono…" y la flecha.
class BotonIcono final : public QAbstractButton
{
public:
    // The values are not owned. The pointer goes to the form's own _valores, so a new icon or
    // color shows at the next repaint without being passed on, and the struct has to outlive any
    // painting of this button.
    BotonIcono(const ReglasSubcarpeta::Valores* valores, QWidget* padre)
        : QAbstractButton(padre), _valores(valores)
    {
        setCursor(Qt::PointingHandCursor);
        setText(u"Seleccionar icono…"_s);
        setAccessibleName(u"Seleccionar icono…"_s);
        setFixedHeight(52);
    }
    QSize sizeHint() const override { return {240, 52}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centers the 1 px outline on whole pixels, which keeps it sharp and
        // inside the widget.
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgba(hasFocus() ? T::acento : S::bordeSelector), hasFocus() ? 1.4 : 1));
        p.setBrush(QColor::fromRgba(isDown() ? Tokens::filaResaltada : S::fondoSelector));
        p.drawRoundedRect(caja, 10, 10);
        const QRectF tesela(8, (height() - 36) / 2.0, 36, 36);
        pintarTeselaIcono(p, tesela, _valores->icono, _valores->colorIcono, _valores->colorFondo, 9);
        p.setPen(QColor::fromRgba(S::textoSelector));
        p.setFont(fuente(14));
        // The tile ends at x = 44, so the text starts at 56 and stops 36 px before the right edge
        // to leave room for the arrow. At a width of 240 that leaves 148 px, and longer text is
        // elided.
        const QRectF zonaTexto(tesela.right() + 12, 0, width() - tesela.right() - 12 - 36, height());
        p.drawText(
            zonaTexto, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, static_cast<int>(zonaTexto.width())));
        flechaAbajo.pintar(p, QRectF(width() - 34, (height() - 24) / 2.0, 24, 24), 24,
                           QColor::fromRgba(S::flechaSelector));
    }

private:
    const ReglasSubcarpeta::Valores* _valores;
};

// La vista previa de la tesela en el pie.
class VistaPrevia final : public QWidget
{
public:
    VistaPrevia(const ReglasSubcarpeta::Valores* valores, QWidget* padre) : QWidget(padre), _valores(valores)
    {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        pintarTeselaIcono(p, QRectF(rect()), _valores->icono, _valores->colorIcono, _valores->colorFondo, 12);
    }

private:
    const ReglasSubcarpeta::Valores* _valores;
};

} // namespace FormularioSubcarpetaInterno

// --- Muestras ---

FilaMuestras::FilaMuestras(std::span<const QRgb> colores, int diametro, std::function<bool(int)> conBorde,
                           QWidget* padre)
    : QWidget(padre), _colores(colores), _diametro(diametro), _conBorde(std::move(conBorde))
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Swatches wrap onto more lines as the row narrows, so the layout has to ask heightForWidth
    // for the height instead of relying on sizeHint.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

// Only moves the mark and repaints; alElegir is not called, so the form can push its values here
// from _actualizar without starting a loop.
void FilaMuestras::fijarActual(quint32 color)
{
    _actual = color;
    update();
}

std::optional<int> FilaMuestras::marcada() const
{
    return ReglasSubcarpeta::muestraMarcada(_colores, _actual);
}

// n circles take n * (_diametro + separacion) - separacion, because the last one has no gap after
// it; that is why one separacion is added back before dividing. The minimum of 1 keeps muestra and
// heightForWidth from dividing by zero in a very narrow row.
int FilaMuestras::_porLinea(int ancho) const
{
    // El brillo de la marcada sale 3 px por cada lado: se reserva a los bordes.
    return std::max(1, (ancho - 6 + separacion) / (_diametro + separacion));
}

QRect FilaMuestras::muestra(int indice) const
{
    const int porLinea = _porLinea(width());
    const int paso = _diametro + separacion;
    return {3 + (indice % porLinea) * paso, 3 + (indice / porLinea) * paso, _diametro, _diametro};
}

int FilaMuestras::heightForWidth(int ancho) const
{
    const int porLinea = _porLinea(ancho);
    // Rounds up so that a partly filled last line counts: 12 swatches at 5 per line give (12 + 4)
    // / 5 = 3 lines.
    const int lineas = (cuantas() + porLinea - 1) / porLinea;
    return 6 + lineas * (_diametro + separacion) - separacion;
}

QSize FilaMuestras::sizeHint() const
{
    // The preferred width is that of six swatches in one line plus the 3 px margin on both sides.
    const int ancho = 6 * (_diametro + separacion) - separacion + 6;
    return {ancho, heightForWidth(ancho)};
}

QSize FilaMuestras::minimumSizeHint() const
{
    // El alto lo da heightForWidth al ancho que toque; como mínimo, una línea (si no, un área que se
    // desplaza tomaría el alto de las muestras a su ancho mínimo y sobraría sitio).
    return {3 * (_diametro + separacion) - separacion + 6, _diametro + 6};
}

void FilaMuestras::paintEvent(QPaintEvent*)
{
    using namespace FormularioSubcarpetaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Empty when no swatch is marked; an empty optional never equals an index, so the comparisons
    // below then draw neither glow nor check.
    const auto elegida = marcada();
    for (int i = 0; i < cuantas(); ++i) {
        const QRectF caja = muestra(i);
        if (elegida == i) {
            // Brillo rojo alrededor de la elegida.
            for (int anillo = 3; anillo >= 1; --anillo) {
                p.setPen(Qt::NoPen);
                // The rings go from the largest to the smallest with alphas 0.12, 0.24 and 0.36.
                // They overlap, so the glow gets stronger towards the circle, which is painted on
                // top afterwards.
                p.setBrush(Tokens::conAlfa(S::brilloMuestra, 0.12 * (4 - anillo)));
                p.drawEllipse(caja.adjusted(-anillo, -anillo, anillo, anillo));
            }
        }
        p.setBrush(QColor::fromRgba(color(i)));
        p.setPen(conBorde(i) ? QPen(QColor::fromRgba(S::bordeMuestra), 1) : QPen(Qt::NoPen));
        p.drawEllipse(caja.adjusted(0.5, 0.5, -0.5, -0.5));
        if (elegida == i)
            check.pintar(
                p, caja, _diametro * 0.6,
                QColor::fromRgba(ReglasSubcarpeta::marcaOscura(color(i)) ? S::marcaOscura : S::marcaClara));
    }
}

void FilaMuestras::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // The test uses each swatch's bounding square, so the corners outside the circle also count,
    // while a release in a gap between swatches changes nothing.
    for (int i = 0; i < cuantas(); ++i) {
        if (muestra(i).contains(evento->position().toPoint())) {
            // The mark moves before the callback runs, so the row shows the choice even if nobody
            // has set alElegir.
            fijarActual(color(i));
            if (alElegir)
                alElegir(color(i));
            return;
        }
    }
}

// --- Formulario ---

FormularioSubcarpeta::FormularioSubcarpeta(AlmacenArchivos* almacen, QString carpetaId,
                                           std::optional<json> subcarpeta, QSize ventana, QWidget* padre)
    : QWidget(padre), _almacen(almacen), _carpetaId(std::move(carpetaId)), _subcarpeta(std::move(subcarpeta)),
      _valores(ReglasSubcarpeta::iniciales(_subcarpeta)),
      _compacto(ventana.width() < ReglasSubcarpeta::anchoCompacto)
{
    setObjectName(u"formularioSubcarpeta"_s);
    // Must come first: it creates the child widgets that the focus proxy and _actualizar use
    // through member pointers.
    _construir();
    // El navegador da el foco a la página al acabar de entrar: va al nombre.
    setFocusProxy(_nombre);
    // Las hojas de estilo de los campos cuentan en la medida del diálogo.
    ensurePolished();
    _actualizar();
}

void FormularioSubcarpeta::_construir()
{
    using namespace FormularioSubcarpetaInterno;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(cabeceraSubcarpeta(edicion() ? u"Editar subcarpeta"_s : u"Nueva subcarpeta"_s,
                                          u"cerrarFormulario"_s, _cerrar, this));
    connect(_cerrar, &QAbstractButton::clicked, this, [this] { _cerrarCon(false); });

    auto* area = new QScrollArea(this);
    area->setObjectName(u"cuerpoSubcarpeta"_s);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pintarFondo(area);
    pintarFondo(area->viewport());
    // Created without a parent because setWidget hands it to the scroll area below, once its
    // layout is complete.
    _cuerpo = new QWidget;
    pintarFondo(_cuerpo);
    const int relleno = _compacto ? 16 : 22;
    auto* capa = new QVBoxLayout(_cuerpo);
    capa->setContentsMargins(relleno, relleno, relleno, relleno);
    capa->setSpacing(8);
    capa->addWidget(rotulo(u"Nombre"_s, 12.5, T::etiqueta, _cuerpo, QFont::Medium));
    _nombre = new QLineEdit(_cuerpo);
    _nombre->setObjectName(u"nombreSubcarpeta"_s);
    _nombre->setPlaceholderText(u"Ej: Contratos 2025"_s);
    _nombre->setFont(fuente(14));
    _nombre->setText(_valores.nombre);
    _nombre->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: "
                           u"10px; padding: 9px 10px; }"
                           u"QLineEdit:focus { border: 1.4px solid %4; }"_s.arg(
                               Tokens::css(T::campo), Tokens::css(T::titulo), Tokens::css(T::bordeCampo),
                               Tokens::css(T::acento)));
    // The text is kept exactly as typed; guardar trims it. Nothing else in the form shows the
    // name, so no _actualizar is needed.
    connect(_nombre, &QLineEdit::textChanged, this, [this](const QString& t) { _valores.nombre = t; });
    capa->addWidget(_nombre);
    capa->addSpacing(6);
    capa->addWidget(rotulo(u"Icono"_s, 12.5, T::etiqueta, _cuerpo, QFont::Medium));
    auto* selector = new BotonIcono(&_valores, _cuerpo);
    selector->setObjectName(u"selectorIcono"_s);
    // The returned task is dropped on purpose here and in the save button: a QCoro task starts at
    // once and keeps running without its handle. This is why both coroutines check that the form
    // still exists after waiting.
    connect(selector, &QAbstractButton::clicked, this, [this] { abrirSelector(); });
    _selector = selector;
    capa->addWidget(selector);
    capa->addSpacing(8);
    capa->addWidget(divisor(_cuerpo));
    capa->addSpacing(8);
    capa->addWidget(_bloqueColores(_cuerpo));
    capa->addSpacing(8);
    capa->addWidget(divisor(_cuerpo));
    capa->addSpacing(8);
    capa->addWidget(_cajaVisible(_cuerpo));
    capa->addStretch(1);
    area->setWidget(_cuerpo);
    // Only the scroll area stretches, so when the dialog is shorter than its content the header
    // and the footer stay whole and the body scrolls.
    columna->addWidget(area, 1);

    columna->addWidget(divisor(this));
    auto* pie = new QWidget(this);
    auto* filaPie = new QHBoxLayout(pie);
    filaPie->setContentsMargins(relleno, 12, relleno, 12);
    filaPie->setSpacing(10);
    _vistaPrevia = new VistaPrevia(&_valores, pie);
    _vistaPrevia->setObjectName(u"vistaPreviaSubcarpeta"_s);
    filaPie->addWidget(_vistaPrevia);
    filaPie->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s, pie);
    cancelar->setObjectName(u"cancelarFormulario"_s);
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setFont(fuente(14, QFont::Medium));
    cancelar->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; padding: 10px 14px; }"
        u"QPushButton:disabled { color: %2; }"_s.arg(Tokens::css(T::etiqueta), Tokens::css(T::apagado)));
    connect(cancelar, &QPushButton::clicked, this, [this] { _cerrarCon(false); });
    _cancelar = cancelar;
    filaPie->addWidget(cancelar);
    auto* principal = new QPushButton(edicion() ? u"Guardar"_s : u"Crear"_s, pie);
    principal->setObjectName(u"guardarFormulario"_s);
    principal->setCursor(Qt::PointingHandCursor);
    principal->setFont(fuente(14, QFont::DemiBold));
    principal->setIcon(pixmapIcono(edicion() ? check : mas, 18, Tokens::blanco, devicePixelRatioF()));
    principal->setStyleSheet(
        u"QPushButton { color: %3; background: %1; border: none; border-radius: 10px; "
        u"padding: 10px 18px; } QPushButton:disabled { background: %2; }"_s.arg(
            Tokens::css(T::acento), Tokens::css(T::apagado), Tokens::css(Tokens::blanco)));
    connect(principal, &QPushButton::clicked, this, [this] { guardar(); });
    _principal = principal;
    filaPie->addWidget(principal);
    columna->addWidget(pie);
}

QWidget* FormularioSubcarpeta::_bloqueColores(QWidget* padre)
{
    using namespace FormularioSubcarpetaInterno;
    auto* bloque = new QWidget(padre);
    auto* fila = new QHBoxLayout(bloque);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(_compacto ? 12 : 18);
    const int diametro = _compacto ? 26 : 28;
    const auto columnaColor = [&](const QString& titulo, FilaMuestras* muestras) {
        auto* c = new QVBoxLayout;
        c->setSpacing(8);
        c->addWidget(rotulo(titulo, 12.5, T::etiqueta, bloque, QFont::Medium));
        c->addWidget(muestras);
        // Keeps the swatches at the top when the other column wraps onto more lines and makes the
        // block taller.
        c->addStretch(1);
        fila->addLayout(c, 1);
    };
    // Solo la muestra blanca de los colores del icono lleva borde; todas las del fondo lo llevan.
    const auto& iconos = TokensSubcarpetas::coloresIcono;
    _muestrasIcono = new FilaMuestras(
        iconos, diametro, [](int i) { return TokensSubcarpetas::coloresIcono[i] == Tokens::blanco; }, bloque);
    _muestrasIcono->setObjectName(u"muestrasIcono"_s);
    // A click goes from the row to the form, which stores the color and refreshes the preview and
    // the icon button through _actualizar.
    _muestrasIcono->alElegir = [this](quint32 c) { fijarColorIcono(c); };
    _muestrasFondo = new FilaMuestras(
        TokensSubcarpetas::coloresFondo, diametro, [](int) { return true; }, bloque);
    _muestrasFondo->setObjectName(u"muestrasFondo"_s);
    _muestrasFondo->alElegir = [this](quint32 c) { fijarColorFondo(c); };
    columnaColor(u"Color del icono"_s, _muestrasIcono);
    columnaColor(u"Fondo del icono"_s, _muestrasFondo);
    return bloque;
}

QWidget* FormularioSubcarpeta::_cajaVisible(QWidget* padre)
{
    using namespace FormularioSubcarpetaInterno;
    auto* caja = new QWidget(padre);
    caja->setObjectName(u"cajaVisible"_s);
    // A plain QWidget ignores a style sheet background without this attribute. The sheet selects
    // by object name so that the labels and the switch inside do not take the same background.
    caja->setAttribute(Qt::WA_StyledBackground);
    caja->setStyleSheet(
        u"#cajaVisible { background: %1; border-radius: 12px; }"_s.arg(Tokens::css(S::fondoCaja)));
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(14, 12, 14, 12);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotulo(u"Visible por defecto"_s, 14, T::titulo, caja, QFont::Medium));
    auto* ayuda = rotulo(u"Los usuarios nuevos veran esta carpeta por defecto"_s, 12.5, T::etiqueta, caja);
    ayuda->setObjectName(u"ayudaVisible"_s);
    ayuda->setWordWrap(true);
    textos->addWidget(ayuda);
    fila->addLayout(textos, 1);
    auto* interruptor = new Interruptor(caja);
    interruptor->setObjectName(u"visiblePorDefecto"_s);
    interruptor->setAccessibleName(u"Visible por defecto"_s);
    // Set before connecting, so loading the initial state does not go through the handler.
    interruptor->setChecked(_valores.verPorDefecto);
    connect(interruptor, &QAbstractButton::toggled, this, [this](bool v) { _valores.verPorDefecto = v; });
    _interruptor = interruptor;
    fila->addWidget(interruptor, 0, Qt::AlignVCenter);
    return caja;
}

// Gives the size the dialog should open with: at most 480 wide, and as tall as its content up to
// 92 % of the window or the window less its margins, whichever is smaller. A 1280 x 720 window
// with a margin of 24 gives a width of 480 and a limit of min(662, 672) = 662.
QSize FormularioSubcarpeta::tamanoDialogo(QSize ventana) const
{
    const int margen = _compacto ? 12 : 24;
    const int ancho = std::max(0, std::min(480, ventana.width() - 2 * margen));
    const int tope = std::min(static_cast<int>(ventana.height() * 0.92), ventana.height() - 2 * margen);
    // Cabecera, cuerpo a ese ancho y pie (con sus divisores).
    const auto* capa = layout();
    int natural = 0;
    for (int i = 0; i < capa->count(); ++i) {
        QWidget* w = capa->itemAt(i)->widget();
        if (!w)
            continue;
        // The scroll area's own hint does not reflect its full content, so the inner layout is
        // asked at the final width, where the wrapped text and swatches have their real height.
        // For the others, minimumHeight covers the dividers: they have no layout and thus no valid
        // size hint, only their fixed 1 px.
        natural += qobject_cast<const QScrollArea*>(w) ? _cuerpo->layout()->totalHeightForWidth(ancho)
                                                       : std::max(w->sizeHint().height(), w->minimumHeight());
    }
    return {ancho, std::max(0, std::min(tope, natural))};
}

void FormularioSubcarpeta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Focus waits for the next turn of the event loop, after the show has been processed, and the
    // field may have been destroyed by then.
    QTimer::singleShot(0, _nombre, [campo = QPointer<QLineEdit>(_nombre)] {
        if (campo)
            campo->setFocus(Qt::OtherFocusReason);
    });
}

void FormularioSubcarpeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(forma, QColor::fromRgba(TokensArchivos::fondoFormulario));
}

// Has to be called after each change to the colors, the icon or _guardando. It leaves the name
// field and the switch alone, since those already show what the user entered.
void FormularioSubcarpeta::_actualizar()
{
    _muestrasIcono->fijarActual(_valores.colorIcono);
    _muestrasFondo->fijarActual(_valores.colorFondo);
    _principal->setEnabled(!_guardando);
    _cancelar->setEnabled(!_guardando);
    _selector->setEnabled(!_guardando);
    _selector->update();
    _vistaPrevia->update();
}

void FormularioSubcarpeta::fijarIcono(IconoMaterial icono)
{
    // An invalid icon is ignored and the previous one stays.
    if (!icono.valido())
        return;
    _valores.icono = icono;
    _actualizar();
}

void FormularioSubcarpeta::fijarColorIcono(quint32 color)
{
    _valores.colorIcono = color;
    _actualizar();
}

void FormularioSubcarpeta::fijarColorFondo(quint32 color)
{
    _valores.colorFondo = color;
    _actualizar();
}

// Waits for the icon picker and applies the choice. _eligiendo prevents a second picker from
// opening over the first, and an empty result leaves the current icon as it was.
QCoro::Task<> FormularioSubcarpeta::abrirSelector()
{
    QPointer<FormularioSubcarpeta> yo(this);
    if (_guardando || _eligiendo)
        co_return;
    _eligiendo = true;
    const auto icono =
        co_await elegirIconoSubcarpeta(this, _almacen, _valores.colorIcono, _valores.colorFondo);
    // The form can be destroyed while the picker is open, so no member may be touched before this
    // check.
    if (!yo)
        co_return;
    _eligiendo = false;
    if (icono)
        fijarIcono(*icono);
}

void FormularioSubcarpeta::_cerrarCon(bool escrito)
{
    // The header's close button stays enabled during a save, so a cancelling close is refused
    // here. Only guardar passes true, once the write has succeeded.
    if (_guardando && !escrito)
        return;
    Dialogos::cerrar(this, QVariant(escrito));
}

QCoro::Task<> FormularioSubcarpeta::guardar()
{
    QPointer<FormularioSubcarpeta> yo(this);
    if (_guardando)
        co_return;
    QPointer<AlmacenArchivos> almacen = _almacen;
    const QString nombre = _valores.nombre.trimmed();
    // Sin nombre o sin sesión no se escribe nada (ni se avisa).
    if (nombre.isEmpty() || !almacen || almacen->usuarioId().isEmpty()) {
        // This runs before _guardando is set; otherwise _cerrarCon(false) would refuse to close.
        _cerrarCon(false);
        co_return;
    }
    _guardando = true;
    _actualizar();
    // The values are copied before waiting, so anything typed while the request runs does not
    // change what is sent.
    DatosSubcarpeta datos;
    datos.nombre = nombre;
    datos.icono = _valores.icono.codigoGuardado();
    datos.colorIcono = _valores.colorIcono;
    datos.colorFondo = _valores.colorFondo;
    datos.verPorDefecto = _valores.verPorDefecto;
    std::optional<ErrorBackend> fallo;
    if (!_subcarpeta) {
        // _clave is a member and is not renewed here, so a retry from the same open form sends the
        // same value.
        const auto r = co_await almacen->crearSubcarpeta(_carpetaId, datos, _clave);
        if (!r.ok())
            fallo = r.error();
    } else {
        const auto r =
            co_await almacen->actualizarSubcarpeta(AlmacenArchivos::texto(*_subcarpeta, "id"), datos);
        if (!r.ok())
            fallo = r.error();
    }
    // The lambda, the snack bar and the signals all need a live form; if it is gone, the result of
    // the write is simply not reported.
    if (!yo)
        co_return;
    // Cleared before looking at the result, so that after a failure the form stays open with its
    // values and its buttons usable for another try.
    _guardando = false;
    _actualizar();
    if (fallo) {
        SnackBarUtils::mostrar(this, u"Error: "_s + AlmacenArchivos::descripcion(*fallo), u"\ue14b"_s,
                               QColor::fromRgba(TokensArchivos::error));
        emit guardadoTerminado(false);
        co_return;
    }
    // Listeners get the signal while the dialog is still open; closing comes last.
    emit guardadoTerminado(true);
    _cerrarCon(true);
}

QCoro::Task<bool> crearSubcarpeta(QString carpetaId, QWidget* contexto, AlmacenArchivos* almacen,
                                  std::optional<json> subcarpetaExistente)
{
    // Without a context window, a 1280 x 720 one is assumed, both to choose the compact layout and
    // to limit the dialog's size.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    auto* formulario =
        new FormularioSubcarpeta(almacen, std::move(carpetaId), std::move(subcarpetaExistente), ventana);
    OpcionesModal opciones;
    opciones.tamano = formulario->tamanoDialogo(ventana);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    // Mientras guarda, un clic fuera no lo cierra.
    QPointer<FormularioSubcarpeta> vivo(formulario);
    // The modal can call this at any time, so it holds a QPointer: once the form is gone the
    // answer is false and closing is not held back.
    opciones.retenerCierre = [vivo] { return vivo && vivo->guardando(); };
    const auto valor = co_await Dialogos::mostrar(contexto, formulario, std::move(opciones));
    // Closing without a result, as opposed to a saved form's true, leaves no usable value and
    // counts as false.
    co_return valor && valor->canConvert<bool>() && valor->toBool();
}
