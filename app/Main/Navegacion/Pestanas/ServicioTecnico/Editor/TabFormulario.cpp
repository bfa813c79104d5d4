/*
 * Draws the settings page of a form and writes each change straight into the form state reached
 * through `actual()`; it keeps no copy of that state. A control edits the state and, where a
 * general refresh is wanted, calls `refrescar`. `actualizar` is the way back: it reads the state
 * and pushes it into the summary chips, the two toggles and the PDF style section. That section
 * exists while the tab is visible and PDF output is on, and it is tied to one form id. Logo
 * loading and uploading are coroutines that may outlive the section, so they recheck what is still
 * alive after each wait.
 */
#include "TabFormulario.h"

#include "PaletasConstructor.h"
#include "PiezasConstructor.h"
#include "TokensFormulario.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/ConstructorFormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/RutasObjeto.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QBuffer>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(registroTabFormulario, "TabFormulario")

namespace TabFormularioInterno {

namespace T = TokensFormulario;
using PiezasConstructor::MuestrasColor;

constexpr IconoMaterial pdfIcono{0xe415};
constexpr IconoMaterial personas{0xe7fb};
constexpr IconoMaterial info{0xe88e};
constexpr IconoMaterial empresa{0xe0af};
constexpr IconoMaterial subtitulos{0xe048};
constexpr IconoMaterial notas{0xe26c};
constexpr IconoMaterial anadirFoto{0xe43e};
constexpr IconoMaterial cambiar{0xe8d4};
constexpr IconoMaterial borrar{0xe872};
// Painted by VistaPaginaPdf in the empty logo box. In `_usarArchivo` and `_cargarLogoExistente` a
// local QImage with the same name hides this icon.
constexpr IconoMaterial imagen{0xe3f4};
constexpr IconoMaterial ojo{0xe8f4};
constexpr IconoMaterial renombrar{0xe9a2};
constexpr IconoMaterial secciones{0xe8e9};
constexpr IconoMaterial campos{0xe896};
constexpr IconoMaterial bloques{0xe88f};
constexpr IconoMaterial alertaIcono{0xe002};
constexpr IconoMaterial errorIcono{0xe000};

// Returns a label without a parent, so the caller must put it in a layout that adopts it. The
// colour goes in through the palette, which leaves the style sheet free for the rules inherited
// from the container.
QLabel* texto(const QString& t, double px, int peso, QRgb color)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// Una tarjeta blanca con su título.
QWidget* tarjeta(const QString& titulo, QVBoxLayout*& columna, const QString& nombre)
{
    // `columna` is an output: it comes back pointing at the card's own layout, with the title
    // already in it, and callers append their content there. The card has no parent until it is
    // added to the page.
    auto* t = new QWidget;
    t->setObjectName(nombre);
    // Makes a plain QWidget paint the background and border of its style sheet. The `#nombre`
    // selector below holds the rule to this card; without it the border would cascade to the
    // children.
    t->setAttribute(Qt::WA_StyledBackground);
    t->setStyleSheet(u"#"_s + nombre + u" { background: "_s + Tokens::css(T::blanco) +
                     u"; border: 1px solid "_s + Tokens::css(T::borde) + u"; border-radius: 14px; }"_s);
    columna = new QVBoxLayout(t);
    columna->setContentsMargins(16, 14, 16, 16);
    columna->setSpacing(10);
    columna->addWidget(texto(titulo, 15, 700, T::titulo));
    return t;
}

QPushButton* botonTexto(const QString& t, IconoMaterial icono, QRgb color, const QString& nombre,
                        bool contorno)
{
    // `contorno` picks between two looks: true gives a bordered button at least 40 high, false a
    // borderless one at least 32 high. The disabled colour matters for the logo buttons, which are
    // switched off while an upload runs.
    auto* b = new QPushButton(PiezasConstructor::iconoDe(icono, 18, color), t);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(contorno ? 40 : 32);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(color) + u"; background: "_s +
                     Tokens::css(T::blanco) + u"; border: "_s +
                     (contorno ? u"1px solid "_s + Tokens::css(T::bordeControl) : u"none"_s) +
                     u"; border-radius: 10px; padding: 0 12px; font-weight: 600; }"
                     u" QPushButton:disabled { color: "_s +
                     Tokens::css(T::leyenda) + u"; }"_s);
    return b;
}

QString hojaEntradas()
{
    // The rules match on the dynamic property `deco`, not on object names, so one sheet set on the
    // section reaches the labels and fields inside it that carry that property.
    return u"QLabel[deco=\"rotulo\"] { color: "_s + Tokens::css(T::texto) +
           u"; } QLineEdit[deco=\"entrada\"] { background: "_s + Tokens::css(T::fondoEntrada) +
           u"; border: 1px solid "_s + Tokens::css(T::bordeControl) +
           u"; border-radius: 10px; padding: 6px 8px; color: "_s + Tokens::css(T::titulo) +
           u"; } QLineEdit[deco=\"entrada\"]:focus { border: 1.5px solid "_s + Tokens::css(T::acento) +
           u"; }"_s;
}

void mensaje(QWidget* contexto, const QString& t, IconoMaterial icono, QRgb color)
{
    SnackBarUtils::mostrar(contexto, t, PiezasConstructor::glifo(icono), QColor::fromRgba(color), 4s);
}

// El formato de una imagen decodificada como tipo de contenido: "image/" y su nombre ("jpg" es "jpeg").
QString tipoDeFormato(const QByteArray& formato)
{
    // Lower case first, so the comparison with "jpg" holds for any casing: "JPG" becomes "jpg",
    // then "jpeg", and the result is "image/jpeg"; "png" passes through as "image/png".
    QString f = QString::fromLatin1(formato).toLower();
    if (f == u"jpg"_s)
        f = u"jpeg"_s;
    return u"image/"_s + f;
}

} // namespace TabFormularioInterno

QList<ChipResumenFormulario> chipsResumen(const FormularioBuilderData& f)
{
    using namespace TabFormularioInterno;
    // Each element counts once: informative blocks on one side, every other type as a field. Two
    // sections holding three fields and one block give "2 secciones", "3 campos" and "1 bloque"; a
    // count of zero takes the plural.
    int nCampos = 0;
    int nBloques = 0;
    for (const auto& s : f.secciones)
        for (const auto& e : s.elementos)
            (e.tipo == ElementoTipo::bloqueInformativo ? nBloques : nCampos)++;
    const auto n = f.secciones.size();
    // The order is a contract with ResumenFormulario, which picks the icon by position and gives
    // position 4 the collaborative colour. Moving, adding or removing a chip means changing its
    // icon array as well.
    return {
        {QString::number(n) + (n == 1 ? u" sección"_s : u" secciones"_s), true},
        {QString::number(nCampos) + (nCampos == 1 ? u" campo"_s : u" campos"_s), true},
        {QString::number(nBloques) + (nBloques == 1 ? u" bloque"_s : u" bloques"_s), true},
        {f.generarPdfAlEnviar ? u"PDF"_s : u"Sin PDF"_s, f.generarPdfAlEnviar},
        {f.flujoColaborativo ? u"Colaborativo"_s : u"Directo"_s, f.flujoColaborativo},
    };
}

