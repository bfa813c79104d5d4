/*
 * Keeps the choices made for an export and turns them into an OpcionesExportar. Each format has
 * its own scale, so switching format and back loses none of them. Measures and texts are not
 * stored but worked out on request from the offered screens and the chosen ids: seleccion() joins
 * the two, and tamanoComun() and cabe() measure the result. The setters validate nothing, so
 * corregir() must run after a change of format or selection to bring the video scale and the
 * duration back in line.
 */
#include "EleccionExportar.h"

#include "FuentesExportar.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace EleccionExportarInterno {

constexpr double dosTercios = 2.0 / 3.0;

} // namespace EleccionExportarInterno

// The 1e-6 absorbs floating-point error before rounding: a product of 1280.0000000002 gives 1280
// and not 1281 when rounding up, and 1279.9999999998 gives 1280 and not 1279 when rounding down.
// Real fractions still round: 1001 × 0.5 = 500.5 gives 501 up and 500 down.
int ladoPorEscala(double lado, double escala, bool haciaArriba)
{
    const double x = lado * escala;
    return static_cast<int>(haciaArriba ? std::ceil(x - 1e-6) : std::floor(x + 1e-6));
}

QString extensionExportar(FormatoExportar formato)
{
    switch (formato) {
    case FormatoExportar::png:
        return u"png"_s;
    case FormatoExportar::svg:
        return u"svg"_s;
    case FormatoExportar::mp4:
        return u"mp4"_s;
    }
    return u"png"_s;
}

EleccionExportar::EleccionExportar(QList<PantallaDiagrama> ofrecidas, QString actualId,
                                   const std::optional<OpcionesExportar>& ultimas)
    : _ofrecidas(std::move(ofrecidas)), _actualId(std::move(actualId))
{
    // Only the scale of the last accepted format comes back, and the duration only if that was
    // video; the rest keep their defaults. The screens chosen then are not restored:
    // soloLaActual() below starts afresh from the offered ones.
    if (ultimas) {
        _formato = ultimas->formato();
        if (ultimas->formato() == FormatoExportar::png)
            _escalaImagen = ultimas->escala();
        if (ultimas->formato() == FormatoExportar::svg)
            _escalaSvg = ultimas->escala();
        if (ultimas->formato() == FormatoExportar::mp4) {
            _escalaVideo = ultimas->escala();
            _segundos = ultimas->segundos();
        }
        _juntas = ultimas->juntas();
    }
    soloLaActual();
}

double EleccionExportar::escala() const
{
    switch (_formato) {
    case FormatoExportar::png:
        return _escalaImagen;
    case FormatoExportar::svg:
        return _escalaSvg;
    case FormatoExportar::mp4:
        return _escalaVideo;
    }
    return _escalaImagen;
}

void EleccionExportar::fijarEscala(double escala)
{
    switch (_formato) {
    case FormatoExportar::png:
        _escalaImagen = escala;
        break;
    case FormatoExportar::svg:
        _escalaSvg = escala;
        break;
    case FormatoExportar::mp4:
        _escalaVideo = escala;
        break;
    }
}

// removeOne() tells whether the id was there, so one call both tests and removes. Appending keeps
// the ids in the order they were picked, which can differ from the order on offer.
void EleccionExportar::alternar(const QString& id)
{
    if (!_elegidas.removeOne(id))
        _elegidas.append(id);
}

void EleccionExportar::elegirTodas()
{
    _elegidas.clear();
    for (const PantallaDiagrama& p : _ofrecidas)
        _elegidas.append(p.id());
}

void EleccionExportar::soloLaActual()
{
    _elegidas.clear();
    const bool ofrecida = std::any_of(_ofrecidas.begin(), _ofrecidas.end(),
                                      [this](const PantallaDiagrama& p) { return p.id() == _actualId; });
    if (ofrecida)
        _elegidas.append(_actualId);
    else if (!_ofrecidas.isEmpty())
        _elegidas.append(_ofrecidas.first().id());
}

// With nothing on offer this is true, as all_of is for an empty range.
bool EleccionExportar::todasElegidas() const
{
    return std::all_of(_ofrecidas.begin(), _ofrecidas.end(),
                       [this](const PantallaDiagrama& p) { return _elegidas.contains(p.id()); });
}

