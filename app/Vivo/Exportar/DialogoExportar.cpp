/*
 * Builds the export dialog and returns what the user accepted in it. One awaitable function opens
 * the dialog and waits for it to close; the options travel back through a shared slot, while the
 * close value only tells accepting from cancelling. Inside, one choice object holds the state: the
 * card, chip and screen callbacks change it and then run a single refresh that copies it back into
 * the widgets. Accepted options are also kept in a static, which seeds the choice the next time
 * the dialog opens.
 */
#include "DialogoExportar.h"

#include "PiezasDialogoExportar.h"

#include "Diagrama/Exportar/FuentesExportar.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Tokens.h"
#include "TokensExportar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace DialogoExportarInterno {

constexpr double anchoDialogo = 540;
constexpr int separacionSeccion = 18;
constexpr int separacionEtiqueta = 8;
constexpr int duracionFuentesMs = 240;
constexpr int duracionVideoMs = 260;

// Returns the inner layout, not the container it adds to the column. The final stretch takes the
// spare width and keeps the chips packed to the left.
QHBoxLayout* filaFichas(QVBoxLayout* columna, QWidget* padre)
{
    auto* contenedor = new QWidget(padre);
    auto* fila = new QHBoxLayout(contenedor);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    fila->addStretch(1);
    columna->addWidget(contenedor);
    return fila;
}

// Cambia las fichas de una fila por otras (las viejas se van después del evento en curso: una puede ser
// la que se acaba de pulsar).
void cambiarFichas(QHBoxLayout* fila, QList<FichaExportar*>& fichas, QList<FichaExportar*> nuevas)
{
    for (FichaExportar* f : fichas) {
        // Deletion is deferred, so the old chip is hidden and taken out of the layout now;
        // otherwise it would stay on show beside its replacements until the event loop got to it.
        f->hide();
        fila->removeWidget(f);
        f->deleteLater();
    }
    // Only after the loop, because the old pointers are needed until then. Chips go in at 0, 1,
    // 2..., which pushes the stretch along and leaves it last: with three chips it ends at index
    // 3.
    fichas = std::move(nuevas);
    for (qsizetype i = 0; i < fichas.size(); ++i)
        fila->insertWidget(static_cast<int>(i), fichas[i]);
}

// The label starts empty; `_rehacer` fills it and decides whether it shows.
QLabel* notaGris(QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(12));
    l->setStyleSheet(u"color: "_s + Tokens::css(TokensExportar::textoGris) + u";"_s);
    return l;
}

} // namespace DialogoExportarInterno

// Returns a reference so the dialog can both read and replace the value. It is empty until the
// first accept and lasts as long as the process.
std::optional<OpcionesExportar>& ultimasOpcionesExportar()
{
    static std::optional<OpcionesExportar> ultimas;
    return ultimas;
}

QCoro::Task<std::optional<OpcionesExportar>> pedirOpcionesExportar(QWidget* contexto, QString actualId,
                                                                   QList<PantallaDiagrama> ofrecidas)
{
    // Shared between this coroutine and the dialog, so the value can still be read here once the
    // dialog has gone.
    auto resultado = std::make_shared<std::optional<OpcionesExportar>>();
    // El constructor y la tarea con nombre: un temporal con capturas que vive a través de una espera se
    // destruye dos veces con GCC 12.
    ConstructorDialogoEditor constructor = [resultado, ofrecidas = std::move(ofrecidas),
                                            actualId = std::move(actualId)](ContextoDialogoEditor d) {
        return new DialogoExportar(d, ofrecidas, actualId, resultado);
    };
    auto dialogo = mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    const std::optional<bool> aceptado = co_await std::move(dialogo);
    // Two conditions must hold: the dialog closed with true and the slot was filled. Cancelling
    // closes without passing true, so it ends here as `nullopt`.
    if (!aceptado.value_or(false) || !*resultado)
        co_return std::nullopt;
    co_return **resultado;
}