// ---------------------------------------------------------------------------------------------------------
// La fila de opción.

OpcionToggle::OpcionToggle(IconoMaterial icono, QString titulo, QString descripcion, bool valor, QRgb color,
                           std::function<void(bool)> alCambiar, QWidget* extra, QWidget* padre)
    : QWidget(padre), _icono(icono), _titulo(std::move(titulo)), _descripcion(std::move(descripcion)),
      _valor(valor), _activo(valor), _color(color), _alCambiar(std::move(alCambiar)), _extra(extra),
      _tinte(new Animacion(180ms, this))
{
    using namespace TabFormularioInterno;
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_titulo);
    // Set directly so the row starts in its final colour instead of animating from off to on when
    // it is first shown.
    _tinte->setValor(_activo ? 1 : 0);
    connect(_tinte, &Animacion::cambiado, this, [this] { update(); });
    // The extra widget becomes a child of the row and is destroyed with it. Changing the parent
    // hides a widget, hence the explicit show; `sizeHint` reads that same hidden flag to decide
    // whether to reserve room.
    if (_extra) {
        _extra->setParent(this);
        _extra->setVisible(true);
    }
    // With a fixed vertical policy the layout gives the row exactly the height of `sizeHint`, so
    // whoever shows or hides the extra widget must call `updateGeometry` for the row to grow or
    // shrink.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OpcionToggle::setValor(bool valor)
{
    using namespace TabFormularioInterno;
    // Setting a value from the state does not call `_alCambiar`, so a refresh cannot loop back
    // into another one. Equal values leave here, which also keeps an animation started by `pulsar`
    // from being disturbed when the refresh brings back the same value.
    if (valor == _valor)
        return;
    _valor = valor;
    _activo = valor;
    aplicarTinte();
}

void OpcionToggle::aplicarTinte()
{
    // A la vista y sin «Reducir movimiento», el tinte cambia en su tiempo; si no, en seguida.
    if (isVisible() && !Movimiento::instancia().animacionesDesactivadas())
        _tinte->animarHasta(_activo ? 1 : 0);
    else
        _tinte->setValor(_activo ? 1 : 0);
    // Needed even when the tint animates: the switch itself is drawn from `_activo`, not from the
    // animation, and has to move at once.
    update();
}

void OpcionToggle::pulsar()
{
    using namespace TabFormularioInterno;
    // Both flags change before the callback runs. The callback may refresh the whole tab and come
    // back through `setValor`, which then finds the value already in place and does nothing.
    _activo = !_activo;
    _valor = _activo;
    aplicarTinte();
    if (_alCambiar)
        _alCambiar(_activo);
}

QSize OpcionToggle::sizeHint() const
{
    using namespace TabFormularioInterno;
    // Asks `isHidden` rather than `isVisible`, so the answer is right even while the tab itself is
    // not on screen. With an extra widget 20 high the row asks for 68 + 28 = 96; with it hidden,
    // 68.
    const int extra = _extra && !_extra->isHidden() ? _extra->sizeHint().height() + 8 : 0;
    return {400, 68 + extra};
}

void OpcionToggle::resizeEvent(QResizeEvent*)
{
    using namespace TabFormularioInterno;
    // The extra widget is in no layout, so it is placed by hand: below the 64 pixel band that
    // reacts to clicks and aligned with the text. In a row 400 wide it gets 400 - 64 - 12 = 324.
    if (_extra)
        _extra->setGeometry(64, 64, width() - 64 - 12, _extra->sizeHint().height());
}

void OpcionToggle::mouseReleaseEvent(QMouseEvent* e)
{
    using namespace TabFormularioInterno;
    // The toggle happens on release and inside the top 64 pixels, so dragging off the row cancels
    // the click, and a click on the extra text underneath does not change the option.
    if (e->button() == Qt::LeftButton && QRect(0, 0, width(), 64).contains(e->position().toPoint()))
        pulsar();
}

