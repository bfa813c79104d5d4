/*
 * Offers a new version with its notes and runs the update through an action supplied by the
 * caller. One endless animation drives both the pulsing ring of the header and the moving stretch
 * of the progress bar. The state is _downloading, _progress and _error: _startUpdate and its
 * progress callback change it and then call refrescar, which brings button, footer and texts into
 * line with it. On failure the same button retries; on success the dialog stays in its downloading
 * state. The action may outlast the dialog, so the code that runs after or during the wait checks
 * a QPointer first.
 */
#include "UpdateDialog.h"

#include "VersionCanal.h"

#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensActualizacion.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace UpdateDialogInterno {

constexpr int ancho = 420;
constexpr int radio = 24;
constexpr int altoPie = 64;
constexpr IconoMaterial iconoActualizar{0xe923};
constexpr IconoMaterial iconoAdmin{0xef3d};
constexpr IconoMaterial iconoError{0xe000};

// Escala del aro que late (1 a 1.22, salida suave) en un valor lineal 0..1 del ciclo.
double escalaPulso(double t)
{
    // Fast at first and slow at the end: halfway through the cycle the curve is already at 0.875,
    // so the scale is 1.19.
    return 1.0 + 0.22 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

// Cabecera roja con el icono que late, la versión nueva y la actual.
class Cabecera : public QWidget
{
public:
    // The pulse belongs to the dialog and is only borrowed here. It must exist before the header
    // because the constructor connects to it and each repaint reads its current value.
    Cabecera(QString version, QString actual, QVariantAnimation* pulso, QWidget* padre)
        : QWidget(padre), _version(std::move(version)), _actual(std::move(actual)), _pulso(pulso)
    {
        setFixedHeight(128);
        connect(pulso, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        // The shape reaches one radius below the widget, so the lower rounded corners fall
        // outside: only the top corners are cut and the bottom edge stays straight against the
        // notes.
        forma.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radio), radio, radio);
        p.setClipPath(forma);
        p.fillRect(rect(), QColor::fromRgba(Tokens::rojoMarca));
        // Dos círculos tenues en las esquinas.
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::blanco, 0.08));
        p.drawEllipse(QPointF(width() - 20, 10), 70, 70);
        p.drawEllipse(QPointF(10, height() + 10), 50, 50);

        const QPointF centro(24 + 30, height() / 2.0);
        const double escala = escalaPulso(_pulso->currentValue().toDouble());
        p.setBrush(Qt::NoBrush);
        // The ring fades as it grows, from half opacity at scale 1 to none at 1.22. It is
        // therefore invisible when the loop jumps back to the start.
        p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.5 * (1 - (escala - 1) / 0.22)), 2));
        p.drawEllipse(centro, 30 * escala, 30 * escala);
        p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2));
        p.setBrush(Tokens::conAlfa(Tokens::blanco, 0.15));
        p.drawEllipse(centro, 24, 24);
        iconoActualizar.pintar(p, QRectF(centro.x() - 24, centro.y() - 24, 48, 48), 26,
                               QColor::fromRgba(Tokens::blanco));

        // The text begins at 100: a margin of 24, the 60 of the resting ring and a gap of 16.
        const double x = 24 + 60 + 16;
        p.setPen(Tokens::conAlfa(Tokens::blanco, 0.85));
        p.setFont(Tokens::fuente(11, 700, 1.2));
        p.drawText(QRectF(x, height() / 2.0 - 30, width() - x, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   u"NUEVA VERSIÓN DISPONIBLE"_s);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(30, 700));
        p.drawText(QRectF(x, height() / 2.0 - 12, width() - x, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   u"v"_s + _version);

        const QString pastilla = u"actual: v"_s + _actual;
        p.setFont(Tokens::fuente(11, 500));
        // The pill is measured from its text, with 10 free on each side, and is anchored 20 from
        // the right edge, so a longer version makes it grow towards the left.
        const double anchoPastilla = QFontMetricsF(p.font()).horizontalAdvance(pastilla) + 20;
        const QRectF r(width() - 20 - anchoPastilla, height() / 2.0 - 2, anchoPastilla, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::blanco, 0.2));
        p.drawRoundedRect(r, 11, 11);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.drawText(r, Qt::AlignCenter, pastilla);
    }

