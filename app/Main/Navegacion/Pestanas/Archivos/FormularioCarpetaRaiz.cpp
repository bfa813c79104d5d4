/*
 * Builds the dialog that creates a root folder or edits an existing one, depending on whether a
 * row was passed in. The constructor copies scale and visibility from the row, builds the widgets
 * and then starts loading the cover in the background. Every later change of picture or scale goes
 * into a member first and then through _actualizar, which brings the controls into line with it.
 * guardar takes a snapshot of the values, uploads a newly chosen cover, writes the row and closes
 * with true. The store and the form can both disappear while it waits, so it checks them through
 * QPointer after suspending.
 */
#include "FormularioCarpetaRaiz.h"

#include "AlmacenArchivos.h"
#include "TokensArchivos.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormularioCarpetaRaizInterno {

namespace T = TokensArchivos;

constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial anadirFoto{0xe439};
constexpr IconoMaterial cambiar{0xe8d4};
constexpr IconoMaterial zoom{0xe8ff};
constexpr IconoMaterial refrescar{0xe5d5};
constexpr IconoMaterial check{0xe5ca};
constexpr IconoMaterial mas{0xe145};
// Compared with the width of the window, not of the dialog. tamanoDialogo and _construir both use
// it, so the taller size and the stacked layout switch together: 699 stacks the blocks, 700 puts
// them side by side.
constexpr int anchoEstrecho = 700;

// Holds the replaceable image picker in a function-local static, created on first use. It is
// shared by all forms, and while it is empty seleccionarImagen opens the system dialog.
FormularioCarpetaRaiz::SelectorImagen& selector()
{
    static FormularioCarpetaRaiz::SelectorImagen s;
    return s;
}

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
    // The colour goes into the palette of this one label; fromRgba keeps the alpha of the token,
    // which the plain QColor(QRgb) constructor would drop.
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

QPixmap icono(IconoMaterial i, int lado, QRgb color, qreal dpr)
{
    // The pixmap is sized in physical pixels but painted in logical ones. With lado 20 and dpr 1.5
    // it has 30 × 30 pixels, and once the ratio is set the painter still sees a 20 × 20 square, so
    // the ratio must be set before the painter is opened.
    QPixmap p(static_cast<int>(lado * dpr), static_cast<int>(lado * dpr));
    p.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined contents, so it is cleared before the icon is drawn over it.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    i.pintar(pintor, QRectF(0, 0, lado, lado), lado, QColor::fromRgba(color));
    return p;
}

// Selects by widget type, so setting it once on the container styles every line edit and text box
// inside it. The four colours fill %1 to %4 in order: background, text, border and focused border.
QString estiloCampo()
{
    return u"QLineEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: "
           u"10px; "
           "padding: 8px 10px; } QLineEdit:focus, QPlainTextEdit:focus { border: 1.4px solid %4; }"_s.arg(
               Tokens::css(T::campo), Tokens::css(T::titulo), Tokens::css(T::bordeCampo),
               Tokens::css(T::acento));
}

// El interruptor de "Visible por defecto".
class InterruptorCarpeta final : public QAbstractButton
{
public:
    explicit InterruptorCarpeta(QWidget* padre) : QAbstractButton(padre)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(46, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the fixed size of 46 × 26 the track is 44 × 20 with fully round ends. The knob is
        // 20 wide and starts at x = 3 when off and at 46 − 20 − 3 = 23 when on, which leaves the
        // same gap on both sides.
        const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
        QPainterPath forma;
        forma.addRoundedRect(pista, pista.height() / 2, pista.height() / 2);
        p.fillPath(forma, QColor::fromRgba(isChecked() ? T::acento : T::pista));
        const double d = height() - 6;
        const double x = isChecked() ? width() - d - 3 : 3;
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(x, 3, d, d));
    }
};