void EleccionExportar::corregir()
{
    if (video() && !cabe(_escalaVideo)) {
        // The scales go from small to large, so the last one that fits wins. With a longest side
        // of 5000, 1 gives 5000 and is over 4096, while ⅔ gives 3333 and is kept. If none fits,
        // 0.5 stays as the fallback.
        double elegida = 0.5;
        for (double e : {0.5, EleccionExportarInterno::dosTercios, 1.0})
            if (cabe(e))
                elegida = e;
        _escalaVideo = elegida;
    }
    // Recording until stopped is offered for one screen at most, so a missing duration becomes 10
    // seconds once there are several.
    if (varias() && !_segundos)
        _segundos = 10;
}

// The duration travels only with video, and the wish to go together only if the sizes allow it.
// _juntas itself is left alone, so the wish returns when the selection has a common size again.
OpcionesExportar EleccionExportar::aceptar() const
{
    return OpcionesExportar(_formato, escala(), _elegidas, video() ? _segundos : std::nullopt,
                            _juntas && puedenIrJuntas());
}

// Walks the offered screens, not the chosen ids, so the result follows the order on offer whatever
// the order of picking.
QList<PantallaDiagrama> EleccionExportar::seleccion() const
{
    QList<PantallaDiagrama> s;
    for (const PantallaDiagrama& p : _ofrecidas)
        if (_elegidas.contains(p.id()))
            s.append(p);
    return s;
}

std::optional<QSizeF> EleccionExportar::tamanoComun() const
{
    const QList<PantallaDiagrama> s = seleccion();
    if (s.isEmpty())
        return std::nullopt;
    const QSizeF t = s.first().tamano();
    // The comparison is exact, with no tolerance: screens of the same proportion but different
    // size have no common size.
    for (const PantallaDiagrama& p : s)
        if (p.ancho() != t.width() || p.alto() != t.height())
            return std::nullopt;
    return t;
}

// An empty selection leaves the side at 0, so any scale fits.
bool EleccionExportar::cabe(double escala) const
{
    double lado = 0;
    for (const PantallaDiagrama& p : seleccion())
        lado = std::max({lado, p.ancho(), p.alto()});
    return lado * escala <= ladoMaximoVideo + 1e-9;
}

QString EleccionExportar::medidas(double escala) const
{
    const std::optional<QSizeF> comun = tamanoComun();
    // Without a common size there are no pixels to show, so the label is the factor itself; ⅔ is
    // what remains after ruling out the other three.
    if (!comun) {
        if (mismaEscala(escala, 0.5))
            return u"½"_s;
        if (mismaEscala(escala, 1))
            return u"1×"_s;
        if (mismaEscala(escala, 2))
            return u"2×"_s;
        return u"⅔"_s;
    }
    const bool esVideo = video();
    int a = ladoPorEscala(comun->width(), escala, !esVideo);
    int b = ladoPorEscala(comun->height(), escala, !esVideo);
    // Clearing the lowest bit makes both sides even for video: 1000 × 500 at ⅔ rounds down to 666
    // × 333 and is shown as 666 × 332.
    if (esVideo) {
        a &= ~1;
        b &= ~1;
    }
    return QString::number(a) + u" × "_s + QString::number(b);
}

QList<double> EleccionExportar::escalas() const
{
    switch (_formato) {
    case FormatoExportar::png:
        return {0.5, 1, 2};
    case FormatoExportar::svg:
        return {2, 3, 4};
    case FormatoExportar::mp4:
        return {0.5, EleccionExportarInterno::dosTercios, 1};
    }
    return {};
}

QString EleccionExportar::textoEscala(double escala) const
{
    if (svg())
        return QString::number(std::lround(escala)) + u"×"_s;
    return medidas(escala);
}

QList<std::optional<int>> EleccionExportar::duraciones() const
{
    // No value stands for recording until stopped, which would never move on to the next screen if
    // there were several.
    QList<std::optional<int>> d{5, 10, 30, 60};
    if (numero() <= 1)
        d.append(std::nullopt);
    return d;
}

QString EleccionExportar::textoDuracion(const std::optional<int>& segundos)
{
    if (!segundos)
        return u"Hasta que pare"_s;
    if (*segundos >= 60)
        return QString::number(*segundos / 60) + u" min"_s;
    return QString::number(*segundos) + u" s"_s;
}