private:
    QString _version;
    QString _actual;
    QVariantAnimation* _pulso;
};

// Una nota: un círculo rojo con una marca blanca (o un punto morado, las de administradores).
class FilaNota : public QWidget
{
public:
    FilaNota(const QString& texto, bool admin, QWidget* padre) : QWidget(padre), _admin(admin)
    {
        auto* fila = new QHBoxLayout(this);
        // The left margin leaves room for the mark that paintEvent draws by hand: the circle takes
        // 20 and the text starts at 30, while the smaller administrator dot ends at 9 and the text
        // starts at 18.
        fila->setContentsMargins(_admin ? 18 : 30, 3, 0, 3);
        auto* etiqueta = new QLabel(texto, this);
        etiqueta->setWordWrap(true);
        etiqueta->setFont(Tokens::fuente(13));
        etiqueta->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoPrincipal) + u";"_s);
        fila->addWidget(etiqueta, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (_admin) {
            p.setBrush(QColor::fromRgba(TokensActualizacion::puntoAdmin));
            // The height is fixed, not centred in the row, so in a note that wraps the mark stays
            // beside the first line.
            p.drawEllipse(QPointF(6, 13), 3, 3);
            return;
        }
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        p.drawEllipse(QRectF(0, 3, 20, 20));
        Iconos::check.pintar(p, QRectF(0, 3, 20, 20), 14, QColor::fromRgba(Tokens::blanco));
    }

private:
    bool _admin;
};

// Indicador de progreso: una fracción, o un tramo que se mueve mientras no hay ninguna.
class BarraProgreso : public QWidget
{
public:
    // The fraction is asked for through a function at each repaint, not stored, so the bar has no
    // copy that could fall out of step with the dialog.
    BarraProgreso(QVariantAnimation* pulso, std::function<double()> fraccion, QWidget* padre)
        : QWidget(padre), _pulso(pulso), _fraccion(std::move(fraccion))
    {
        setFixedHeight(6);
        connect(pulso, &QVariantAnimation::valueChanged, this, [this] {
            // The pulse repaints the bar only while there is no fraction. Once there is one, the
            // repaints come from refrescar, and the endless animation costs nothing here.
            if (_fraccion() <= 0)
                update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r = rect();
        p.setBrush(QColor::fromRgba(TokensActualizacion::pistaProgreso));
        p.drawRoundedRect(r, 3, 3);
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        const double f = _fraccion();
        if (f > 0) {
            // With the usual width of 372 (420 minus two margins of 24), a fraction of 0.25 fills
            // 93. Values above 1 are cut to the full width.
            p.drawRoundedRect(QRectF(0, 0, r.width() * qMin(1.0, f), r.height()), 3, 3);
            return;
        }
        const double t = _pulso->currentValue().toDouble();
        const double tramo = r.width() * 0.3;
        p.setClipRect(r);
        // The stretch enters from outside the left edge and leaves past the right one. At 372 wide
        // it measures 111.6 and travels from -111.6 to 372, so the jump between cycles is not
        // seen; the clip hides what sticks out.
        p.drawRoundedRect(QRectF(-tramo + t * (r.width() + tramo), 0, tramo, r.height()), 3, 3);
    }

private:
    QVariantAnimation* _pulso;
    std::function<double()> _fraccion;
};

QLabel* titulo(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(12, 700, 1));
    l->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
    return l;
}

QString estiloBoton(QRgb fondo, QRgb texto)
{
    // The disabled state repeats the background at 60 % opacity, which is how the button looks
    // during a download.
    return u"QPushButton { background: "_s + Tokens::css(fondo) + u"; color: "_s + Tokens::css(texto) +
           u"; border: none; border-radius: 14px; padding: 12px; }"
           u"QPushButton:disabled { background: "_s +
           Tokens::css(Tokens::conAlfa(fondo, 0.6).rgba()) + u"; }"_s;
}

} // namespace UpdateDialogInterno