// El marco de la portada: la imagen encajada y escalada desde su centro, o la invitación a subir una.
class MarcoPortada final : public QWidget
{
public:
    MarcoPortada(std::function<const QImage*()> imagen, std::function<double()> escala, QWidget* padre)
        : QWidget(padre), _imagen(std::move(imagen)), _escala(std::move(escala))
    {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> alPulsar;

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // Acts on release and only inside the frame, so dragging off before letting go cancels the
        // click.
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && alPulsar)
            alPulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(forma, QColor::fromRgba(T::marcoImagen));
        p.setClipPath(forma);
        const QImage* imagen = _imagen();
        if (imagen && !imagen->isNull()) {
            // The picture is fitted whole into the frame and then multiplied by the scale around
            // the centre. In a 400 × 220 frame, a 1000 × 500 picture fits as 400 × 200; at scale
            // 1.5 it becomes 600 × 300 and starts at (−100, −40), and the clip path set above
            // hides what sticks out.
            const QSizeF tam = QSizeF(imagen->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * _escala();
            p.drawImage(
                QRectF(QPointF(width() / 2.0, height() / 2.0) - QPointF(tam.width() / 2, tam.height() / 2),
                       tam),
                *imagen);
            return;
        }
        const QRectF circulo(width() / 2.0 - 30, height() / 2.0 - 52, 60, 60);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(Qt::NoPen);
        p.drawEllipse(circulo);
        anadirFoto.pintar(p, circulo, 30, QColor::fromRgba(T::acento));
        p.setPen(QColor::fromRgba(T::titulo));
        p.setFont(fuente(14, QFont::Medium));
        p.drawText(QRectF(0, circulo.bottom() + 10, width(), 22), Qt::AlignCenter,
                   u"Toca para subir una imagen"_s);
        p.setPen(QColor::fromRgba(T::etiqueta));
        p.setFont(fuente(12));
        p.drawText(QRectF(0, circulo.bottom() + 32, width(), 20), Qt::AlignCenter, u"JPG · PNG"_s);
    }

private:
    std::function<const QImage*()> _imagen;
    std::function<double()> _escala;
};

} // namespace FormularioCarpetaRaizInterno

// Passing an empty function brings back the system dialog.
void FormularioCarpetaRaiz::fijarSelectorImagen(SelectorImagen selector)
{
    FormularioCarpetaRaizInterno::selector() = std::move(selector);
}

// The order matters: _construir reads _escala and _verPorDefecto to fill its controls, and
// _actualizar and _cargarPortada use widgets that _construir creates.
FormularioCarpetaRaiz::FormularioCarpetaRaiz(AlmacenArchivos* almacen, std::optional<json> fila,
                                             QSize ventana, QWidget* padre)
    : QWidget(padre), _almacen(almacen), _fila(std::move(fila))
{
    setObjectName(u"formularioCarpetaRaiz"_s);
    if (_fila) {
        _escala = AlmacenArchivos::escalaImagen(*_fila);
        const auto v = _fila->find("ver_por_defecto");
        // Visible unless the row says false explicitly: a missing key or a value that is not a
        // boolean also counts as visible.
        _verPorDefecto = v == _fila->end() || !v->is_boolean() || v->get<bool>();
    }
    _construir(ventana);
    _actualizar();
    _cargarPortada();
}

// Started by the constructor without being awaited, so it runs on its own and the form can be
// shown before the download ends. It returns at once when there is no web address or the picture
// is already cached, since the first paint finds it there.
QCoro::Task<> FormularioCarpetaRaiz::_cargarPortada()
{
    QPointer<FormularioCarpetaRaiz> yo(this);
    const QString url = _fila ? AlmacenArchivos::texto(*_fila, "imagen") : QString();
    if (!url.startsWith(u"http"_s) || CacheMedios::instancia().imagen(url))
        co_return;
    const bool cargada = co_await CacheMedios::instancia().cargarImagen(url);
    // The form may have been closed during the download. The picture itself is not passed on: the
    // repaint makes the frame look it up in the cache again.
    if (yo && cargada)
        _marco->update();
}

// Keeps 24 px free on each side and takes at most 88 % of the window height. A 1280 × 720 window
// gives 880 × 560, as the wanted 560 is below the 633 allowed; a 400 × 800 one gives 352 × 704, as
// the wanted 900 does not fit. A window under 48 px yields 0 rather than a negative size.
QSize FormularioCarpetaRaiz::tamanoDialogo(QSize ventana) const
{
    const int ancho = std::min(880, ventana.width() - 48);
    const int alto = std::min(static_cast<int>(ventana.height() * 0.88), ventana.height() - 48);
    const int deseado = ventana.width() < FormularioCarpetaRaizInterno::anchoEstrecho ? 900 : 560;
    return {std::max(0, ancho), std::max(0, std::min(alto, deseado))};
}