QString EleccionExportar::titulo() const
{
    return numero() < 2 ? u"Exportar pantalla"_s
                        : QString(u"Exportar "_s + QString::number(numero()) + u" pantallas"_s);
}

QString EleccionExportar::tituloFormato(FormatoExportar formato) const
{
    switch (formato) {
    case FormatoExportar::png:
        return numero() < 2 ? u"Imagen"_s : u"Imágenes"_s;
    case FormatoExportar::svg:
        return u"Vectorial"_s;
    case FormatoExportar::mp4:
        return u"Vídeo"_s;
    }
    return {};
}

QString EleccionExportar::subtituloFormato(FormatoExportar formato)
{
    switch (formato) {
    case FormatoExportar::png:
        return u"PNG"_s;
    case FormatoExportar::svg:
        return u"SVG, sin perder calidad"_s;
    case FormatoExportar::mp4:
        return u"MP4, en directo"_s;
    }
    return {};
}

QString EleccionExportar::etiquetaCalidad() const
{
    return svg() ? u"CALIDAD DE LO QUE VA COMO IMAGEN"_s : u"RESOLUCIÓN"_s;
}

QString EleccionExportar::etiquetaDuracion() const
{
    return numero() < 2 ? u"DURACIÓN"_s : u"DURACIÓN DE CADA PANTALLA"_s;
}

QString EleccionExportar::textoPrincipal() const
{
    const QString n = QString::number(numero());
    switch (_formato) {
    case FormatoExportar::mp4:
        return u"Empezar a grabar"_s;
    case FormatoExportar::svg:
        return numero() < 2 ? u"Guardar SVG"_s : QString(u"Guardar "_s + n + u" SVG"_s);
    case FormatoExportar::png:
        return numero() < 2 ? u"Guardar imagen"_s : QString(u"Guardar "_s + n + u" imágenes"_s);
    }
    return {};
}

std::optional<QString> EleccionExportar::notaResolucion() const
{
    if (!puedenIrJuntas() && numero() >= 2 && !svg())
        return u"Cada pantalla, a partir de su propio tamaño."_s;
    return std::nullopt;
}

std::optional<QString> EleccionExportar::notaProporcion() const
{
    if (video() && varias() && !puedenIrJuntas())
        return u"No tienen todas la misma proporción: van en vídeos separados."_s;
    return std::nullopt;
}

QString EleccionExportar::explicacionVideo() const
{
    if (varias())
        return _juntas && puedenIrJuntas()
                   ? u"Se pasa de una pantalla a otra con su transición, en el orden del diagrama."_s
                   : u"Se graba cada pantalla por separado, una detrás de otra."_s;
    if (actualElegida())
        return u"Se graba lo que pase en la pantalla mientras tanto: puedes pulsar botones y cambiar de pantalla, y saldrá en el vídeo."_s;
    return u"Se abre esa pantalla, se graba y se vuelve a la que estabas."_s;
}

// Works on a sorted copy, so both lists of names come out in the same order whatever the order
// received. The two strings are read one after the other: the second opens with a colon when it
// continues the first, and stands alone when no font is restricted.
std::pair<QString, QString> EleccionExportar::avisoFuentes(const QStringList& fuentes)
{
    QStringList todas = fuentes;
    todas.sort();
    QStringList conLicencia;
    for (const QString& f : todas)
        if (fuenteConLicencia(f))
            conLicencia.append(f);
    const auto entreComillas = [](const QStringList& nombres) {
        QStringList c;
        for (const QString& n : nombres)
            c.append(u"«"_s + n + u"»"_s);
        return c.join(u", "_s);
    };
    QString negrita;
    QString resto;
    if (!conLicencia.isEmpty()) {
        negrita = entreComillas(conLicencia) +
                  (conLicencia.size() == 1 ? u" no va dentro del SVG"_s : u" no van dentro del SVG"_s);
        resto =
            u": su licencia no deja repartirla. En un equipo que no la tenga, esos textos saldrán con otra letra. "_s;
    }
    resto +=
        u"Otros editores de SVG no usan las fuentes que van dentro del SVG: para editarlo allí, instala "_s +
        (todas.size() == 1 ? u"la fuente"_s : u"las fuentes"_s) + u" "_s + entreComillas(todas) + u"."_s;
    return {negrita, resto};
}