// Builds the dialog from top to bottom: header, notes, button and footer. The order matters in two
// places: the pulse is created before the widgets that connect to it, and refrescar comes last
// because it uses the button, the footer, its labels, the bar and the growth animation.
UpdateDialog::UpdateDialog(QString version, QString currentVersion, std::optional<QString> releaseNotes,
                           std::optional<QString> adminReleaseNotes, AlActualizar onUpdate, QWidget* padre)
    : QWidget(padre), _version(std::move(version)), _currentVersion(std::move(currentVersion)),
      _notas(_parseNotes(releaseNotes)), _notasAdmin(_parseNotes(adminReleaseNotes)),
      _onUpdate(std::move(onUpdate)), _pulseController(new QVariantAnimation(this))
{
    using namespace UpdateDialogInterno;
    setObjectName(u"dialogoActualizacion"_s);
    setFixedWidth(ancho);
    _pulseController->setStartValue(0.0);
    _pulseController->setEndValue(1.0);
    _pulseController->setDuration(1800);
    // -1 repeats without end, so the pulse runs for as long as the dialog exists.
    _pulseController->setLoopCount(-1);
    _pulseController->start();

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 20);
    columna->setSpacing(0);
    _cabecera = new Cabecera(_version, _currentVersion, _pulseController, this);
    columna->addWidget(_cabecera);

    // Cuerpo: como mucho la mitad del alto de la pantalla.
    auto* cuerpo = new QWidget;
    auto* lista = new QVBoxLayout(cuerpo);
    lista->setContentsMargins(24, 18, 24, 8);
    lista->setSpacing(6);
    lista->addWidget(titulo(u"NOVEDADES"_s, cuerpo));
    // Only the general notes count here: with administrator notes alone, this message appears and
    // their panel follows it.
    if (_notas.isEmpty()) {
        auto* vacio = new QLabel(u"No hay detalles de la actualización."_s, cuerpo);
        vacio->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
        lista->addWidget(vacio);
    }
    for (const QString& nota : _notas)
        lista->addWidget(new FilaNota(nota, false, cuerpo));
    if (!_notasAdmin.isEmpty()) {
        auto* panel = new QWidget(cuerpo);
        panel->setObjectName(u"panelAdmin"_s);
        panel->setAttribute(Qt::WA_StyledBackground);
        // The selector by name limits background and border to the panel; without it the labels
        // inside would inherit the box as well.
        panel->setStyleSheet(u"#panelAdmin { background: "_s + Tokens::css(TokensActualizacion::fondoAdmin) +
                             u"; border: 1px solid "_s + Tokens::css(TokensActualizacion::bordeAdmin) +
                             u"; border-radius: 12px; }"_s);
        auto* col = new QVBoxLayout(panel);
        col->setContentsMargins(14, 12, 14, 12);
        auto* cab = new QHBoxLayout;
        auto* icono = new QLabel(QString(QChar(iconoAdmin.codigo())), panel);
        icono->setFont(IconoMaterial::fuente(16));
        icono->setStyleSheet(u"color: "_s + Tokens::css(TokensActualizacion::puntoAdmin) + u";"_s);
        cab->addWidget(icono);
        cab->addWidget(titulo(u"DETALLES EXCLUSIVOS PARA ADMINISTRADORES"_s, panel), 1);
        col->addLayout(cab);
        for (const QString& nota : _notasAdmin)
            col->addWidget(new FilaNota(nota, true, panel));
        lista->addSpacing(10);
        lista->addWidget(panel);
    }
    lista->addStretch(1);
    auto* desplazable = new QScrollArea(this);
    desplazable->setWidget(cuerpo);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a screen the limit is 400. With 1040 available it is 520: notes asking for 300 get
    // 304, and longer ones scroll inside 520.
    const int maximo = pantalla ? pantalla->availableGeometry().height() / 2 : 400;
    desplazable->setMaximumHeight(qMin(maximo, cuerpo->sizeHint().height() + 4));
    // Minimum and maximum are the same, so the layout can neither squeeze the notes nor stretch
    // them.
    desplazable->setMinimumHeight(qMin(maximo, cuerpo->sizeHint().height() + 4));
    columna->addWidget(desplazable);

    auto* pie = new QVBoxLayout;
    pie->setContentsMargins(24, 12, 24, 0);
    pie->setSpacing(8);
    _boton = new QPushButton(QString(QChar(iconoActualizar.codigo())) + u"  Actualizar ahora"_s, this);
    _boton->setObjectName(u"botonActualizar"_s);
    _boton->setFont(Tokens::fuente(15, 700));
    _boton->setCursor(Qt::PointingHandCursor);
    _boton->setStyleSheet(estiloBoton(Tokens::rojoMarca, Tokens::blanco));
    connect(_boton, &QPushButton::clicked, this, [this] { _startUpdate(); });
    pie->addWidget(_boton);

    // Debajo del botón, un sitio de alto fijo para el progreso o el fallo: el diálogo no cambia de
    // tamaño mientras está abierto.
    _pie = new QStackedWidget(this);
    // The order of these pages is a contract with refrescar, which picks them by index: 0 is
    // empty, 1 the progress and 2 the failure.
    _pie->addWidget(new QWidget(_pie));
    _filaProgreso = new QWidget(_pie);
    auto* progreso = new QVBoxLayout(_filaProgreso);
    progreso->setContentsMargins(0, 4, 0, 0);
    progreso->setSpacing(6);
    auto* lineaTexto = new QHBoxLayout;
    auto* descargandoTexto = new QLabel(u"Descargando actualización..."_s, _filaProgreso);
    descargandoTexto->setFont(Tokens::fuente(12));
    descargandoTexto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoCuerpo) + u";"_s);
    _porcentaje = new QLabel(_filaProgreso);
    _porcentaje->setObjectName(u"porcentaje"_s);
    _porcentaje->setFont(Tokens::fuente(12, 700));
    _porcentaje->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u";"_s);
    lineaTexto->addWidget(descargandoTexto, 1);
    lineaTexto->addWidget(_porcentaje);
    progreso->addLayout(lineaTexto);
    // The function captures the dialog, which is valid whenever the bar asks because the bar is a
    // descendant of it and does not outlive it.
    _barra = new BarraProgreso(
        _pulseController, [this] { return _progress; }, _filaProgreso);
    progreso->addWidget(_barra);
    progreso->addStretch(1);
    _pie->addWidget(_filaProgreso);

    auto* fallo = new QWidget(_pie);
    auto* filaFallo = new QHBoxLayout(fallo);
    filaFallo->setContentsMargins(0, 0, 0, 0);
    _textoError = new QLabel(fallo);
    _textoError->setObjectName(u"textoError"_s);
    _textoError->setWordWrap(true);
    _textoError->setFont(Tokens::fuente(12, 500));
    _textoError->setStyleSheet(u"color: "_s + Tokens::css(TokensMensaje::error) + u";"_s);
    filaFallo->addWidget(_textoError, 1);
    _cerrar = new QPushButton(u"Cerrar"_s, fallo);
    _cerrar->setObjectName(u"botonCerrar"_s);
    _cerrar->setFont(Tokens::fuente(14, 600));
    _cerrar->setCursor(Qt::PointingHandCursor);
    _cerrar->setStyleSheet(estiloBoton(Tokens::fondoPagina, Tokens::textoPrincipal));
    connect(_cerrar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this); });
    filaFallo->addWidget(_cerrar);
    _pie->addWidget(fallo);
    // The footer starts closed and the animation opens it over 300 ms up to altoPie: a curved
    // value of 0.5 gives a height of 32.
    _pie->setFixedHeight(0);
    _crecer = new Animacion(std::chrono::milliseconds(300), this);
    connect(_crecer, &Animacion::cambiado, this,
            [this] { _pie->setFixedHeight(qRound(UpdateDialogInterno::altoPie * _crecer->valorCurvado())); });
    pie->addWidget(_pie);
    columna->addLayout(pie);
    refrescar();
}