// A chosen picture wins over the row. For a stored cover any value but null is enough, without
// waiting for the download, so the scale can be changed before the picture appears.
bool FormularioCarpetaRaiz::conPortada() const
{
    if (!_elegida.isNull())
        return true;
    if (!_fila)
        return false;
    const auto it = _fila->find("imagen");
    return it != _fila->end() && !it->is_null();
}

QString FormularioCarpetaRaiz::textoPorcentaje(double escala)
{
    // Rounds instead of truncating because the product can fall just short: 1.15 * 100 gives
    // 114.99…, which must read 115%.
    return QString::number(std::lround(escala * 100)) + u"%"_s;
}

// Returns the encoded bytes, or an empty array if the writer fails.
QByteArray FormularioCarpetaRaiz::comoJpeg(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(90);
    // JPEG no tiene transparencia: lo transparente queda blanco.
    QImage opaca(imagen.size(), QImage::Format_RGB32);
    opaca.fill(QColor::fromRgba(Tokens::blanco));
    {
        QPainter p(&opaca);
        p.drawImage(0, 0, imagen);
    }
    if (!escritor.write(opaca))
        return {};
    return bytes;
}

// Stacks a fixed header, a scrolling body and a fixed footer; only the body has stretch, so it
// alone takes up changes in height. Whether the blocks are stacked or side by side is decided here
// from the window size received and is not worked out again later.
void FormularioCarpetaRaiz::_construir(QSize ventana)
{
    using namespace FormularioCarpetaRaizInterno;
    const bool estrecho = ventana.width() < anchoEstrecho;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Cabecera.
    auto* cabecera = new QWidget(this);
    cabecera->setObjectName(u"cabeceraFormulario"_s);
    cabecera->setAutoFillBackground(true);
    QPalette pc = cabecera->palette();
    pc.setColor(QPalette::Window, QColor::fromRgba(T::cabeceraFormulario));
    cabecera->setPalette(pc);
    auto* filaCab = new QHBoxLayout(cabecera);
    filaCab->setContentsMargins(20, 14, 14, 14);
    filaCab->addWidget(rotulo(edicion() ? u"Editar carpeta"_s : u"Nueva carpeta"_s, 18, T::textoCabecera,
                              cabecera, QFont::DemiBold),
                       1);
    auto* cruz = new QPushButton(cabecera);
    cruz->setObjectName(u"cerrarFormulario"_s);
    cruz->setAccessibleName(u"Cerrar"_s);
    cruz->setToolTip(u"Cerrar"_s);
    cruz->setIcon(icono(cerrar, 20, T::textoCabecera, devicePixelRatioF()));
    cruz->setFixedSize(34, 34);
    cruz->setCursor(Qt::PointingHandCursor);
    cruz->setStyleSheet(u"QPushButton { background: %1; border: none; border-radius: 8px; }"_s.arg(
        Tokens::css(T::fondoCerrar)));
    connect(cruz, &QPushButton::clicked, this, [this] { _cerrarCon(false); });
    _cerrar = cruz;
    filaCab->addWidget(cruz);
    columna->addWidget(cabecera);

    // Cuerpo.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cuerpo = new QWidget;
    const int relleno = estrecho ? 16 : 24;
    // Both branches are cast to the common base because the conditional operator cannot combine
    // two unrelated pointer types.
    QBoxLayout* capa = estrecho ? static_cast<QBoxLayout*>(new QVBoxLayout(cuerpo))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(cuerpo));
    capa->setContentsMargins(relleno, relleno, relleno, relleno);
    capa->setSpacing(estrecho ? 20 : 24);
    capa->addWidget(_bloqueImagen(estrecho), 5);
    capa->addWidget(_bloqueCampos(), 6);
    AreaTransparente::ponerContenido(area, cuerpo);
    // Without its own fill, the viewport lets the background drawn by paintEvent show through.
    area->viewport()->setAutoFillBackground(false);
    columna->addWidget(area, 1);

    // Pie.
    auto* linea = new QWidget(this);
    linea->setFixedHeight(1);
    linea->setAutoFillBackground(true);
    QPalette pl = linea->palette();
    pl.setColor(QPalette::Window, QColor::fromRgba(T::bordeCampo));
    linea->setPalette(pl);
    columna->addWidget(linea);
    auto* pie = new QWidget(this);
    auto* filaPie = new QHBoxLayout(pie);
    filaPie->setContentsMargins(20, 12, 20, 12);
    filaPie->setSpacing(10);
    filaPie->addStretch(1);
    _cancelar = new QPushButton(u"Cancelar"_s, pie);
    _cancelar->setObjectName(u"cancelarFormulario"_s);
    _cancelar->setCursor(Qt::PointingHandCursor);
    _cancelar->setFont(fuente(14, QFont::Medium));
    _cancelar->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; padding: 10px 16px; }"
        "QPushButton:disabled { color: %2; }"_s.arg(Tokens::css(T::etiqueta), Tokens::css(T::apagado)));
    connect(_cancelar, &QPushButton::clicked, this, [this] { _cerrarCon(false); });
    filaPie->addWidget(_cancelar);
    _principal = new QPushButton(edicion() ? u"Guardar"_s : u"Crear"_s, pie);
    _principal->setObjectName(u"guardarFormulario"_s);
    _principal->setCursor(Qt::PointingHandCursor);
    _principal->setFont(fuente(14, QFont::DemiBold));
    _principal->setIcon(icono(edicion() ? check : mas, 18, Tokens::blanco, devicePixelRatioF()));
    _principal->setStyleSheet(
        u"QPushButton { color: white; background: %1; border: none; border-radius: 10px; "
        "padding: 10px 18px; } QPushButton:disabled { background: %2; }"_s.arg(Tokens::css(T::acento),
                                                                               Tokens::css(T::apagado)));
    // The task is not awaited: the coroutine carries on by itself after the click and reports its
    // result through notices and by closing the dialog.
    connect(_principal, &QPushButton::clicked, this, [this] { guardar(); });
    filaPie->addWidget(_principal);
    columna->addWidget(pie);
}