void OpcionToggle::paintEvent(QPaintEvent*)
{
    using namespace TabFormularioInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tint value drives the border as a gradual mix, while the background changes in one step
    // when it passes one half.
    const double t = _tinte->valorCurvado();
    QPainterPath c;
    // The half pixel inset centres the one pixel pen on the pixel grid; on the bare rectangle half
    // of the line would fall outside the widget.
    c.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QColor neutro = QColor::fromRgba(T::fondoNeutro);
    const QColor tinte = Tokens::conAlfa(_color, 0.07);
    p.fillPath(c, t > 0.5 ? tinte : neutro);
    p.setPen(QPen(Tokens::mezclar(T::bordeControl, Tokens::conAlfa(_color, 0.4).rgba(), t), 1));
    p.drawPath(c);
    const QRectF tile(12, 14, 40, 40);
    QPainterPath ct;
    ct.addRoundedRect(tile, 10, 10);
    p.fillPath(ct, Tokens::conAlfa(_color, 0.12));
    _icono.pintar(p, tile, 22, QColor::fromRgba(_color));
    // Right limit of both texts, leaving the switch its own space. At a width of 400 the text runs
    // from 64 to 336, so it is elided at 272 pixels, and the switch starts at 344.
    const double derecha = width() - 64;
    p.setPen(QColor::fromRgba(T::titulo));
    p.setFont(Tokens::fuente(14, 600));
    p.drawText(QRectF(64, 12, derecha - 64, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(_titulo, Qt::ElideRight, static_cast<int>(derecha - 64)));
    p.setPen(QColor::fromRgba(T::texto));
    p.setFont(Tokens::fuente(12));
    p.drawText(
        QRectF(64, 34, derecha - 64, 22), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(p.font()).elidedText(_descripcion, Qt::ElideRight, static_cast<int>(derecha - 64)));
    // El interruptor.
    const QRectF pista(width() - 56, 22, 44, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(_activo ? QColor::fromRgba(_color) : Tokens::conAlfa(T::leyenda, 0.4));
    p.drawRoundedRect(pista, 12, 12);
    p.setBrush(QColor::fromRgba(T::blanco));
    // The knob keeps 3 pixels of margin at either end: on the right its left edge is 18 + 3 = 21
    // before the end of the track, on the left it is 3 after the start.
    p.drawEllipse(QRectF(_activo ? pista.right() - 21 : pista.left() + 3, pista.top() + 3, 18, 18));
}

// ---------------------------------------------------------------------------------------------------------
// La miniatura.

VistaPaginaPdf::VistaPaginaPdf(QWidget* padre) : QWidget(padre), _fundido(new Animacion(200ms, this))
{
    using namespace TabFormularioInterno;
    setObjectName(u"paginaPdf"_s);
    setFixedSize(ancho, 368);
    connect(_fundido, &Animacion::cambiado, this, [this] { update(); });
}

void VistaPaginaPdf::poner(const PdfEstiloConfig& estilo, const QString& nombreFormulario, const QImage& logo)
{
    using namespace TabFormularioInterno;
    // Copies of a QImage share their cache key and two null images compare equal, so repainting
    // after a keystroke or a colour change does not restart the fade. A newly decoded image has
    // another key even if it looks the same.
    const bool otroLogo = logo.cacheKey() != _logo.cacheKey();
    _estilo = estilo;
    _nombre = nombreFormulario;
    if (otroLogo) {
        _logo = logo;
        // Back to zero before moving forward, so a replaced logo fades in from the start too. Off
        // screen, or with reduced motion, it jumps to the end, as no one would see the fade.
        _fundido->setValor(0);
        if (isVisible() && !Movimiento::instancia().animacionesDesactivadas())
            _fundido->adelante();
        else
            _fundido->setValor(1);
    }
    update();
}

QString VistaPaginaPdf::tituloMostrado() const
{
    using namespace TabFormularioInterno;
    // A name made of spaces counts as empty and shows the sample title; any other name is returned
    // as typed, without trimming.
    return _nombre.trimmed().isEmpty() ? u"Nombre del formulario"_s : _nombre;
}

void VistaPaginaPdf::paintEvent(QPaintEvent*)
{
    using namespace TabFormularioInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The margins around the sheet leave room for the shadow, which reaches 3 pixels to the sides
    // and 4 below. Without them the widget edge would cut it off.
    const QRectF pagina = QRectF(rect()).adjusted(6, 4, -6, -8);
    // La sombra y la hoja.
    for (int i = 3; i >= 1; --i) {
        // Three stacked layers, widest and faintest first: opacity 0.05 / 3, then 0.025, then
        // 0.05. They add up where they overlap, so the shadow darkens towards the sheet.
        QPainterPath s;
        s.addRoundedRect(pagina.adjusted(-i, 0, i, i + 1), 6, 6);
        p.fillPath(s, Tokens::conAlfa(T::negro, 0.05 / i));
    }
    QPainterPath hoja;
    hoja.addRoundedRect(pagina, 4, 4);
    p.fillPath(hoja, QColor::fromRgba(T::blanco));
    p.save();
    // Clipping to the rounded sheet lets the header band be a plain rectangle and still have round
    // top corners. It stays in force until the `restore` at the end, so all that follows is held
    // inside the page.
    p.setClipPath(hoja);
    const double m = 12;
    const double w = pagina.width() - 2 * m;
    // La banda de cabecera.
    const QString titulo = tituloMostrado();
    const QFont fEmpresa = Tokens::fuente(7, 700);
    const QFont fTitulo = Tokens::fuente(11, 700);
    const QFont fSub = Tokens::fuente(7.5);
    const QFont fFecha = Tokens::fuente(6.5);
    const double anchoLogo = 54;
    const double anchoTexto = w - anchoLogo - 8;
    double y = pagina.top() + 10;
    QList<std::function<void()>> lineas;
    const QFontMetricsF mt(fTitulo);
    // Measures the title wrapped to the text column. Its height is capped at two lines both in the
    // band height and in the drawing, so a longer title is cut at the second line.
    const QRectF rTitulo =
        mt.boundingRect(QRectF(0, 0, anchoTexto, mt.lineSpacing() * 2), Qt::TextWordWrap, titulo);
    // This sum must mirror the steps of `y` in the drawing below, line by line, or the text will
    // not fit its band. With a company line of 9, a title of 14, a subtitle of 10 and a date of 8:
    // 10 + 11 + 16 + 12 + 8 + 10 = 67.
    double alto = 10 + (_estilo.nombreEmpresa.isEmpty() ? 0 : QFontMetricsF(fEmpresa).height() + 2) +
                  std::min(rTitulo.height(), mt.lineSpacing() * 2) + 2 +
                  (_estilo.subtitulo.isEmpty() ? 0 : QFontMetricsF(fSub).height() + 2) +
                  QFontMetricsF(fFecha).height() + 10;
    // The minimum keeps room for the logo box when the texts are few: in the sum above, dropping
    // the company line gives 56, which is raised to 64.
    alto = std::max(alto, 64.0);
    const QRectF banda(pagina.left(), pagina.top(), pagina.width(), alto);
    p.fillRect(banda, QColor::fromRgba(_estilo.colorCabecera));
    p.setPen(QColor::fromRgba(T::blanco));
    const double x = pagina.left() + m;
    // An empty company or subtitle draws nothing and does not advance `y`, so the next line moves
    // up and no gap is left.
    if (!_estilo.nombreEmpresa.isEmpty()) {
        p.setFont(fEmpresa);
        const QFontMetricsF f(fEmpresa);
        p.drawText(QRectF(x, y, anchoTexto, f.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   f.elidedText(_estilo.nombreEmpresa.toUpper(), Qt::ElideRight, anchoTexto));
        y += f.height() + 2;
    }
    p.setFont(fTitulo);
    {
        const double h = std::min(rTitulo.height(), mt.lineSpacing() * 2);
        p.drawText(QRectF(x, y, anchoTexto, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, titulo);
        y += h + 2;
    }
    if (!_estilo.subtitulo.isEmpty()) {
        p.setFont(fSub);
        const QFontMetricsF f(fSub);
        p.drawText(QRectF(x, y, anchoTexto, f.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   f.elidedText(_estilo.subtitulo, Qt::ElideRight, anchoTexto));
        y += f.height() + 2;
    }
    p.setFont(fFecha);
    p.drawText(QRectF(x, y, anchoTexto, QFontMetricsF(fFecha).height()), Qt::AlignLeft | Qt::AlignVCenter,
               u"12/06/2025  10:30"_s);
    // La caja del logo, a la derecha: el logo o el hueco con su icono, fundidos.
    const QRectF caja(pagina.right() - m - anchoLogo, banda.top() + (alto - 36) / 2, anchoLogo, 36);
    const double t = _fundido->valorCurvado();
    QPainterPath cl;
    cl.addRoundedRect(caja, 4, 4);
    // A cross fade: the placeholder is painted at 1 - t and the logo at t. Without a logo the
    // placeholder is drawn in full, whatever the animation value. Opacity returns to 1 after each
    // part because it would also affect everything painted later.
    if (_logo.isNull() || t < 1) {
        p.setOpacity(_logo.isNull() ? 1 : 1 - t);
        p.fillPath(cl, Tokens::conAlfa(T::blanco, 0.25));
        imagen.pintar(p, caja, 18, Tokens::conAlfa(T::blanco, 0.8));
        p.setOpacity(1);
    }
    if (!_logo.isNull()) {
        p.setOpacity(t);
        // Fits the logo inside the box keeping its proportions, and enlarges small ones too. A 200
        // × 100 image becomes 54 × 27 in the 54 × 36 box and is centred in the space left.
        const QSizeF s = QSizeF(_logo.size()).scaled(caja.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(caja.center() - QPointF(s.width() / 2, s.height() / 2), s), _logo);
        p.setOpacity(1);
    }
    // El cuerpo: los datos de control, la sección de ejemplo y sus tres campos.
    y = banda.bottom() + 10;
    const QFont fEt = Tokens::fuente(6.5, 700);
    const QFont fVal = Tokens::fuente(7.5);
    const QRectF control(x, y, w, 40);
    QPainterPath cc;
    cc.addRoundedRect(control, 4, 4);
    p.fillPath(cc, QColor::fromRgba(T::fondoNeutro));
    p.setPen(QColor::fromRgba(T::tenue));
    p.setFont(fEt);
    p.drawText(QRectF(x + 8, y + 4, w - 16, 10), Qt::AlignLeft | Qt::AlignVCenter, u"Datos de control"_s);
    p.setPen(QColor::fromRgba(T::titulo));
    p.setFont(fVal);
    const QFontMetricsF fv(fVal);
    p.drawText(QRectF(x + 8, y + 15, w - 16, 11), Qt::AlignLeft | Qt::AlignVCenter,
               fv.elidedText(u"Formulario: "_s + titulo, Qt::ElideRight, w - 16));
    p.drawText(QRectF(x + 8, y + 26, w - 16, 11), Qt::AlignLeft | Qt::AlignVCenter,
               u"Fecha: 12/06/2025  10:30"_s);
    y = control.bottom() + 12;
    p.setPen(QColor::fromRgba(_estilo.colorSeccion));
    p.setFont(Tokens::fuente(9.5, 700));
    p.drawText(QRectF(x, y, w, 14), Qt::AlignLeft | Qt::AlignVCenter, u"Sección de ejemplo"_s);
    y += 16;
    p.fillRect(QRectF(x, y, w, 0.8), QColor::fromRgba(T::bordeControl));
    y += 6;
    const std::array<std::pair<QString, QString>, 3> muestras = {
        std::pair{u"Campo de texto"_s, u"Respuesta del usuario"_s},
        std::pair{u"Fecha del servicio"_s, u"15/06/2025"_s},
        std::pair{u"Técnico responsable"_s, u"Técnico de ejemplo"_s},
    };
    for (const auto& [etiqueta, valor] : muestras) {
        const QRectF r(x, y, w, 30);
        QPainterPath cf;
        cf.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QPen(QColor::fromRgba(T::bordeControl), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cf);
        p.setPen(QColor::fromRgba(T::tenue));
        p.setFont(fEt);
        p.drawText(QRectF(x + 6, y + 3, w - 12, 11), Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
        p.setPen(QColor::fromRgba(T::titulo));
        p.setFont(fVal);
        p.drawText(QRectF(x + 6, y + 15, w - 12, 12), Qt::AlignLeft | Qt::AlignVCenter, valor);
        // Each sample box is 30 high, which leaves 6 pixels between one and the next.
        y += 36;
    }
    // El pie.
    const double yPie = pagina.bottom() - 22;
    // The footer hangs from the bottom of the sheet and does not depend on `y`, so it stays in
    // place when the header grows.
    p.fillRect(QRectF(x, yPie, w, 0.8), QColor::fromRgba(T::bordeControl));
    p.setFont(Tokens::fuente(6));
    p.setPen(QColor::fromRgba(T::tenue));
    const QString derecha = u"Resp. ID: abc123  •  Página 1"_s;
    const QFontMetricsF fp(p.font());
    // The right text is measured first because the optional footer text gets what is left, minus 8
    // pixels of separation, and is elided to that width.
    const double wd = fp.horizontalAdvance(derecha);
    p.drawText(QRectF(pagina.right() - m - wd - 1, yPie + 4, wd + 1, 12), Qt::AlignRight | Qt::AlignVCenter,
               derecha);
    if (!_estilo.textoPie.isEmpty())
        p.drawText(QRectF(x, yPie + 4, w - wd - 8, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   fp.elidedText(_estilo.textoPie, Qt::ElideRight, w - wd - 8));
    p.restore();
}

// ---------------------------------------------------------------------------------------------------------
// La sección del estilo.

EstiloPdfSection::EstiloPdfSection(TabFormulario* tab, QString formularioId, QWidget* padre)
    : QWidget(padre), _tab(tab), _formularioId(std::move(formularioId))
{
    using namespace TabFormularioInterno;
    setObjectName(u"pdf_estilo_"_s + _formularioId);
    setStyleSheet(hojaEntradas());
    // A copy used to fill the fields at the start. If the tab's current form is not this section's
    // form, the fields begin with the default style.
    const PdfEstiloConfig e = estilo() ? *estilo() : PdfEstiloConfig{};
    _disposicion = new QBoxLayout(QBoxLayout::LeftToRight, this);
    _disposicion->setContentsMargins(0, 0, 0, 0);
    _disposicion->setSpacing(16);
    auto* controles = new QWidget;
    controles->setObjectName(u"controlesEstilo"_s);
    auto* columna = new QVBoxLayout(controles);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    const QList<quint32> colores(PaletasConstructor::pdf.begin(), PaletasConstructor::pdf.end());
    columna->addWidget(texto(u"Color de cabecera"_s, 13, 600, T::texto));
    // The handler asks `estilo()` for the style on each click instead of keeping a pointer, so a
    // choice made after the tab has moved to another form is dropped and not written into the
    // wrong one. The preview is repainted first, then the general refresh runs.
    _paletaCabecera =
        new MuestrasColor(colores, 34, MuestrasColor::Marca::anillo, T::anillo, [this](quint32 c) {
            if (auto* s = estilo()) {
                s->colorCabecera = c;
                repintar();
                if (_tab && _tab->entradas().refrescar)
                    _tab->entradas().refrescar();
            }
        });
    _paletaCabecera->setObjectName(u"paletaCabecera"_s);
    columna->addWidget(_paletaCabecera);
    columna->addWidget(texto(u"Color de títulos de sección"_s, 13, 600, T::texto));
    _paletaSeccion =
        new MuestrasColor(colores, 34, MuestrasColor::Marca::anillo, T::anillo, [this](quint32 c) {
            if (auto* s = estilo()) {
                s->colorSeccion = c;
                repintar();
                if (_tab && _tab->entradas().refrescar)
                    _tab->entradas().refrescar();
            }
        });
    _paletaSeccion->setObjectName(u"paletaSeccion"_s);
    columna->addWidget(_paletaSeccion);
    columna->addWidget(texto(u"Logo en cabecera (derecha, opcional)"_s, 13, 600, T::texto));
    // Two alternative rows occupy the same place in the column: this one offers to add a logo, the
    // other shows its miniature with change and remove. `_pintarLogo` shows one and hides the
    // other.
    _sinLogo = new QWidget;
    auto* enSin = new QHBoxLayout(_sinLogo);
    enSin->setContentsMargins(0, 0, 0, 0);
    _anadirLogo = botonTexto(u"Añadir logo / imagen"_s, anadirFoto, T::acento, u"anadirLogo"_s, true);
    enSin->addWidget(_anadirLogo);
    columna->addWidget(_sinLogo);
    _conLogo = new QWidget;
    auto* enCon = new QHBoxLayout(_conLogo);
    enCon->setContentsMargins(0, 0, 0, 0);
    enCon->setSpacing(10);
    _miniatura = new QLabel;
    _miniatura->setObjectName(u"miniaturaLogo"_s);
    _miniatura->setFixedSize(64, 44);
    _miniatura->setAlignment(Qt::AlignCenter);
    enCon->addWidget(_miniatura);
    _cambiarLogo = botonTexto(u"Cambiar"_s, cambiar, T::acento, u"cambiarLogo"_s, true);
    enCon->addWidget(_cambiarLogo);
    _quitarLogoBoton = botonTexto(u"Quitar"_s, borrar, T::borrar, u"quitarLogo"_s, false);
    enCon->addWidget(_quitarLogoBoton);
    enCon->addStretch(1);
    columna->addWidget(_conLogo);
    auto campo = [&](const QString& etiqueta, IconoMaterial icono, const QString& nombre,
                     const QString& valor) {
        auto en = PiezasConstructor::entrada(etiqueta, icono, T::acento, nombre);
        // The text goes in before `textChanged` is connected further down, so filling the fields
        // does not write to the state or repaint a preview that has not been created yet.
        en.linea->setText(valor);
        columna->addWidget(en.marco);
        return en.linea;
    };
    _empresaCtrl = campo(u"Nombre de empresa (opcional)"_s, empresa, u"empresaPdf"_s, e.nombreEmpresa);
    _subtituloCtrl = campo(u"Subtítulo de cabecera"_s, subtitulos, u"subtituloPdf"_s, e.subtitulo);
    _pieCtrl = campo(u"Texto en pie de página (opcional)"_s, notas, u"piePdf"_s, e.textoPie);
    // "Siguiente" lleva al campo de abajo; "hecho" suelta el foco.
    connect(_empresaCtrl, &QLineEdit::returnPressed, _subtituloCtrl, [this] { _subtituloCtrl->setFocus(); });
    connect(_subtituloCtrl, &QLineEdit::returnPressed, _pieCtrl, [this] { _pieCtrl->setFocus(); });
    connect(_pieCtrl, &QLineEdit::returnPressed, _pieCtrl, [this] { _pieCtrl->clearFocus(); });
    auto* nota = new QWidget;
    auto* enNota = new QHBoxLayout(nota);
    enNota->setContentsMargins(0, 4, 0, 0);
    auto* iNota = texto(PiezasConstructor::glifo(info), 16, 400, T::tenue);
    iNota->setFont(IconoMaterial::fuente(16));
    enNota->addWidget(iNota);
    enNota->addWidget(texto(u"Los cambios se aplican al guardar el formulario."_s, 12, 400, T::tenue), 1);
    columna->addWidget(nota);
    columna->addStretch(1);
    auto* vistaCol = new QWidget;
    vistaCol->setObjectName(u"columnaVistaPdf"_s);
    auto* enVista = new QVBoxLayout(vistaCol);
    enVista->setContentsMargins(0, 0, 0, 0);
    enVista->setSpacing(6);
    auto* cabeza = new QHBoxLayout;
    auto* iOjo = texto(PiezasConstructor::glifo(ojo), 16, 400, T::tenue);
    iOjo->setFont(IconoMaterial::fuente(16));
    cabeza->addWidget(iOjo);
    cabeza->addWidget(texto(u"Vista previa"_s, 12, 600, T::tenue), 1);
    enVista->addLayout(cabeza);
    _vista = new VistaPaginaPdf;
    enVista->addWidget(_vista, 0, Qt::AlignHCenter);
    enVista->addStretch(1);
    _disposicion->addWidget(controles, 1);
    _disposicion->addWidget(vistaCol, 0);

    // Builds a slot for one text field of the style, chosen by a pointer to member. The inner
    // function captures by value because it outlives this call. Typing updates the state and the
    // preview at once but does not ask for a general refresh.
    auto escribir = [this](QString PdfEstiloConfig::*campo_) {
        return [this, campo_](const QString& t) {
            if (auto* s = estilo())
                s->*campo_ = t;
            repintar();
        };
    };
    connect(_empresaCtrl, &QLineEdit::textChanged, this, escribir(&PdfEstiloConfig::nombreEmpresa));
    connect(_subtituloCtrl, &QLineEdit::textChanged, this, escribir(&PdfEstiloConfig::subtitulo));
    connect(_pieCtrl, &QLineEdit::textChanged, this, escribir(&PdfEstiloConfig::textoPie));
    connect(_anadirLogo, &QPushButton::clicked, this, [this] { _seleccionarLogo(); });
    connect(_cambiarLogo, &QPushButton::clicked, this, [this] { _seleccionarLogo(); });
    connect(_quitarLogoBoton, &QPushButton::clicked, this, [this] { _quitarLogo(); });
    // Shows the section without a logo first, then starts the load. The coroutine runs up to its
    // first wait and continues from the event loop, so building the section does not block on the
    // download.
    _pintarLogo();
    repintar();
    _cargarLogoExistente();
}

PdfEstiloConfig* EstiloPdfSection::estilo() const
{
    using namespace TabFormularioInterno;
    // The single door to the style: null when the tab is gone or shows another form. The pointer
    // refers to state owned elsewhere, so callers fetch it again after any wait and do not store
    // it.
    if (!_tab)
        return nullptr;
    FormularioBuilderData& f = _tab->actual();
    return f.id == _formularioId ? &f.pdfEstilo : nullptr;
}

void EstiloPdfSection::repintar()
{
    using namespace TabFormularioInterno;
    const PdfEstiloConfig* s = estilo();
    if (!s)
        return;
    // Goes from the state to the swatches and the preview, whatever caused the change. When the
    // form is no longer the current one the function has already left, and the last picture stays.
    _paletaCabecera->setValor(s->colorCabecera);
    _paletaSeccion->setValor(s->colorSeccion);
    _vista->poner(*s, _tab ? _tab->actual().nombre : QString(), _logo);
}

void EstiloPdfSection::_pintarLogo()
{
    using namespace TabFormularioInterno;
    // Has to run after any change to `_logo` or `_subiendo`, since the visible row, the button
    // labels and their enabled state derive from those two.
    const bool con = !_logo.isNull();
    _sinLogo->setVisible(!con);
    _conLogo->setVisible(con);
    const QString textoSubida = u"Subiendo…"_s;
    _anadirLogo->setText(_subiendo ? textoSubida : u"Añadir logo / imagen"_s);
    _cambiarLogo->setText(_subiendo ? textoSubida : u"Cambiar"_s);
    _anadirLogo->setEnabled(!_subiendo);
    _cambiarLogo->setEnabled(!_subiendo);
    if (con) {
        const PdfEstiloConfig* s = estilo();
        // Drawn at double density for sharp edges: the 64 × 44 label gets a bitmap of 128 × 88.
        // With the ratio set before the painter opens, the coordinates below are still those of
        // the label.
        QPixmap lienzo(_miniatura->size() * 2);
        lienzo.setDevicePixelRatio(2);
        lienzo.fill(Qt::transparent);
        QPainter p(&lienzo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath c;
        const QRectF r(QPointF(0, 0), QSizeF(_miniatura->size()));
        c.addRoundedRect(r, 8, 8);
        p.fillPath(c, Tokens::conAlfa(s ? s->colorCabecera : T::acento, 0.12));
        // Leaves 4 pixels of tinted background on each side: the image is fitted into 56 × 36, so
        // one of 200 × 100 ends up as 56 × 28.
        const QSizeF t = QSizeF(_logo.size()).scaled(r.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(t.width() / 2, t.height() / 2), t), _logo);
        // The painter has to finish before the pixmap is handed to the label, since a pixmap
        // should not be shared while something is still painting on it.
        p.end();
        _miniatura->setPixmap(lienzo);
    }
}

void EstiloPdfSection::_seleccionarLogo()
{
    using namespace TabFormularioInterno;
    // One dialog at a time, and none while an upload is running, so two picks cannot compete for
    // the same stored logo.
    if (_subiendo || _dialogo)
        return;
    auto* dialogo = new QFileDialog(window(), u"Seleccionar imagen"_s);
    dialogo->setObjectName(u"dialogoLogo"_s);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The filter lists the formats this Qt installation can decode, plugins included. It helps the
    // choice but decides nothing: `_usarArchivo` checks the content.
    QStringList filtros;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        filtros << u"*."_s + QString::fromLatin1(f);
    dialogo->setNameFilter(u"Imágenes ("_s + filtros.join(u' ') + u")"_s);
    _dialogo = dialogo;
    QPointer<EstiloPdfSection> viva(this);
    connect(dialogo, &QFileDialog::fileSelected, this, [viva](const QString& ruta) {
        if (viva && !ruta.isEmpty())
            viva->_usarArchivo(ruta);
    });
    // Opens without blocking and returns at once; the chosen path arrives later through
    // `fileSelected`. Cancelling sends no path and changes nothing.
    dialogo->open();
}

QCoro::Task<> EstiloPdfSection::_usarArchivo(QString ruta)
{
    using namespace TabFormularioInterno;
    // Checked again because time passes between opening the dialog and choosing. The path is taken
    // by value, since a reference might not survive the wait further down.
    if (_subiendo)
        co_return;
    QFile archivo(ruta);
    // A file that cannot be opened or is empty ends here with no message and leaves the current
    // logo as it was.
    if (!archivo.open(QIODevice::ReadOnly) || archivo.size() == 0)
        co_return;
    // El tamaño se mira antes de leer: uno de más no llega a memoria.
    if (archivo.size() > tamanoMaximoLogo) {
        // A file of exactly `tamanoMaximoLogo` bytes is still accepted, as the comparison is
        // strict.
        mensaje(this, u"La imagen no debe superar 3 MB"_s, alertaIcono, T::aviso);
        co_return;
    }
    const QByteArray bytes = archivo.readAll();
    if (bytes.isEmpty())
        co_return;
    // Que sea una imagen lo dice su contenido, no su nombre; el tipo que se guarda es el del formato leído.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setDecideFormatFromContent(true);
    // The format must be asked for before `read`: once the image has been consumed, the reader can
    // answer with an empty name, and the content type would be lost.
    const QByteArray formato = lector.format();
    const QImage imagen = lector.read();
    if (imagen.isNull() || formato.isEmpty()) {
        mensaje(this, u"El archivo no es una imagen"_s, alertaIcono, T::aviso);
        co_return;
    }
    // The suffix of the chosen file comes first. If `RutasObjeto::extension` returns nothing for
    // it, the decoded format takes its place: a file read as png gets ".png", and the object ends
    // in "/logo.png".
    QString extension = RutasObjeto::extension(QFileInfo(ruta).suffix());
    if (extension.isEmpty())
        extension = u"."_s + QString::fromLatin1(formato).toLower();
    const QString objeto = u"logos/"_s + RutasObjeto::tramo(_formularioId) + u"/logo"_s + extension;
    // The image appears before it is uploaded, so the user sees the result without waiting.
    // `_subiendo` goes up before `_pintarLogo`, which turns off the add and change buttons.
    _logo = imagen;
    _subiendo = true;
    _pintarLogo();
    repintar();
    emit logoCambiado();
    QPointer<EstiloPdfSection> viva(this);
    // From the wait on, this section may have been destroyed, so everything needed afterwards is
    // copied to locals: guarded pointers to the tab and the repository, and the form id. Touching
    // a member before checking `viva` would read freed memory.
    QPointer<TabFormulario> tab = _tab;
    QPointer<ConstructorFormulariosRepositorio> repositorio = tab ? tab->entradas().repositorio : nullptr;
    // With no repository the picture remains as a preview, no path is written to the state, and
    // the upload flag is lowered so the buttons work again.
    if (!repositorio) {
        _subiendo = false;
        _pintarLogo();
        co_return;
    }
    const QString formularioId = _formularioId;
    const auto r = co_await repositorio->subirLogo(objeto, bytes, tipoDeFormato(formato));
    if (r.ok()) {
        // La ruta va al estilo del formulario aunque la sección ya no se vea.
        if (tab) {
            // During the upload the user may have moved to another form; comparing ids keeps this
            // path out of that one's style.
            if (tab->actual().id == formularioId)
                tab->actual().pdfEstilo.logoPath = objeto;
            if (tab->entradas().refrescar)
                tab->entradas().refrescar();
        }
    } else {
        qCDebug(registroTabFormulario).noquote() << u"Error subiendo logo: "_s + r.error().texto();
        if (viva)
            mensaje(viva, u"Error al subir el logo"_s, errorIcono, T::acento);
    }
    // Checked after the refresh as well as after the wait, since a refresh can rebuild the style
    // section and destroy this one. Below this point members can be used again.
    if (!viva)
        co_return;
    // Reached after success and after failure, so the buttons do not stay disabled when an upload
    // goes wrong.
    _subiendo = false;
    _pintarLogo();
    emit logoCambiado();
}

void EstiloPdfSection::_quitarLogo()
{
    using namespace TabFormularioInterno;
    // Clears the picture and its path in the state and makes no call to the repository. The image
    // must be emptied before `_pintarLogo`, which looks at it to choose the row to show.
    _logo = {};
    if (auto* s = estilo())
        s->logoPath.clear();
    _pintarLogo();
    repintar();
    emit logoCambiado();
    if (_tab && _tab->entradas().refrescar)
        _tab->entradas().refrescar();
}

QCoro::Task<> EstiloPdfSection::_cargarLogoExistente()
{
    using namespace TabFormularioInterno;
    // Does nothing when the style has no logo path or there is no repository to ask, and the
    // section stays with its empty logo row.
    const PdfEstiloConfig* s = estilo();
    if (!s || s->logoPath.isEmpty() || !_tab || !_tab->entradas().repositorio)
        co_return;
    QPointer<EstiloPdfSection> viva(this);
    QPointer<ConstructorFormulariosRepositorio> repositorio = _tab->entradas().repositorio;
    // A copy, because `s` points into the form state, which can change or be replaced while the
    // download is waiting.
    const QString ruta = s->logoPath;
    _cargandoLogo = true;
    const auto r = co_await repositorio->descargarLogo(ruta);
    if (!viva)
        co_return;
    _cargandoLogo = false;
    // A failed download is logged without a message on screen. The signal is sent even so, to tell
    // listeners that the loading has ended.
    if (!r.ok()) {
        qCDebug(registroTabFormulario).noquote() << u"No se pudo cargar el logo: "_s + r.error().texto();
        emit logoCambiado();
        co_return;
    }
    QImage imagen;
    // If an upload is under way when the old logo arrives, the downloaded one is discarded so that
    // it does not replace the picture the user has just chosen.
    if (!imagen.loadFromData(r.valor()) || _subiendo) {
        if (!_subiendo)
            qCDebug(registroTabFormulario).noquote() << u"No se pudo cargar el logo: no es una imagen"_s;
        emit logoCambiado();
        co_return;
    }
    _logo = imagen;
    _pintarLogo();
    repintar();
    emit logoCambiado();
}

void EstiloPdfSection::resizeEvent(QResizeEvent* evento)
{
    using namespace TabFormularioInterno;
    QWidget::resizeEvent(evento);
    const bool dos = width() > anchoEnDosColumnas;
    // The preview was added second, so running from bottom to top puts it above the controls on
    // narrow widths. A width equal to the threshold still counts as narrow.
    const auto dir = dos ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop;
    // Changing the direction invalidates the layout, so it is done when crossing the threshold and
    // not on every resize.
    if (_disposicion->direction() != dir)
        _disposicion->setDirection(dir);
}

// ---------------------------------------------------------------------------------------------------------
// La pestaña.

// Los cinco chips del resumen, en líneas que se parten.
namespace TabFormularioInterno {
class ResumenFormulario : public QWidget
{
public:
    explicit ResumenFormulario(QWidget* padre = nullptr) : QWidget(padre)
    {
        setObjectName(u"resumenFormulario"_s);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // New texts can need another number of lines, so the layout is told to ask for the height
    // again besides repainting.
    void poner(QList<ChipResumenFormulario> chips)
    {
        _chips = std::move(chips);
        updateGeometry();
        update();
    }
    QList<ChipResumenFormulario> _chips;
    bool hasHeightForWidth() const override { return true; }
    // Height and painting come from the same `colocar`, so the space reserved matches the chips
    // drawn at that width.
    int heightForWidth(int ancho) const override { return static_cast<int>(colocar(ancho).second); }
    QSize sizeHint() const override { return {400, heightForWidth(std::max(width(), 400))}; }

protected:
    std::pair<QList<QRectF>, double> colocar(int ancho) const
    {
        // Fills each line from the left and breaks when the next chip does not fit. With chips of
        // 120, 110 and 110 in a width of 350, the third would end at 246 + 110 = 356, so it drops
        // to y = 40 and the total height is 72.
        QList<QRectF> r;
        const QFontMetrics fm(Tokens::fuente(13, 600));
        double x = 0;
        double y = 0;
        for (const auto& c : _chips) {
            const double w = fm.horizontalAdvance(c.texto) + 44;
            // The `x > 0` test keeps a chip wider than the whole row on its own line instead of
            // leaving an empty line before it.
            if (x > 0 && x + w > ancho) {
                x = 0;
                y += 40;
            }
            r << QRectF(x, y, w, 32);
            x += w + 8;
        }
        return {r, y + 32};
    }
    void paintEvent(QPaintEvent*) override
    {
        // One icon per chip, in the order that `chipsResumen` returns them. The loop below indexes
        // this array by chip, so there cannot be more chips than icons.
        static const std::array<IconoMaterial, 5> iconos = {secciones, campos, bloques, pdfIcono, personas};
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto [rects, alto] = colocar(width());
        p.setFont(Tokens::fuente(13, 600));
        for (int i = 0; i < _chips.size(); ++i) {
            const QRgb color = i == 4 ? T::colaborativo : T::acento;
            const bool activo = _chips[i].activo;
            const QRectF r = rects[i];
            QPainterPath c;
            c.addRoundedRect(r, 16, 16);
            p.fillPath(c, activo ? Tokens::conAlfa(color, 0.1) : QColor::fromRgba(T::chipApagado));
            const QColor tinta = QColor::fromRgba(activo ? color : T::textoChipApagado);
            iconos[i].pintar(p, QRectF(r.left() + 10, r.top(), 18, r.height()), 17, tinta);
            p.setPen(tinta);
            p.drawText(r.adjusted(32, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, _chips[i].texto);
        }
    }
};
} // namespace TabFormularioInterno

TabFormulario::TabFormulario(EntradasTabFormulario entradas, QWidget* padre)
    : QWidget(padre), _e(std::move(entradas))
{
    using namespace TabFormularioInterno;
    setObjectName(u"tabFormulario"_s);
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    area->setObjectName(u"desplazamientoFormulario"_s);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    fuera->addWidget(area);
    auto* pagina = new QWidget;
    pagina->setObjectName(u"paginaFormulario"_s);
    pagina->setAutoFillBackground(false);
    _columna = new QVBoxLayout(pagina);
    _columna->setContentsMargins(16, 16, 16, 24);
    _columna->setSpacing(12);

    // "Formulario activo".
    QVBoxLayout* enCabecera = nullptr;
    _tarjetaCabecera = tarjeta(u"Formulario activo"_s, enCabecera, u"tarjetaFormularioActivo"_s);
    // The selector, the name field and the buttons come from whoever opens the tab and are
    // optional: those that are null are skipped. Adding them to these layouts makes them children
    // of the tab's widgets.
    if (_e.desplegable) {
        auto* rotulo = texto(u"Seleccionar formulario"_s, 12, 500, T::texto);
        enCabecera->addWidget(rotulo);
        _e.desplegable->setAccessibleName(u"Seleccionar formulario"_s);
        enCabecera->addWidget(_e.desplegable);
    }
    if (_e.nombreCtrl) {
        auto* marco = new QWidget;
        auto* enMarco = new QVBoxLayout(marco);
        enMarco->setContentsMargins(0, 0, 0, 0);
        enMarco->setSpacing(3);
        enMarco->addWidget(texto(u"Nombre del formulario"_s, 12, 500, T::texto));
        _e.nombreCtrl->addAction(PiezasConstructor::iconoDe(renombrar, 18, T::acento),
                                 QLineEdit::LeadingPosition);
        _e.nombreCtrl->setAccessibleName(u"Nombre del formulario"_s);
        enMarco->addWidget(_e.nombreCtrl);
        enCabecera->addWidget(marco);
        // The refresh waits for the end of the edit, by Return or by loss of focus, instead of
        // running with every letter.
        connect(_e.nombreCtrl, &QLineEdit::editingFinished, this, [this] {
            if (_e.refrescar)
                _e.refrescar();
        });
        connect(_e.nombreCtrl, &QLineEdit::returnPressed, this, [this] { _e.nombreCtrl->clearFocus(); });
    }
    auto* botones = new QWidget;
    botones->setObjectName(u"botonesFormulario"_s);
    _filaBotones = new QBoxLayout(QBoxLayout::LeftToRight, botones);
    _filaBotones->setContentsMargins(0, 4, 0, 0);
    _filaBotones->setSpacing(8);
    if (_e.guardar) {
        _e.guardar->setIcon(PiezasConstructor::iconoDe(IconoMaterial{0xe161}, 18, T::blanco));
        // The stretch gives the save button the spare width of the row, while the other two keep
        // their natural size.
        _filaBotones->addWidget(_e.guardar, 1);
    }
    if (_e.nuevo) {
        _e.nuevo->setIcon(PiezasConstructor::iconoDe(IconoMaterial{0xe145}, 18, T::acento));
        _filaBotones->addWidget(_e.nuevo);
    }
    if (_e.eliminar) {
        _e.eliminar->setIcon(PiezasConstructor::iconoDe(
            IconoMaterial{0xe872, IconoMaterial::Variante::contorno}, 18, T::acento));
        _filaBotones->addWidget(_e.eliminar);
    }
    enCabecera->addWidget(botones);
    _columna->addWidget(_tarjetaCabecera);

    // "Resumen".
    QVBoxLayout* enResumen = nullptr;
    auto* tResumen = tarjeta(u"Resumen"_s, enResumen, u"tarjetaResumen"_s);
    _resumen = new ResumenFormulario;
    enResumen->addWidget(_resumen);
    _columna->addWidget(tResumen);

    // "Opciones de envío".
    QVBoxLayout* enOpciones = nullptr;
    auto* tOpciones = tarjeta(u"Opciones de envío"_s, enOpciones, u"tarjetaOpciones"_s);
    // The toggles are created with the values of the state, so the `actualizar` at the end finds
    // them equal and changes nothing in them.
    const FormularioBuilderData& f = actual();
    _opcionPdf = new OpcionToggle(pdfIcono, u"Generar PDF al enviar"_s,
                                  u"Se creará un PDF descargable con todas las respuestas."_s,
                                  f.generarPdfAlEnviar, T::acento, [this](bool v) {
                                      // Calls `actual()` again instead of using `f`, which is a
                                      // local reference to the form current at construction; by
                                      // the time of the click another one may be selected.
                                      actual().generarPdfAlEnviar = v;
                                      if (_e.refrescar)
                                          _e.refrescar();
                                  });
    _opcionPdf->setObjectName(u"opcionPdf"_s);
    enOpciones->addWidget(_opcionPdf);
    auto* nota = new QWidget;
    // Handed to the toggle as its extra widget, so it does not go into the card's layout.
    // `actualizar` decides when it is seen.
    nota->setObjectName(u"notaColaborativo"_s);
    auto* enNota = new QHBoxLayout(nota);
    enNota->setContentsMargins(0, 0, 0, 0);
    enNota->setSpacing(6);
    auto* iNota = texto(PiezasConstructor::glifo(info), 15, 400, T::colaborativo);
    iNota->setFont(IconoMaterial::fuente(15));
    enNota->addWidget(iNota);
    enNota->addWidget(texto(u"En el constructor verás botones Emisor / Receptor en cada campo."_s, 12, 500,
                            T::colaborativo),
                      1);
    _opcionColaborativo = new OpcionToggle(
        personas, u"Flujo colaborativo"_s,
        u"Al enviar, se elige un receptor que completa su parte del formulario."_s, f.flujoColaborativo,
        T::colaborativo,
        [this](bool v) {
            actual().flujoColaborativo = v;
            if (_e.refrescar)
                _e.refrescar();
        },
        nota);
    _opcionColaborativo->setObjectName(u"opcionColaborativo"_s);
    enOpciones->addWidget(_opcionColaborativo);
    _columna->addWidget(tOpciones);

    // "Estilo del PDF": su título y la sección, solo con el PDF encendido.
    _tituloEstilo = texto(u"Estilo del PDF"_s, 15, 700, T::titulo);
    _tituloEstilo->setObjectName(u"tituloEstiloPdf"_s);
    _columna->addWidget(_tituloEstilo);
    // This stretch takes the free height at the end. `_ponerEstilo` inserts the style section
    // between the title and it.
    _columna->addStretch(1);
    AreaTransparente::ponerContenido(area, pagina);
    // A first pass over the state. The tab is not visible yet, so the style section is not created
    // here but in `showEvent`.
    actualizar();
}

QStringList TabFormulario::textosResumen() const
{
    using namespace TabFormularioInterno;
    QStringList r;
    // Reads the chips on display, not the state, so it reflects the last `actualizar`. The order
    // is that of `activosResumen`, and both lists can be matched by index.
    for (const auto& c : _resumen->_chips)
        r << c.texto;
    return r;
}

QList<bool> TabFormulario::activosResumen() const
{
    using namespace TabFormularioInterno;
    QList<bool> r;
    for (const auto& c : _resumen->_chips)
        r << c.activo;
    return r;
}

void TabFormulario::_ponerEstilo()
{
    using namespace TabFormularioInterno;
    const FormularioBuilderData& f = actual();
    // Being on screen is part of the condition, so a hidden tab does not create the section or
    // start downloading its logo.
    const bool ver = f.generarPdfAlEnviar && isVisible();
    // Going from form A to form B lands here with PDF output still on: A's section is deleted and
    // the block below makes B's in the same pass. `_estilo` is a guarded pointer and becomes null
    // on the delete, which is what that block tests.
    if (_estilo && (!ver || _estilo->formularioId() != f.id)) {
        // Se descarta con sus controles; las subidas en curso siguen sin ella.
        delete _estilo.data();
    }
    if (ver && !_estilo) {
        _estilo = new EstiloPdfSection(this, f.id);
        // Tras el título, antes del hueco final.
        _columna->insertWidget(_columna->indexOf(_tituloEstilo) + 1, _estilo);
    }
    _tituloEstilo->setVisible(f.generarPdfAlEnviar);
    // Covers the section that already existed: a new form name or a change of style made elsewhere
    // reaches the preview this way.
    if (_estilo)
        _estilo->repintar();
}

void TabFormulario::actualizar()
{
    using namespace TabFormularioInterno;
    // Without a function that gives the current form there is nothing to show. Otherwise the call
    // can be repeated freely, since equal values leave the toggles alone.
    if (!_e.actual)
        return;
    const FormularioBuilderData& f = actual();
    _resumen->poner(chipsResumen(f));
    _opcionPdf->setValor(f.generarPdfAlEnviar);
    _opcionColaborativo->setValor(f.flujoColaborativo);
    if (QWidget* nota = _opcionColaborativo->extra()) {
        // The note's visibility is compared before and after because the toggle places it by hand:
        // no layout notices the change, and without `updateGeometry` the row would keep its old
        // height.
        const bool antes = !nota->isHidden();
        nota->setVisible(f.flujoColaborativo);
        if (antes != f.flujoColaborativo)
            _opcionColaborativo->updateGeometry();
    }
    _ponerEstilo();
}

void TabFormulario::showEvent(QShowEvent* evento)
{
    using namespace TabFormularioInterno;
    // By now `isVisible` is true, which is what lets `_ponerEstilo` create the section. It also
    // picks up changes made to the state while the tab was hidden.
    QWidget::showEvent(evento);
    actualizar();
}

void TabFormulario::hideEvent(QHideEvent* evento)
{
    using namespace TabFormularioInterno;
    QWidget::hideEvent(evento);
    // Otra pestaña o el constructor cerrado: la sección se descarta y se hará de nuevo al volver.
    if (_estilo && !isVisible()) {
        // Deferred deletion, since the hide event is still being delivered, and the pointer is
        // cleared at once so that a quick return builds a new section. Nothing typed is lost,
        // because the fields write to the state as they change. A minimised window also sends this
        // event but still counts as visible, so its section is kept.
        _estilo->deleteLater();
        _estilo = nullptr;
    }
}

void TabFormulario::resizeEvent(QResizeEvent* evento)
{
    using namespace TabFormularioInterno;
    QWidget::resizeEvent(evento);
    // El ancho de la tarjeta de cabecera: el de la pestaña menos los márgenes de la página.
    const int ancho = width() - 32;
    const auto dir = ancho >= anchoBotonesEnFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (_filaBotones->direction() != dir)
        _filaBotones->setDirection(dir);
}
