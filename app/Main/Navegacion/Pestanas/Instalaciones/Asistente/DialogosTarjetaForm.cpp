/*
 * Builds the two modal dialogs of the assistant, a map for picking a point and a yes/no question,
 * and wraps each in a coroutine that shows it and waits for its answer. The buttons don't return
 * anything themselves: they call Dialogos::cerrar() with a QVariant, or with none to cancel, and
 * the awaiting coroutine turns that into its result. The type put in the QVariant therefore has to
 * match the one given to mostrarComo(). In the map dialog, _elegido is the single source of truth,
 * and actualizar() brings the button, the coordinates and the pin into line with it.
 */
#include "DialogosTarjetaForm.h"

#include "BotonTarjetaForm.h"
#include "PasosTarjetaForm.h"
#include "TokensAsistenteInstalacion.h"

#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TokensAI = TokensAsistenteInstalacion;

namespace DialogosTarjetaFormInterno {

// Shared by the painted background and the resize mask; with different values the corners would
// not match.
constexpr double radioDialogo = 20;
// Used both for the band's widget and for the red strip painted behind it. The band paints no
// background of its own, so if the two differed its white texts could end up on the white of the
// dialog.
constexpr int altoBanda = 72;

QLabel* rotulo(const QString& texto, double px, QRgb color, int peso, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    // Plain text keeps a message containing < or & from being read as HTML.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
    return l;
}

// El icono del mapa en una caja blanca translúcida, sobre la banda roja.
class CajaIcono : public QWidget
{
public:
    explicit CajaIcono(QWidget* padre) : QWidget(padre) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TokensAI::blanco, 0.18));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        IconoMaterial(0xe55b).pintar(p, QRectF(rect()), 22, QColor::fromRgba(TokensAI::blanco));
    }
};

// Pregunta de una acción: caja blanca de esquinas de 18 px.
class Pregunta : public QWidget
{
public:
    // Lays out title, message and buttons in a column. Both buttons close with an explicit bool,
    // which is what preguntarAsistenteInstalacion() awaits.
    Pregunta(const QString& accion, const QString& mensaje, const QString& titulo, bool destructiva)
    {
        setObjectName(u"preguntaAsistenteInstalacion"_s);
        setFixedWidth(420);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(24, 22, 24, 18);
        col->setSpacing(10);
        col->addWidget(rotulo(titulo, 17, TokensAI::textoPregunta, 700, this));
        auto* texto = rotulo(mensaje, 13.5, TokensAI::textoPregunta, 400, this);
        // The width is fixed at 420 px and the margins take 48, so a long message has 372 px per
        // line and must grow downwards.
        texto->setWordWrap(true);
        col->addWidget(texto);
        col->addSpacing(8);
        auto* botones = new QHBoxLayout;
        botones->setSpacing(8);
        // The stretch takes up the spare width and pushes both buttons to the right.
        botones->addStretch(1);
        auto* cancelar = new BotonTarjetaForm(u"Cancelar"_s, IconoMaterial(), BotonTarjetaForm::Estilo::texto,
                                              TokensAI::cancelarPregunta, this);
        cancelar->setObjectName(u"cancelarAsistenteInstalacion"_s);
        connect(cancelar, &QAbstractButton::clicked, this,
                [this] { Dialogos::cerrar(this, QVariant(false)); });
        botones->addWidget(cancelar);
        auto* si =
            new BotonTarjetaForm(accion, IconoMaterial(), BotonTarjetaForm::Estilo::lleno,
                                 destructiva ? TokensAI::accionDestructiva : TokensAI::accionNormal, this);
        si->setObjectName(u"confirmarAsistenteInstalacion"_s);
        connect(si, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this, QVariant(true)); });
        botones->addWidget(si);
        col->addLayout(botones);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensAI::blanco));
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }
};

} // namespace DialogosTarjetaFormInterno