// The widgets are built once with provisional texts and states; the closing call to `_rehacer`
// gives them their real ones, so it has to come after they all exist.
DialogoExportar::DialogoExportar(ContextoDialogoEditor contexto, QList<PantallaDiagrama> ofrecidas,
                                 QString actualId, std::shared_ptr<std::optional<OpcionesExportar>> resultado,
                                 QWidget* padre)
    : QWidget(padre), _contexto(contexto), _resultado(std::move(resultado)),
      _eleccion(ofrecidas, actualId, ultimasOpcionesExportar())
{
    using namespace DialogoExportarInterno;
    setObjectName(u"dialogoExportar"_s);
    _cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(_cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Pantallas, con más de una ofrecida.
    if (ofrecidas.size() > 1) {
        // With a single screen this block is skipped and `_todas` and `_rejilla` are not created,
        // which is why `_rehacer` checks before touching them. The gap below belongs to the
        // section's own margin, so it disappears along with it.
        _seccionPantallas = new QWidget(_cuerpo);
        auto* capa = new QVBoxLayout(_seccionPantallas);
        capa->setContentsMargins(0, 0, 0, separacionSeccion);
        capa->setSpacing(separacionEtiqueta);
        auto* cabecera = new QHBoxLayout;
        cabecera->addWidget(etiquetaExportar(u"PANTALLAS"_s, _seccionPantallas));
        cabecera->addStretch(1);
        _todas = new QPushButton(_seccionPantallas);
        _todas->setObjectName(u"todasExportar"_s);
        _todas->setFlat(true);
        _todas->setCursor(Qt::PointingHandCursor);
        _todas->setFont(Tokens::fuente(12.5, 600));
        _todas->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(TokensExportar::acento) +
                              u"; border: none; background: transparent; padding: 0 2px; }"_s);
        connect(_todas, &QPushButton::clicked, this, [this] {
            // The same test picks the button's label in `_rehacer`, so the text shown matches what
            // the click will do.
            if (_eleccion.todasElegidas())
                _eleccion.soloLaActual();
            else
                _eleccion.elegirTodas();
            _rehacer();
        });
        cabecera->addWidget(_todas);
        capa->addLayout(cabecera);
        _rejilla = new RejillaPantallasExportar(
            ofrecidas, actualId, [this](const QString& id) { _alternar(id); }, _seccionPantallas);
        capa->addWidget(_rejilla);
        columna->addWidget(_seccionPantallas);
    }

    // Formatos.
    auto* formatos = new QHBoxLayout;
    formatos->setSpacing(8);
    // The order matters: `tarjetaFormato` uses the numeric value of the format as an index into
    // the list filled from here.
    const std::pair<FormatoExportar, IconoMaterial> tarjetas[] = {
        {FormatoExportar::png, IconosExportar::imagen},
        {FormatoExportar::svg, IconosExportar::pluma},
        {FormatoExportar::mp4, IconosExportar::video}};
    for (const auto& [formato, icono] : tarjetas) {
        auto* t = new TarjetaFormatoExportar(
            icono, _eleccion.tituloFormato(formato), EleccionExportar::subtituloFormato(formato),
            [this, f = formato] {
                _eleccion.fijarFormato(f);
                _rehacer();
            },
            _cuerpo);
        t->setObjectName(u"formato_"_s + extensionExportar(formato));
        _formatos.append(t);
        formatos->addWidget(t, 1);
    }
    columna->addLayout(formatos);
    columna->addSpacing(separacionSeccion);

    // Calidad.
    _etiquetaCalidad = etiquetaExportar({}, _cuerpo);
    columna->addWidget(_etiquetaCalidad);
    columna->addSpacing(separacionEtiqueta);
    _filaCalidad = filaFichas(columna, _cuerpo);
    QList<FichaExportar*> calidad;
    for (int i = 0; i < 3; ++i) {
        // The chip remembers its position, not a scale, since the scales on offer are asked for
        // again at each click. A position past the end of the list leaves the scale as it was.
        auto* ficha = new FichaExportar(u"·"_s, false, true, [this, i] {
            const QList<double> escalas = _eleccion.escalas();
            if (i < escalas.size())
                _eleccion.fijarEscala(escalas[i]);
            _rehacer();
        });
        ficha->setObjectName(u"calidad_%1"_s.arg(i));
        calidad.append(ficha);
    }
    cambiarFichas(_filaCalidad, _fichasCalidad, calidad);
    columna->addSpacing(10);
    // `notaExportar` returns the box and hands back its label through the first argument; the box
    // is what gets hidden, the label is what takes the text.
    _cajaSvg = notaExportar(_textoSvg, _cuerpo);
    _textoSvg->setText(
        u"Fondo, cajas, textos, formas, iconos e imágenes van en vectorial (los textos se pueden "
        u"editar). Gráficas, parámetros, modelos 3D, mapas y páginas HTML van como imagen, a esta "
        u"calidad. Cada elemento sale en su capa, con su nombre."_s);
    columna->addWidget(_cajaSvg);
    auto* fuentes = new QWidget;
    auto* capaFuentes = new QVBoxLayout(fuentes);
    capaFuentes->setContentsMargins(0, 10, 0, 0);
    _avisoFuentes = new AvisoFuentesExportar(fuentes);
    capaFuentes->addWidget(_avisoFuentes);
    _seccionFuentes = new SeccionAnimada(fuentes, duracionFuentesMs, _cuerpo);
    columna->addWidget(_seccionFuentes);
    _notaResolucion = notaGris(_cuerpo);
    _notaResolucion->setObjectName(u"notaResolucion"_s);
    columna->addWidget(_notaResolucion);

    // Vídeo.
    auto* video = new QWidget;
    auto* capaVideo = new QVBoxLayout(video);
    capaVideo->setContentsMargins(0, 0, 0, 0);
    capaVideo->setSpacing(0);
    _bloqueVideos = new QWidget(video);
    auto* capaVideos = new QVBoxLayout(_bloqueVideos);
    // The gap above is part of the block, so hiding it for a single screen removes the gap as
    // well.
    capaVideos->setContentsMargins(0, separacionSeccion, 0, 0);
    capaVideos->setSpacing(0);
    capaVideos->addWidget(etiquetaExportar(u"VÍDEOS"_s, _bloqueVideos));
    capaVideos->addSpacing(separacionEtiqueta);
    _filaVideos = filaFichas(capaVideos, _bloqueVideos);
    QList<FichaExportar*> videos;
    // Position 0 is the joint video and position 1 the separate ones; `_rehacer` addresses them by
    // those indices.
    videos.append(new FichaExportar(u"Todas en un vídeo"_s, false, true, [this] {
        _eleccion.fijarJuntas(true);
        _rehacer();
    }));
    videos.append(new FichaExportar(u"Un vídeo por pantalla"_s, false, true, [this] {
        _eleccion.fijarJuntas(false);
        _rehacer();
    }));
    cambiarFichas(_filaVideos, _fichasVideos, videos);
    _notaProporcion = notaGris(_bloqueVideos);
    _notaProporcion->setContentsMargins(0, 8, 0, 0);
    capaVideos->addWidget(_notaProporcion);
    capaVideo->addWidget(_bloqueVideos);
    capaVideo->addSpacing(separacionSeccion);
    _etiquetaDuracion = etiquetaExportar({}, video);
    capaVideo->addWidget(_etiquetaDuracion);
    capaVideo->addSpacing(separacionEtiqueta);
    // Left empty here: the duration chips are created by the first `_rehacer`, which finds none
    // and sees that the count differs.
    _filaDuracion = filaFichas(capaVideo, video);
    capaVideo->addSpacing(12);
    QLabel* explicacion = nullptr;
    capaVideo->addWidget(notaExportar(explicacion, video));
    _explicacion = explicacion;
    _seccionVideo = new SeccionAnimada(video, duracionVideoMs, _cuerpo);
    columna->addWidget(_seccionVideo);

    // Botones: el principal de imagen o SVG y el de grabar; solo se ve el del formato.
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [this] { _contexto.cerrar(); });
    cancelar->setObjectName(u"cancelarExportar"_s);
    _guardar = new BotonDialogoPrincipal(
        u"Guardar imagen"_s, [this] { _aceptar(); }, IconosExportar::descargar);
    _guardar->setObjectName(u"guardarExportar"_s);
    _grabar = new BotonDialogoPrincipal(
        u"Empezar a grabar"_s, [this] { _aceptar(); }, IconosExportar::grabar);
    _grabar->setObjectName(u"grabarExportar"_s);
    _marco = new MarcoDialogoEditor({.icono = IconosExportar::compartir,
                                     .titulo = _eleccion.titulo(),
                                     .subtitulo = u"Tal como se ven, sin el zoom"_s,
                                     .contenido = _cuerpo,
                                     .acciones = {cancelar, _guardar, _grabar},
                                     .anchoMaximo = anchoDialogo,
                                     .peligro = false},
                                    this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_marco);
    _rehacer();
}