UpdateDialog::~UpdateDialog() = default;

QStringList UpdateDialog::_parseNotes(const std::optional<QString>& texto)
{
    return VersionCanal::notas(texto);
}

QString UpdateDialog::textoPorcentaje() const
{
    // Rounded to a whole number: 0.456 is shown as 46%.
    return QString::number(_progress * 100, 'f', 0) + u"%"_s;
}

QSize UpdateDialog::sizeHint() const
{
    // The width is fixed and only the height comes from the layout, so the length of the notes
    // does not widen the dialog.
    return {UpdateDialogInterno::ancho, QWidget::sizeHint().height()};
}

// Reanuda tras la descarga solo si el diálogo sigue abierto.
QCoro::Task<> UpdateDialog::_startUpdate()
{
    // A press during a download is ignored, so two updates never run from the same dialog; without
    // an action there is nothing to start.
    if (_downloading || !_onUpdate)
        co_return;
    QPointer<UpdateDialog> vivo(this);
    _downloading = true;
    // Zero means no fraction yet: the bar shows the moving stretch until the action reports its
    // first value above zero. A retry also starts from here, with the previous error cleared.
    _progress = 0;
    _error.reset();
    refrescar();
    // La acción y la tarea con nombre: un temporal dentro de la expresión de co_await se destruiría dos
    // veces con g++ 12.
    Progreso alProgreso = [vivo](double fraccion) {
        if (!vivo)
            return;
        vivo->_progress = qBound(0.0, fraccion, 1.0);
        vivo->refrescar();
    };
    auto tarea = _onUpdate(std::move(alProgreso));
    auto resultado = co_await std::move(tarea);
    if (!vivo)
        co_return;
    // On success nothing is restored: _downloading stays true and the button disabled, so the
    // update cannot be launched a second time.
    if (resultado.ok())
        co_return;
    // Leaving the downloading state with an error set is what turns the button into a retry and
    // brings up the failure page.
    _downloading = false;
    _error = u"No se pudo actualizar: "_s + resultado.error();
    refrescar();
}