QWidget* FormularioCarpetaRaiz::_bloqueImagen(bool estrecho)
{
    using namespace FormularioCarpetaRaizInterno;
    auto* bloque = new QWidget;
    auto* capa = new QVBoxLayout(bloque);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(rotulo(u"Imagen"_s, 12.5, T::etiqueta, bloque, QFont::Medium));
    auto* marco = new MarcoPortada(
        [this]() -> const QImage* {
            if (!_elegida.isNull())
                return &_elegida;
            // The frame needs a pointer that outlives this call, while the cache returns its
            // picture by value, so a static keeps it. It is overwritten on the next call, from any
            // form, so the pointer must be used at once. A cover that is not cached gives a null
            // image, and the frame then draws the invitation.
            static thread_local QImage remota;
            const QString url = _fila ? AlmacenArchivos::texto(*_fila, "imagen") : QString();
            const auto cacheada = url.isEmpty() ? std::nullopt : CacheMedios::instancia().imagen(url);
            remota = cacheada.value_or(QImage());
            return &remota;
        },
        [this] { return _escala; }, bloque);
    marco->setObjectName(u"marcoImagen"_s);
    marco->setFixedHeight(estrecho ? 260 : 220);
    marco->alPulsar = [this] { seleccionarImagen(); };
    _marco = marco;
    auto* cambiarFicha = new QPushButton(u"Cambiar"_s, marco);
    cambiarFicha->setObjectName(u"cambiarImagen"_s);
    cambiarFicha->setIcon(icono(cambiar, 16, Tokens::blanco, devicePixelRatioF()));
    cambiarFicha->setCursor(Qt::PointingHandCursor);
    cambiarFicha->setFont(fuente(12.5, QFont::Medium));
    cambiarFicha->setStyleSheet(
        u"QPushButton { color: white; background: %1; border: none; border-radius: 9px; padding: 5px 10px; }"_s
            .arg(Tokens::css(T::fichaCambiar)));
    // The button is a child of the frame but in no layout, so it must take its size here;
    // _actualizar and paintEvent use its width to pin it 10 px from the top right corner.
    cambiarFicha->adjustSize();
    connect(cambiarFicha, &QPushButton::clicked, this, [this] { seleccionarImagen(); });
    capa->addWidget(marco);

    auto* caja = new QWidget(bloque);
    caja->setObjectName(u"cajaTamano"_s);
    auto* capaCaja = new QVBoxLayout(caja);
    capaCaja->setContentsMargins(0, 4, 0, 0);
    auto* filaTitulo = new QHBoxLayout;
    auto* lupa = new QLabel(caja);
    lupa->setPixmap(icono(zoom, 18, T::etiqueta, devicePixelRatioF()));
    filaTitulo->addWidget(lupa);
    filaTitulo->addWidget(rotulo(u"Tamaño de la imagen"_s, 13, T::titulo, caja, QFont::Medium), 1);
    _porcentaje = rotulo(textoPorcentaje(_escala), 13, T::acento, caja, QFont::DemiBold);
    _porcentaje->setObjectName(u"porcentajeImagen"_s);
    filaTitulo->addWidget(_porcentaje);
    capaCaja->addLayout(filaTitulo);
    _deslizador = new QSlider(Qt::Horizontal, caja);
    _deslizador->setObjectName(u"deslizadorImagen"_s);
    // The range is set before connecting: if it moved the slider from its initial 0, the handler
    // would overwrite the stored scale and call _actualizar before the remaining buttons exist.
    _deslizador->setRange(static_cast<int>(escalaMinima * 100), static_cast<int>(escalaMaxima * 100));
    connect(_deslizador, &QSlider::valueChanged, this, [this](int v) {
        _escala = v / 100.0;
        _actualizar();
    });
    capaCaja->addWidget(_deslizador);
    auto* filaPie = new QHBoxLayout;
    _restablecer = new QPushButton(u"Restablecer (100%)"_s, caja);
    _restablecer->setObjectName(u"restablecerImagen"_s);
    _restablecer->setIcon(icono(refrescar, 16, T::acento, devicePixelRatioF()));
    _restablecer->setCursor(Qt::PointingHandCursor);
    _restablecer->setFont(fuente(12.5, QFont::Medium));
    _restablecer->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; }"
        "QPushButton:disabled { color: %2; }"_s.arg(Tokens::css(T::acento), Tokens::css(T::apagado)));
    connect(_restablecer, &QPushButton::clicked, this, [this] {
        // Changes the member and lets _actualizar move the slider, so both ways of setting the
        // scale end in the same place.
        _escala = 1.0;
        _actualizar();
    });
    filaPie->addWidget(_restablecer);
    filaPie->addStretch(1);
    filaPie->addWidget(rotulo(QString::number(std::lround(escalaMinima * 100)) + u"%  –  "_s +
                                  QString::number(std::lround(escalaMaxima * 100)) + u"%"_s,
                              12, T::etiqueta, caja));
    capaCaja->addLayout(filaPie);
    capa->addWidget(caja);
    capa->addStretch(1);
    return bloque;
}