QSize DialogoExportar::sizeHint() const
{
    return _marco->sizeHint();
}

// Follows the format currently chosen, with the same test that decides which of the two buttons is
// visible.
BotonDialogoPrincipal* DialogoExportar::principal() const
{
    return _eleccion.video() ? _grabar : _guardar;
}

// Gives null if the format has no card at its index.
TarjetaFormatoExportar* DialogoExportar::tarjetaFormato(FormatoExportar formato) const
{
    return _formatos.value(static_cast<int>(formato));
}

// Lists the chips that apply to the current choice, in screen order: quality, then videos if there
// are several, then duration. For an image or SVG only the quality ones remain.
QList<FichaExportar*> DialogoExportar::fichas() const
{
    QList<FichaExportar*> todas = _fichasCalidad;
    if (_eleccion.video()) {
        if (_eleccion.varias())
            todas += _fichasVideos;
        todas += _fichasDuracion;
    }
    return todas;
}

QStringList DialogoExportar::notas() const
{
    QStringList n;
    // `isVisibleTo` asks whether the label would show if the dialog did, so hidden blocks are left
    // out even before the dialog is on screen.
    for (QLabel* l : {_textoSvg, _notaResolucion, _notaProporcion, _explicacion})
        if (l && l->isVisibleTo(this) && !l->text().isEmpty())
            n.append(l->text());
    return n;
}