// Builds the band, the map and the footer from top to bottom, with the map taking the spare
// height. A point given in elegido is shown from the start and can be confirmed without touching
// the map.
MapaSelectorDialog::MapaSelectorDialog(PosicionGeo centro, std::optional<PosicionGeo> elegido, QWidget* padre)
    : QWidget(padre), _elegido(elegido)
{
    using namespace DialogosTarjetaFormInterno;
    setObjectName(u"mapaSelectorDialog"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* banda = new QWidget(this);
    banda->setFixedHeight(altoBanda);
    auto* h = new QHBoxLayout(banda);
    h->setContentsMargins(20, 14, 14, 14);
    h->setSpacing(12);
    h->addWidget(new CajaIcono(banda));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(
        DialogosTarjetaFormInterno::rotulo(u"Seleccionar ubicación"_s, 16, TokensAI::blanco, 600, banda));
    textos->addWidget(DialogosTarjetaFormInterno::rotulo(u"Pulsa en el mapa para fijar el punto"_s, 12,
                                                         TokensAI::subtituloBanda, 400, banda));
    h->addLayout(textos, 1);
    auto* cerrar = new BotonTarjetaForm(QString(), Iconos::cerrar, BotonTarjetaForm::Estilo::texto,
                                        TokensAI::blanco, banda);
    cerrar->setObjectName(u"cerrarMapaSelector"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setFixedSize(40, 40);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    h->addWidget(cerrar);
    col->addWidget(banda);

    _mapa = new VistaMapa(this);
    _mapa->setObjectName(u"mapaSelector"_s);
    _mapa->setPlantilla(PlantillaTeselas(plantillaTeselasMapa()));
    _mapa->setColorFondo(QColor::fromRgba(TokensAI::fondoMapa));
    // Set before moverA(), so the limits are already in place when the first zoom is applied.
    _mapa->setLimitesZoom(zoomMinimo, zoomMaximo);
    _mapa->moverA(centro, zoomInicial);
    _pin = chinchetaAsistente(50, 40, _mapa);
    // Hidden because there may be no point yet; actualizar() hands it to the map only when
    // _elegido has a value.
    _pin->hide();
    // The click arrives in pixels of the map and is converted to a geographic position before
    // being stored, so the choice doesn't depend on later panning or zooming.
    connect(_mapa, &VistaMapa::pulsadoFondo, this, [this](QPointF p) { elegir(_mapa->aPosicion(p)); });
    col->addWidget(_mapa, 1);

    auto* pie = new QWidget(this);
    auto* v = new QVBoxLayout(pie);
    v->setContentsMargins(16, 12, 16, 16);
    v->setSpacing(10);
    _coordenadas = new QWidget(pie);
    _coordenadas->setObjectName(u"cajaCoordenadas"_s);
    // Lets a plain QWidget paint the background of its style sheet. The rule below selects by
    // object name, so the label and icon inside don't pick up the same box.
    _coordenadas->setAttribute(Qt::WA_StyledBackground);
    _coordenadas->setStyleSheet(u"#cajaCoordenadas { background: %1; border-radius: 10px; }"_s.arg(
        Tokens::css(TokensAI::fondoCoordenadas)));
    auto* hc = new QHBoxLayout(_coordenadas);
    hc->setContentsMargins(12, 8, 12, 8);
    hc->setSpacing(8);
    auto* icono = new QLabel(QString(QChar(0xe55f)), _coordenadas);
    icono->setFont(IconoMaterial::fuente(18));
    icono->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(TokensAI::marca)));
    hc->addWidget(icono);
    _textoCoordenadas =
        DialogosTarjetaFormInterno::rotulo(QString(), 12, TokensAI::textoCampo, 500, _coordenadas);
    _textoCoordenadas->setObjectName(u"textoCoordenadasMapa"_s);
    hc->addWidget(_textoCoordenadas, 1);
    v->addWidget(_coordenadas);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(12);
    auto* cancelar = new BotonTarjetaForm(u"Cancelar"_s, IconoMaterial(), BotonTarjetaForm::Estilo::contorno,
                                          TokensAI::textoCancelar, pie);
    cancelar->setObjectName(u"cancelarMapaSelector"_s);
    connect(cancelar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    botones->addWidget(cancelar, 1);
    _confirmar = new BotonTarjetaForm(u"Confirmar ubicación"_s, Iconos::check,
                                      BotonTarjetaForm::Estilo::lleno, TokensAI::marca, pie);
    _confirmar->setObjectName(u"confirmarMapaSelector"_s);
    // Latitude travels in x and longitude in y, the reverse of the usual map order; elegirEn()
    // unpacks them the same way, so both must change together. The check keeps an empty optional
    // from being read.
    connect(_confirmar, &QAbstractButton::clicked, this, [this] {
        if (_elegido)
            Dialogos::cerrar(this, QVariant(QPointF(_elegido->latitud, _elegido->longitud)));
    });
    botones->addWidget(_confirmar, 2);
    v->addLayout(botones);
    col->addWidget(pie);
    // Has to come last: it uses the map, the pin, the coordinates box and the confirm button, all
    // created above.
    actualizar();
}

// Each click replaces the previous point; nothing is returned to the caller until it is confirmed.
void MapaSelectorDialog::elegir(const PosicionGeo& punto)
{
    _elegido = punto;
    actualizar();
}

QString MapaSelectorDialog::textoCoordenadas() const
{
    // No point gives an empty text. Otherwise six decimals are kept: 39.645912 and -3.187233 read
    // "Lat: 39.645912  ·  Lng: -3.187233".
    if (!_elegido)
        return {};
    return u"Lat: "_s + QString::number(_elegido->latitud, 'f', 6) + u"  ·  Lng: "_s +
           QString::number(_elegido->longitud, 'f', 6);
}

// Safe to repeat, as it rebuilds everything from _elegido instead of adding to what was there.
// Call it after any change to _elegido, or the screen and the value to be confirmed drift apart.
void MapaSelectorDialog::actualizar()
{
    _confirmar->setEnabled(_elegido.has_value());
    _coordenadas->setVisible(_elegido.has_value());
    _textoCoordenadas->setText(textoCoordenadas());
    std::vector<VistaMapa::Marcador> marcadores;
    if (_elegido)
        marcadores.push_back({_pin, *_elegido, QPointF(25, 45)});
    // The list is passed even when empty, so the map's markers always reflect the current choice.
    _mapa->setMarcadores(std::move(marcadores));
}

// Paints the white box and the red band behind the child widgets, clipped to the rounded shape so
// that the band doesn't square off the top corners.
void MapaSelectorDialog::paintEvent(QPaintEvent*)
{
    using namespace DialogosTarjetaFormInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), radioDialogo, radioDialogo);
    p.setClipPath(forma);
    p.fillRect(rect(), QColor::fromRgba(TokensAI::blanco));
    p.fillRect(QRectF(0, 0, width(), altoBanda), QColor::fromRgba(TokensAI::marca));
    // La sombra del pie sobre el mapa.
    const double pie = _confirmar->parentWidget()->y();
    QLinearGradient sombra(0, pie - 8, 0, pie);
    sombra.setColorAt(0, Tokens::conAlfa(TokensAI::sombraPie, 0));
    sombra.setColorAt(1, QColor::fromRgba(TokensAI::sombraPie));
    p.fillRect(QRectF(0, pie - 8, width(), 8), sombra);
}