// Creates the name, description and visibility controls, filled from the row when editing. The two
// texts live in their widgets until guardar reads them, while the switch writes each change
// straight to _verPorDefecto.
QWidget* FormularioCarpetaRaiz::_bloqueCampos()
{
    using namespace FormularioCarpetaRaizInterno;
    auto* bloque = new QWidget;
    bloque->setStyleSheet(estiloCampo());
    auto* capa = new QVBoxLayout(bloque);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(rotulo(u"Nombre"_s, 12.5, T::etiqueta, bloque, QFont::Medium));
    _nombre = new QLineEdit(bloque);
    _nombre->setObjectName(u"nombreCarpeta"_s);
    _nombre->setPlaceholderText(u"Ej: Contratos 2025"_s);
    _nombre->setFont(fuente(14));
    if (_fila)
        _nombre->setText(AlmacenArchivos::texto(*_fila, "nombre"));
    capa->addWidget(_nombre);
    capa->addSpacing(6);
    capa->addWidget(rotulo(u"Descripción"_s, 12.5, T::etiqueta, bloque, QFont::Medium));
    _descripcion = new QPlainTextEdit(bloque);
    _descripcion->setObjectName(u"descripcionCarpeta"_s);
    _descripcion->setPlaceholderText(u"Añade una descripción opcional…"_s);
    _descripcion->setFont(fuente(14));
    _descripcion->setFixedHeight(130);
    if (_fila)
        _descripcion->setPlainText(AlmacenArchivos::texto(*_fila, "descripcion"));
    capa->addWidget(_descripcion);
    auto* divisor = new QWidget(bloque);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(T::bordeCampo)));
    capa->addSpacing(6);
    capa->addWidget(divisor);
    capa->addSpacing(6);
    auto* fila = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotulo(u"Visible por defecto"_s, 14, T::titulo, bloque, QFont::Medium));
    auto* ayuda = rotulo(u"Los usuarios nuevos verán esta carpeta por defecto"_s, 12.5, T::etiqueta, bloque);
    ayuda->setWordWrap(true);
    textos->addWidget(ayuda);
    fila->addLayout(textos, 1);
    auto* interruptor = new InterruptorCarpeta(bloque);
    interruptor->setObjectName(u"visiblePorDefecto"_s);
    interruptor->setAccessibleName(u"Visible por defecto"_s);
    interruptor->setChecked(_verPorDefecto);
    connect(interruptor, &QAbstractButton::toggled, this, [this](bool v) {
        _verPorDefecto = v;
        update();
    });
    _interruptor = interruptor;
    fila->addWidget(interruptor, 0, Qt::AlignVCenter);
    capa->addLayout(fila);
    capa->addStretch(1);
    return bloque;
}