void DialogoExportar::_alternar(const QString& id)
{
    _eleccion.alternar(id);
    _rehacer();
}

void DialogoExportar::_aceptar()
{
    // With no screens chosen the dialog stays open and nothing is stored.
    if (_eleccion.elegidas().isEmpty())
        return;
    const OpcionesExportar opciones = _eleccion.aceptar();
    // Both copies are written before closing, because closing is what lets the waiting coroutine
    // go on and read the slot. Cancelling does not pass through here, so the remembered options
    // stay as they were.
    ultimasOpcionesExportar() = opciones;
    *_resultado = opciones;
    _contexto.cerrar(true);
}

// Copies the whole choice into the widgets and can be repeated at will. It may run from the click
// of a chip that it replaces itself, hence the deferred deletion in `cambiarFichas`.
void DialogoExportar::_rehacer()
{
    using namespace DialogoExportarInterno;
    // Goes first so that everything below reads the choice already corrected.
    _eleccion.corregir();
    const EleccionExportar& e = _eleccion;
    _marco->etiquetaTitulo()->setText(e.titulo());
    if (_todas) {
        _todas->setText(e.todasElegidas() ? u"Solo la actual"_s : u"Todas"_s);
        _rejilla->fijarElegidas(e.elegidas());
    }
    for (const FormatoExportar f : {FormatoExportar::png, FormatoExportar::svg, FormatoExportar::mp4})
        tarjetaFormato(f)->fijar(e.tituloFormato(f), e.formato() == f);

    // Calidad.
    _etiquetaCalidad->setText(e.etiquetaCalidad());
    const QList<double> escalas = e.escalas();
    for (qsizetype i = 0; i < _fichasCalidad.size(); ++i) {
        FichaExportar* ficha = _fichasCalidad[i];
        // `value` gives 0 when there are fewer scales than chips, instead of reading past the end.
        const double s = escalas.value(i);
        ficha->setText(e.textoEscala(s));
        ficha->setAccessibleName(ficha->text());
        ficha->fijarElegida(EleccionExportar::mismaEscala(s, e.escala()));
        // The size limit applies only to video: a scale that does not fit is disabled there and
        // available again for an image or SVG.
        ficha->setEnabled(!e.video() || e.cabe(s));
        ficha->updateGeometry();
    }
    _cajaSvg->setVisible(e.svg());
    const QStringList fuentes = e.svg() ? fuentesDe(e.seleccion()) : QStringList();
    // An empty list is not passed on, so the notice keeps its last names while its section folds
    // away.
    if (!fuentes.isEmpty())
        _avisoFuentes->fijar(fuentes);
    _seccionFuentes->mostrar(!fuentes.isEmpty());
    const auto nota = e.notaResolucion();
    _notaResolucion->setText(nota.value_or(QString()));
    _notaResolucion->setVisible(nota.has_value());

    // Vídeo.
    _seccionVideo->mostrar(e.video());
    _bloqueVideos->setVisible(e.varias());
    // The preference alone is not enough. If joint video is preferred but the screens cannot go
    // together, the first chip is disabled and the second appears chosen, without changing the
    // preference here.
    const bool juntas = e.juntas() && e.puedenIrJuntas();
    _fichasVideos[0]->fijarElegida(juntas);
    _fichasVideos[0]->setEnabled(e.puedenIrJuntas());
    _fichasVideos[1]->fijarElegida(!juntas);
    const auto proporcion = e.notaProporcion();
    _notaProporcion->setText(proporcion.value_or(QString()));
    _notaProporcion->setVisible(proporcion.has_value());
    _etiquetaDuracion->setText(e.etiquetaDuracion());
    const QList<std::optional<int>> duraciones = e.duraciones();
    // Chips are rebuilt only when their number changes; otherwise the existing ones stay and just
    // the selection moves.
    if (duraciones.size() != _fichasDuracion.size()) {
        QList<FichaExportar*> nuevas;
        for (qsizetype i = 0; i < duraciones.size(); ++i) {
            const std::optional<int> d = duraciones[i];
            // Each chip carries its own duration by value, since the list it came from ends with
            // this call.
            auto* ficha = new FichaExportar(EleccionExportar::textoDuracion(d), false, true, [this, d] {
                _eleccion.fijarSegundos(d);
                _rehacer();
            });
            ficha->setObjectName(u"duracion_%1"_s.arg(i));
            nuevas.append(ficha);
        }
        cambiarFichas(_filaDuracion, _fichasDuracion, nuevas);
    }
    // Optionals are compared whole, so a chip without a number of seconds is marked when the
    // choice has none either.
    for (qsizetype i = 0; i < duraciones.size(); ++i)
        _fichasDuracion[i]->fijarElegida(duraciones[i] == e.segundos());
    _explicacion->setText(e.explicacionVideo());

    // Botones.
    _guardar->setVisible(!e.video());
    _grabar->setVisible(e.video());
    _guardar->setText(e.textoPrincipal());
    _guardar->setAccessibleName(e.textoPrincipal());
    // Disables both buttons when no screen is chosen, the same case in which `_aceptar` does
    // nothing.
    const bool hay = e.numero() > 0;
    _guardar->setEnabled(hay);
    _grabar->setEnabled(hay);
    _guardar->updateGeometry();
    _cuerpo->updateGeometry();
}