void MapaSelectorDialog::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // El mapa es un hijo que pinta sus teselas: su esquina baja queda bajo el pie, así que basta con
    // recortar el diálogo entero a su forma.
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), DialogosTarjetaFormInterno::radioDialogo,
                         DialogosTarjetaFormInterno::radioDialogo);
    // The mask depends on the current size, so it is rebuilt on each resize. It works in whole
    // pixels, hence the conversion to an integer polygon.
    setMask(QRegion(forma.toFillPolygon().toPolygon()));
}

// Shows the map and yields the confirmed point, or nullopt if the dialog closes without one, even
// when elegido already held a position.
QCoro::Task<std::optional<PosicionGeo>> MapaSelectorDialog::elegirEn(QWidget* contexto, PosicionGeo centro,
                                                                     std::optional<PosicionGeo> elegido)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    // Takes the window's width less 32 px and three quarters of its height, with a floor of 200: a
    // 400 × 800 navigator gives 368 × 600. Without a navigator the default size of the options
    // stays.
    if (Navegador* n = Navegador::raizDe(contexto))
        opciones.tamano = QSize(std::max(200, n->width() - 32), std::max(200, qRound(n->height() * 0.75)));
    auto* dialogo = new MapaSelectorDialog(centro, elegido);
    const auto r = co_await Dialogos::mostrarComo<QPointF>(contexto, dialogo, opciones, true);
    if (!r)
        co_return std::nullopt;
    co_return PosicionGeo{r->x(), r->y()};
}

QCoro::Task<bool> preguntarAsistenteInstalacion(QWidget* contexto, QString accion, QString mensaje,
                                                QString titulo, bool destructiva)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    auto* pregunta = new DialogosTarjetaFormInterno::Pregunta(accion, mensaje, titulo, destructiva);
    const auto r = co_await Dialogos::mostrarComo<bool>(contexto, pregunta, opciones, true);
    // Closing without pressing either button leaves no value and counts as a no, so the action
    // goes ahead only on an explicit confirmation.
    co_return r.value_or(false);
}