// Single point where the controls follow the state: conPortada, _escala and _guardando. It runs
// after construction, after each change of picture or scale, and when saving starts and ends, and
// it can be repeated without altering that state.
void FormularioCarpetaRaiz::_actualizar()
{
    const bool imagen = conPortada();
    _deslizador->setEnabled(imagen && !_guardando);
    _restablecer->setEnabled(imagen && !_guardando);
    {
        // Moving the slider would otherwise call its handler, which writes _escala back from whole
        // percentages. A stored scale of 1.234 shows as 123 and would turn into 1.23 just by
        // opening the form; one outside the range would likewise be replaced by the limit.
        const QSignalBlocker bloqueo(_deslizador);
        _deslizador->setValue(
            static_cast<int>(std::lround(std::clamp(_escala, escalaMinima, escalaMaxima) * 100)));
    }
    _porcentaje->setText(textoPorcentaje(_escala));
    _principal->setEnabled(!_guardando);
    _cancelar->setEnabled(!_guardando);
    // Found by object name, so this text must match the one set in _bloqueImagen.
    if (auto* ficha = _marco->findChild<QPushButton*>(u"cambiarImagen"_s)) {
        ficha->setVisible(imagen);
        ficha->move(_marco->width() - ficha->width() - 10, 10);
        ficha->raise();
    }
    _marco->update();
}

void FormularioCarpetaRaiz::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(forma, QColor::fromRgba(TokensArchivos::fondoFormulario));
    // La ficha sigue al marco cuando cambia de tamaño.
    if (auto* ficha = _marco->findChild<QPushButton*>(u"cambiarImagen"_s))
        ficha->move(_marco->width() - ficha->width() - 10, 10);
}

// Replaces the picture only once the new file has been read: cancelling or a read error leaves the
// previous picture and scale as they were. Nothing is uploaded until guardar.
void FormularioCarpetaRaiz::seleccionarImagen()
{
    // The frame still receives clicks during a save, so the check is needed here as well as the
    // disabled buttons.
    if (_guardando)
        return;
    const auto& s = FormularioCarpetaRaizInterno::selector();
    const QString ruta =
        s ? s(this)
          : DialogoArchivos::abrir(this, u"Elegir una imagen"_s, u"Imágenes (*.jpg *.jpeg *.png)"_s,
                                   DialogoArchivos::Clase::Imagen);
    if (ruta.isEmpty())
        return;
    QImageReader lector(ruta);
    // Applies the orientation stored in the photo to its pixels. comoJpeg writes only pixels, so
    // without this a photo taken sideways would be uploaded sideways.
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        SnackBarUtils::mostrar(this, u"Error: "_s + lector.errorString(), u"\ue14b"_s,
                               QColor::fromRgba(TokensArchivos::error));
        return;
    }
    _elegida = imagen;
    // The old scale was chosen for another picture.
    _escala = 1.0;
    _actualizar();
}

void FormularioCarpetaRaiz::_cerrarCon(bool guardado)
{
    // The boolean travels as a QVariant to mostrarFormularioCarpetaRaiz, which is waiting for it.
    Dialogos::cerrar(this, QVariant(guardado));
}