// The single place where state becomes appearance. It can be called repeatedly, and is, with each
// progress report; downloading takes priority over an error, and with neither the dialog is at
// rest.
void UpdateDialog::refrescar()
{
    using namespace UpdateDialogInterno;
    const QString icono = QString(QChar(iconoActualizar.codigo())) + u"  "_s;
    _boton->setEnabled(!_downloading);
    _boton->setText(
        icono + (_downloading ? u"Descargando..."_s : (_error ? u"Reintentar"_s : u"Actualizar ahora"_s)));
    _pie->setCurrentIndex(_downloading ? 1 : (_error ? 2 : 0));
    // La fila entra creciendo al empezar la descarga; el fallo la reemplaza en el mismo sitio.
    if (_downloading || _error) {
        // Progress reports arrive while the footer is still opening, and this check keeps them
        // from starting the animation again. On a retry the footer is already open, so it does not
        // grow a second time.
        if (_crecer->valor() < 1.0 && _crecer->estado() != Animacion::Estado::Adelante)
            _crecer->adelante();
    } else {
        _crecer->setValor(0.0);
        _pie->setFixedHeight(0);
    }
    _porcentaje->setText(textoPorcentaje());
    // Needed for each new fraction, since the bar stops listening to the pulse as soon as the
    // fraction is above zero.
    _barra->update();
    _textoError->setText(_error.value_or(QString()));
}

int UpdateDialog::altoPie() const
{
    // The height at this moment, which during the opening lies between 0 and the constant of the
    // same name.
    return _pie->height();
}

void UpdateDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    // The card uses the same radius as the header, so the red band fits its upper corners without
    // white showing around them.
    p.drawRoundedRect(QRectF(rect()), UpdateDialogInterno::radio, UpdateDialogInterno::radio);
}