// Checks the input, uploads the cover if there is a new one, and then creates or updates the row.
// The first error skips the remaining writes and leaves the form open with its contents, so the
// user can try again.
QCoro::Task<> FormularioCarpetaRaiz::guardar()
{
    QPointer<FormularioCarpetaRaiz> yo(this);
    if (_guardando)
        co_return;
    const QString nombre = _nombre->text().trimmed();
    if (nombre.isEmpty()) {
        SnackBarUtils::mostrar(this, u"Debes ingresar un nombre"_s, u"\ue14b"_s,
                               QColor::fromRgba(TokensArchivos::error));
        co_return;
    }
    QPointer<AlmacenArchivos> almacen = _almacen;
    if (!almacen)
        co_return;
    // Set before the first co_await, so a second call during the wait returns at the check above.
    // It also disables the buttons and, through retenerCierre, holds back a click outside the
    // dialog.
    _guardando = true;
    _actualizar();
    // Everything needed after the first wait is copied into locals of the coroutine, because the
    // form may be gone by then. Text typed while saving is therefore not part of this save.
    DatosCarpetaRaiz datos;
    datos.nombre = nombre;
    datos.descripcion = _descripcion->toPlainText().trimmed();
    datos.escala = _escala;
    datos.verPorDefecto = _verPorDefecto;
    const QString anterior = _fila ? AlmacenArchivos::texto(*_fila, "imagen") : QString();
    // Stays as it is when an existing folder is saved without choosing a new picture, so its cover
    // is kept.
    datos.imagen = anterior;
    const std::optional<json> fila = _fila;
    const QUuid clave = _clave;
    std::optional<ErrorBackend> fallo;
    bool subida = false;
    if (!_elegida.isNull()) {
        const QByteArray jpeg = comoJpeg(_elegida);
        const auto r = co_await almacen->subirPortada(jpeg);
        if (!r.ok())
            fallo = r.error();
        else {
            datos.imagen = r.valor();
            subida = true;
        }
    } else if (!fila) {
        // A new folder without a chosen picture gets the default cover.
        datos.imagen = almacen ? almacen->urlPortadaPorDefecto() : QString();
    }
    // Checked again because the store may have been destroyed during the upload.
    if (!fallo && almacen) {
        if (!fila) {
            // The key comes from the form, not from this call, so a retry after an error sends the
            // same one.
            const auto r = co_await almacen->crearCarpetaRaiz(datos, clave);
            if (!r.ok())
                fallo = r.error();
        } else {
            const auto r =
                co_await almacen->actualizarCarpetaRaiz(AlmacenArchivos::texto(*fila, "id"), datos);
            if (!r.ok())
                fallo = r.error();
            else if (subida && almacen)
                co_await almacen->quitarPortada(anterior); // la anterior ya no la usa esta carpeta
        }
    }
    // With the form closed there is nothing left to refresh or notify, though the writes above
    // have run their course without it.
    if (!yo)
        co_return;
    _guardando = false;
    _actualizar();
    // A store that disappeared halfway leaves no error of its own, so it is reported with a text
    // written here.
    if (fallo || !almacen) {
        SnackBarUtils::mostrar(
            this, u"Error: "_s + (fallo ? AlmacenArchivos::descripcion(*fallo) : u"el almacén se cerró"_s),
            u"\ue14b"_s, QColor::fromRgba(TokensArchivos::error));
        co_return;
    }
    SnackBarUtils::mostrar(this,
                           fila ? u"Carpeta actualizada correctamente"_s : u"Carpeta creada correctamente"_s,
                           u"\ue86c"_s, QColor::fromRgba(TokensArchivos::exito));
    _cerrarCon(true);
}

QCoro::Task<bool> mostrarFormularioCarpetaRaiz(QWidget* contexto, AlmacenArchivos* almacen,
                                               std::optional<json> fila)
{
    // Without a context there is no window to measure, so a size of 1280 × 720 is assumed.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    auto* formulario = new FormularioCarpetaRaiz(almacen, std::move(fila), ventana);
    OpcionesModal opciones;
    opciones.tamano = formulario->tamanoDialogo(ventana);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    // Mientras guarda, un clic fuera no lo cierra (la cruz sí).
    QPointer<FormularioCarpetaRaiz> vivo(formulario);
    // The callback holds a weak pointer because it may be asked after the form has been destroyed;
    // in that case it no longer holds back the closing.
    opciones.retenerCierre = [vivo] { return vivo && vivo->guardando(); };
    const auto valor = co_await Dialogos::mostrar(contexto, formulario, std::move(opciones));
    // True only after a completed save: closing without a value, or with one that is not a
    // boolean, counts as not saved.
    co_return valor && valor->canConvert<bool>() && valor->toBool();
}
