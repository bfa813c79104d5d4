/*
 * Builds the panel section that ties named parts of an SVG image to values, so that a value can
 * colour, hide or write a part. Functions without widgets make and change the links; the rule row,
 * the link card and the section are widgets built on them. Data goes down through fijar, which
 * stores the entries before filling the controls, because their callbacks read what was stored.
 * Edits go up as changed copies until _poner writes the whole link list into the element. Reading
 * the SVG and choosing a source are coroutines, which check on waking that the section still
 * exists and work on its current state.
 */
#include "SeccionVinculosSvg.h"

#include "CamposPropiedades.h"
#include "EditorEscala.h"
#include "FilaDesplegable.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/SvgVinculado.h"
#include "Diagrama/Formulas/ResolutorValores.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensVinculosPanel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TVin = TokensVinculosPanel;

namespace SeccionVinculosSvgInterno {

constexpr IconoMaterial glifoTexto{0xe262};   // text_fields
constexpr IconoMaterial glifoForma{0xe574};   // category
constexpr IconoMaterial glifoGrupo{0xe2c7};   // folder
constexpr IconoMaterial glifoCerrar{0xe5cd};  // close
constexpr IconoMaterial glifoMedidor{0xe9e4}; // speed
constexpr IconoMaterial glifoFuncion{0xf866}; // functions
constexpr IconoMaterial glifoAnadir{0xe145};  // add
constexpr IconoMaterial glifoColor{0xe40a};   // palette
constexpr IconoMaterial glifoEscala{0xe3a5};  // gradient
constexpr IconoMaterial glifoOcultar{0xe8f5}; // visibility_off
constexpr IconoMaterial glifoValor{0xe9ef};   // pin

// How long the highlight of a rule row takes to appear or fade when the rule starts or stops being
// met.
constexpr std::chrono::milliseconds duracionMarca{160};

// Keeps whole values as integers and the rest as reals: 3.0 becomes the integer 3, while 2.5 stays
// 2.5.
Numero numeroDe(double v)
{
    // The bound lies just under 2^53 (about 9.007e15), below which a double holds integers
    // exactly, so the cast to qint64 neither overflows nor loses units. NaN and the infinities
    // fail the test and stay real.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}

// The order of this list is the order in which the operator dropdown of a rule row offers its
// choices.
const QList<OperadorRegla>& operadores()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<OperadorRegla> lista{
        OperadorRegla::igual, OperadorRegla::distinto,   OperadorRegla::mayor, OperadorRegla::mayorIgual,
        OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre};
    return lista;
}

IconoMaterial iconoModo(ModoVinculoSvg modo)
{
    switch (modo) {
    case ModoVinculoSvg::color:
        return glifoColor;
    case ModoVinculoSvg::escala:
        return glifoEscala;
    case ModoVinculoSvg::ocultar:
        return glifoOcultar;
    case ModoVinculoSvg::valor:
        return glifoValor;
    }
    // Reached only by a value outside the four cases above; it keeps a defined result for it.
    return glifoColor;
}

IconoMaterial iconoParte(const QString& tipo)
{
    if (tipo == u"text" || tipo == u"tspan")
        return glifoTexto;
    if (tipo == u"g")
        return glifoGrupo;
    // Tags other than text, tspan and g, such as path or rect, share the shape icon.
    return glifoForma;
}

// Un glifo en una etiqueta, en su color.
void ponerGlifo(QLabel* etiqueta, IconoMaterial icono, double tamano, QRgb color)
{
    etiqueta->setFont(IconoMaterial::fuente(tamano));
    // The code is drawn as an icon only with the icon font set just before, so both go together.
    // One QChar is enough because the codes above fit in 16 bits.
    etiqueta->setText(QString(QChar(icono.codigo())));
    Propiedades::colorEtiqueta(etiqueta, color);
}

QLabel* lineaGris(const QString& texto, QWidget* padre)
{
    auto* l = Propiedades::etiquetaPanel(Tokens::fuente(12), TVin::gris, padre);
    l->setWordWrap(true);
    l->setText(texto);
    return l;
}

// The test value the controller holds for a source. An empty result means there is no value to
// judge, and reglaCumplida then reports no rule as met.
std::optional<double> valorDe(const QPointer<EditorDiagramaController>& c,
                              const std::optional<ReferenciaParametro>& fuente)
{
    // The controller is held by a QPointer, which turns null when it is destroyed, so a late call
    // ends here.
    if (!c || !fuente)
        return std::nullopt;
    return c->pruebas().valoresPrueba().valor(*fuente);
}

// Los tipos de fila de un campo de prueba con una fuente y con varias.
constexpr const char* tipoPruebaUna = "Propiedades::CampoPrueba/una";
constexpr const char* tipoPruebaVarias = "Propiedades::CampoPrueba/varias";

} // namespace SeccionVinculosSvgInterno

namespace SVinI = SeccionVinculosSvgInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

VinculoSvg vinculoNuevo(const ParteSvg& parte, const ReferenciaParametro& fuente)
{
    VinculoSvg::Cambios c;
    c.fuente = fuente;
    // A text part starts by showing the value and needs no rules. Other parts start in colour mode
    // with two rules, equal to 0 and equal to 1, so an on/off signal already gives two different
    // colours.
    if (parte.esTexto()) {
        c.modo = ModoVinculoSvg::valor;
        c.reglas = QList<ReglaVinculoSvg>{};
    } else {
        c.modo = ModoVinculoSvg::color;
        c.reglas = QList<ReglaVinculoSvg>{
            ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(0), std::nullopt, TVin::reglaApagado),
            ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(1), std::nullopt, TVin::reglaEncendido)};
    }
    // Set for both kinds of part, so a later change to the escala mode finds a scale to edit.
    c.escala = EscalaColor();
    return VinculoSvg(parte.id).copyWith(c);
}

// The modes a part can use, in dropdown order. A text part outside the 3D variant gets color,
// escala, ocultar and valor; a part without text in the 3D variant gets just color and escala. An
// unknown part counts as one without text.
QList<ModoVinculoSvg> modosVinculo(const std::optional<ParteSvg>& parte, bool variante3D)
{
    QList<ModoVinculoSvg> modos{ModoVinculoSvg::color, ModoVinculoSvg::escala};
    if (!variante3D)
        modos.append(ModoVinculoSvg::ocultar);
    if (parte && parte->esTexto())
        modos.append(ModoVinculoSvg::valor);
    return modos;
}

// Changes the mode and leaves the rest of the link alone, so rules written for color are still
// there after a visit to escala and back.
VinculoSvg vinculoConModo(const VinculoSvg& vinculo, ModoVinculoSvg modo)
{
    VinculoSvg::Cambios c;
    c.modo = modo;
    const bool conReglas = modo == ModoVinculoSvg::color || modo == ModoVinculoSvg::ocultar;
    // These two modes work through rules, so an empty list receives a first one, equal to 1.
    // Existing rules are not touched.
    if (conReglas && vinculo.reglas().isEmpty())
        c.reglas = QList<ReglaVinculoSvg>{
            ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(1), std::nullopt, TVin::reglaPrimera)};
    return vinculo.copyWith(c);
}

// Rules are tried in list order and the first one met wins, so order matters: with "greater than
// 5" before "greater than 10", a value of 12 gives index 0 and the second rule is not reached.
std::optional<int> reglaCumplida(const QList<ReglaVinculoSvg>& reglas, std::optional<double> valor)
{
    if (!valor)
        return std::nullopt;
    for (int i = 0; i < reglas.size(); ++i)
        if (reglas[i].cumple(*valor))
            return i;
    return std::nullopt;
}

ReglaVinculoSvg reglaVinculoAnadida(const QList<ReglaVinculoSvg>& reglas)
{
    // Proposes the next whole number after the last rule, or 1 for an empty list: a last value of
    // 2.5 gives floor 2, plus 1, so 3. Only the last rule is looked at, so the proposal may repeat
    // the value of an earlier one.
    const double valor = reglas.isEmpty() ? 1.0 : std::floor(reglas.last().valor().valor()) + 1.0;
    constexpr int colores = static_cast<int>(std::size(TVin::paletaReglas));
    // The colour follows the number of rules already present and starts again from the first when
    // the palette runs out.
    const QRgb color = TVin::paletaReglas[reglas.size() % colores];
    return ReglaVinculoSvg(OperadorRegla::igual, SVinI::numeroDe(valor), std::nullopt, color);
}

// Keeps the second limit in step with the operator: entre needs one and the other operators drop
// it.
ReglaVinculoSvg reglaVinculoConOperador(const ReglaVinculoSvg& regla, OperadorRegla operador)
{
    if (operador == OperadorRegla::entre) {
        ReglaVinculoSvg::Cambios c{.operador = operador};
        // A missing upper limit is set 10 above the first value, so a rule at 5 becomes 5 to 15. A
        // limit already present is kept.
        if (!regla.valor2())
            c.valor2 = SVinI::numeroDe(regla.valor().valor() + 10);
        return regla.copyWith(c);
    }
    // The old limit is removed, not hidden: a rule from 5 to 30 changed to mayor and then back to
    // entre comes out as 5 to 15.
    return regla.copyWith({.operador = operador, .quitarValor2 = true});
}

// The distinct sources, compared by clave and kept in order of first appearance: links with
// sources A, B, A give A, B. Links without a source are skipped.
QList<ReferenciaParametro> fuentesDeVinculos(const QList<VinculoSvg>& vinculos)
{
    QList<ReferenciaParametro> fuentes;
    QStringList claves;
    for (const VinculoSvg& v : vinculos) {
        if (!v.fuente())
            continue;
        const QString clave = v.fuente()->clave();
        if (claves.contains(clave))
            continue;
        claves.append(clave);
        fuentes.append(*v.fuente());
    }
    return fuentes;
}

QString etiquetaPruebaVinculo(const ReferenciaParametro& fuente, int fuentes)
{
    // With one source there is nothing to tell apart, so the label is generic. With several, each
    // label carries the name of its source, or "valor" if the name is empty.
    if (fuentes == 1)
        return u"Probar con valor"_s;
    return u"Probar: "_s + (fuente.nombre().isEmpty() ? u"valor"_s : fuente.nombre());
}

// Adds one test field per distinct source, not per link, so links sharing a source are tested
// together from a single field.
void camposPruebaVinculos(ConstructorFilas& f, const QPointer<EditorDiagramaController>& c,
                          const QString& prefijo, const QList<VinculoSvg>& vinculos,
                          bool rehacerSiCambiaLaEtiqueta)
{
    const QList<ReferenciaParametro> fuentes = fuentesDeVinculos(vinculos);
    for (const ReferenciaParametro& fuente : fuentes) {
        const QString clave = fuente.clave();
        const QString etiqueta = etiquetaPruebaVinculo(fuente, static_cast<int>(fuentes.size()));
        // Captured by the creating function below, so it fills the field when it is made; the
        // function that updates an existing field does not pass it again.
        const std::optional<double> valor = SVinI::valorDe(c, fuente);
        f.espacio(8);
        f.anadir<CampoPrueba>(
            prefijo + clave, [etiqueta, valor] { return new CampoPrueba(etiqueta, valor, {}); },
            [c, clave](CampoPrueba& w) {
                // The value is stored under the key of the source. An empty optional is passed on
                // as it comes, and the call is dropped if the controller is gone.
                w.fijar(
                    [c, clave](std::optional<double> v) {
                        if (c)
                            c->pruebas().fijarValorPrueba(clave, v);
                    },
                    std::nullopt);
            });
        // The label is given only on creation and changes form between one source and several,
        // while the row key stays the same. Two different type names tell those two forms of the
        // row apart.
        if (rehacerSiCambiaLaEtiqueta)
            f.filas().last().tipo = fuentes.size() == 1 ? SVinI::tipoPruebaUna : SVinI::tipoPruebaVarias;
    }
}

// ─── FilaReglaVinculo ──────────────────────────────────────────────────────────────────────────

FilaReglaVinculo::FilaReglaVinculo(QWidget* padre)
    : QWidget(padre), _valor(new CampoNumero(u"Valor"_s, 0, {})), _hasta(new CampoNumero(u"Hasta"_s, 0, {})),
      _color(new MuestraColor(
          std::nullopt,
          [this](std::optional<QRgb> nuevo) {
              // Cerrar el selector sin elegir no cambia nada.
              if (nuevo)
                  cambiar(_regla.copyWith({.color = *nuevo}));
          },
          false, 26)),
      _quitar(new MiniBoton(SVinI::glifoCerrar, {}, true)), _marca(new Animacion(SVinI::duracionMarca, this))
{
    // The dropdown works with int, so each operator travels as its number and is cast back in the
    // callback.
    QList<OpcionDesplegable<int>> opciones;
    for (OperadorRegla o : SVinI::operadores())
        opciones.append({static_cast<int>(o), simboloOperador(o) + u"  "_s + etiquetaOperador(o)});
    _operador =
        new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int o) {
                                  // Goes through reglaVinculoConOperador instead of changing just
                                  // the operator, so the second limit appears or disappears with
                                  // it.
                                  cambiar(reglaVinculoConOperador(_regla, static_cast<OperadorRegla>(o)));
                              }),
                              u"Elegir…"_s, std::nullopt, this);
    // Cinco partes del ancho para el operador y tres para cada número, sin que sus anchos naturales cuenten.
    for (QWidget* w : std::initializer_list<QWidget*>{_operador, _valor, _hasta})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    // These four were created without a parent in the initializer list; from here on they belong
    // to the row and are destroyed with it.
    _valor->setParent(this);
    _hasta->setParent(this);
    _color->setParent(this);
    _quitar->setParent(this);
    _quitar->setToolTip(u"Quitar la condición"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(6, 4, 4, 4);
    capa->setSpacing(6);
    capa->addWidget(_operador, 5);
    capa->addWidget(_valor, 3);
    capa->addWidget(_hasta, 3);
    capa->addWidget(_color, 0, Qt::AlignVCenter);
    capa->addWidget(_quitar, 0, Qt::AlignVCenter);
    // Each step of the animation asks for a repaint, and paintEvent reads the progress of that
    // moment.
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The raw progress of the highlight; painting uses the curved value instead.
double FilaReglaVinculo::marca() const
{
    return _marca->valor();
}

void FilaReglaVinculo::cambiar(const ReglaVinculoSvg& regla)
{
    if (!_alCambiar)
        return;
    // The callback may lead to a new fijar, which replaces _alCambiar while it is still running.
    // The local copy keeps the function and its captures alive until it returns.
    const auto alCambiar = _alCambiar;
    alCambiar(regla);
}

// Can be called again and again on the same row. The row does not apply an edit to itself: it
// hands out a changed copy and shows it when a new fijar brings it back.
void FilaReglaVinculo::fijar(const ReglaVinculoSvg& regla, bool conColor, bool cumplida,
                             std::function<void(const ReglaVinculoSvg&)> alCambiar,
                             std::function<void()> alQuitar)
{
    // Stored first because the callbacks set below build their copies from _regla when they run,
    // so they start from the latest rule given here.
    _regla = regla;
    _alCambiar = std::move(alCambiar);
    _alQuitar = std::move(alQuitar);
    _operador->setValor(std::optional<int>(static_cast<int>(regla.operador())));
    _valor->fijar(regla.valor().valor(),
                  [this](double v) { cambiar(_regla.copyWith({.valor = SVinI::numeroDe(v)})); });
    const bool entre = regla.operador() == OperadorRegla::entre;
    _hasta->setVisible(entre);
    // Without a second limit the field takes the first value, so a rule at 5 shows 5 here; the
    // field is visible only with entre.
    _hasta->fijar(regla.valor2() ? regla.valor2()->valor() : regla.valor().valor(),
                  [this](double v) { cambiar(_regla.copyWith({.valor2 = SVinI::numeroDe(v)})); });
    _color->setVisible(conColor);
    _color->setColor(regla.color());
    _quitar->fijar(
        SVinI::glifoCerrar,
        [this] {
            if (_alQuitar) {
                // Copied before the call, as in cambiar: removing the rule may refresh the panel
                // and replace _alQuitar.
                const auto q = _alQuitar;
                q();
            }
        },
        true);
    // The animation moves only when the state flips, so refreshing the panel with the same result
    // does not restart it.
    if (cumplida != _cumplida) {
        _cumplida = cumplida;
        cumplida ? _marca->adelante() : _marca->atras();
    }
}

void FilaReglaVinculo::paintEvent(QPaintEvent*)
{
    const double m = _marca->valorCurvado();
    // With the mark fully faded there is nothing to draw, and the row shows the card behind it.
    if (m <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = QColor::fromRgba(TVin::acento);
    // Fill and border scale their opacity with the same progress, so they fade together: at m =
    // 0.5 each has half of its final opacity.
    fondo.setAlphaF(static_cast<float>(TVin::alfaReglaCumplida * m));
    QColor borde = QColor::fromRgba(TVin::acento);
    borde.setAlphaF(static_cast<float>(TVin::alfaBordeReglaCumplida * m));
    p.setPen(QPen(borde, 1));
    p.setBrush(fondo);
    // The half pixel inset centres the 1 pixel line inside the edge; on the bare rectangle half of
    // the line would fall outside and be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// ─── TarjetaVinculo ────────────────────────────────────────────────────────────────────────────

TarjetaVinculo::TarjetaVinculo(QWidget* padre)
    : QWidget(padre), _icono(new QLabel(this)),
      _id(etiquetaPanel(Tokens::fuente(13, 700), TVin::texto, this)),
      _quitar(new MiniBoton(SVinI::glifoCerrar, {}, true, this)),
      _aviso(etiquetaPanel(Tokens::fuente(12, 500), TVin::acento, this)), _fuente(new QWidget(this)),
      _iconoFuente(new QLabel(_fuente)),
      _textoFuente(etiquetaPanel(Tokens::fuente(13, 500), TVin::texto, _fuente)),
      _explicacion(SVinI::lineaGris(QString(), this)), _escala(new EditorEscala(this)),
      _decimales(new FilaDesplegable(u"Decimales"_s, 130, this)), _cajaReglas(new QWidget(this)),
      _anadir(new BotonTextoPanel(SVinI::glifoAnadir, u"Añadir condición"_s, TVin::acento, this))
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    mono.setBold(true);
    _id->setFont(mono);
    // The natural width of the identifier is ignored, so a long one is cut by the layout and does
    // not widen the card.
    _id->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _id->setMinimumWidth(20);
    _quitar->setToolTip(u"Quitar el vínculo"_s);
    _aviso->setText(u"El SVG ya no tiene esta parte."_s);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    cabecera->addWidget(_icono);
    cabecera->addWidget(_id, 1);
    cabecera->addWidget(_quitar);

    auto* capaFuente = new QHBoxLayout(_fuente);
    capaFuente->setContentsMargins(8, 6, 8, 6);
    capaFuente->setSpacing(6);
    capaFuente->addWidget(_iconoFuente);
    capaFuente->addWidget(_textoFuente, 1);
    _textoFuente->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _fuente->setCursor(Qt::PointingHandCursor);
    _fuente->setAttribute(Qt::WA_StyledBackground, false);
    // The source box is a plain QWidget, so its click and its background are both handled in
    // eventFilter.
    _fuente->installEventFilter(this);

    _capaReglas = new QVBoxLayout(_cajaReglas);
    _capaReglas->setContentsMargins(0, 0, 0, 0);
    _capaReglas->setSpacing(4);

    // Holds the place of the mode dropdown, which does not exist yet. ponerModos creates it and
    // swaps it inside this layout, so it keeps its position in the card.
    _capaModo = new QVBoxLayout;
    _capaModo->setContentsMargins(0, 0, 0, 0);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 8, 10);
    capa->setSpacing(8);
    capa->addLayout(cabecera);
    capa->addWidget(_aviso);
    capa->addWidget(_fuente);
    capa->addLayout(_capaModo);
    capa->addWidget(_explicacion);
    capa->addWidget(_escala);
    capa->addWidget(_decimales);
    capa->addWidget(_cajaReglas);
    capa->addWidget(_anadir, 0, Qt::AlignLeft);
    // Set once is enough, because the callback reads _e at the moment of the click. The new rule
    // is worked out from the list before it is appended.
    _anadir->fijar([this] {
        QList<ReglaVinculoSvg> reglas = _e.vinculo.reglas();
        reglas.append(reglaVinculoAnadida(reglas));
        cambiar(_e.vinculo.copyWith({.reglas = reglas}));
    });
}

QList<FilaReglaVinculo*> TarjetaVinculo::reglas() const
{
    return _filas;
}

void TarjetaVinculo::cambiar(const VinculoSvg& vinculo)
{
    if (!_e.alCambiar)
        return;
    // The answer to an edit may be a new fijar, which replaces _e and the function stored in it,
    // so a copy is the one called.
    const auto alCambiar = _e.alCambiar;
    alCambiar(vinculo);
}

// Puts one changed rule into a copy of the list and sends the whole link upwards. An index outside
// the list is ignored.
void TarjetaVinculo::_regla(int indice, const ReglaVinculoSvg& regla)
{
    QList<ReglaVinculoSvg> reglas = _e.vinculo.reglas();
    if (indice < 0 || indice >= reglas.size())
        return;
    reglas[indice] = regla;
    cambiar(_e.vinculo.copyWith({.reglas = reglas}));
}

void TarjetaVinculo::ponerModos(const QList<ModoVinculoSvg>& modos)
{
    // The dropdown is rebuilt only when the offered modes differ; otherwise the existing one stays
    // and fijar just changes its value.
    if (_modo && modos == _modos)
        return;
    _modos = modos;
    if (_modo) {
        _capaModo->removeWidget(_modo);
        _modo->hide();
        // Deletion waits for the event loop, because a callback of this same dropdown may still be
        // running further up the stack. Hiding it first takes it off the screen at once.
        _modo->deleteLater();
    }
    QList<OpcionDesplegable<int>> opciones;
    for (ModoVinculoSvg m : modos)
        opciones.append({static_cast<int>(m), etiquetaModoVinculo(m), SVinI::iconoModo(m)});
    _modo = new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int m) {
                                      // vinculoConModo adds the first rule when the chosen mode
                                      // needs one and the link has none.
                                      cambiar(vinculoConModo(_e.vinculo, static_cast<ModoVinculoSvg>(m)));
                                  }),
                                  u"Elegir…"_s, std::nullopt, this);
    _capaModo->addWidget(_modo);
}

void TarjetaVinculo::fijar(EntradasTarjetaVinculo entradas)
{
    // The callbacks below read _e when they run, so the entries are stored before any control is
    // filled. From here v refers to the link inside _e.
    _e = std::move(entradas);
    const VinculoSvg& v = _e.vinculo;
    const bool texto = _e.parte && _e.parte->esTexto();
    SVinI::ponerGlifo(_icono, texto ? SVinI::glifoTexto : SVinI::glifoForma, 18, TVin::acento);
    // Outside the 3D variant the identifier is shown as an SVG reference, so "valvula" appears as
    // "#valvula". The tooltip keeps it whole when the label is cut.
    _idCompleto = _e.variante3D ? v.idSvg() : u"#"_s + v.idSvg();
    _id->setToolTip(_idCompleto);
    _id->setText(_id->fontMetrics().elidedText(_idCompleto, Qt::ElideRight, qMax(20, _id->width())));
    _quitar->fijar(
        SVinI::glifoCerrar,
        [this] {
            if (_e.alQuitar) {
                const auto q = _e.alQuitar;
                q();
            }
        },
        true);
    // While the SVG is being read no part is known yet, so a missing one proves nothing and the
    // warning waits. It does not apply to the 3D variant either.
    _aviso->setVisible(!_e.parte && !_e.variante3D && !_e.leyendo);

    const std::optional<ReferenciaParametro>& fuente = v.fuente();
    SVinI::ponerGlifo(_iconoFuente,
                      fuente && fuente->esCalculado() ? SVinI::glifoFuncion : SVinI::glifoMedidor, 18,
                      TVin::gris);
    _textoFuente->setText(!fuente                      ? u"Elegir valor…"_s
                          : fuente->nombre().isEmpty() ? u"Parámetro"_s
                                                       : fuente->nombre());
    _fuente->setEnabled(static_cast<bool>(_e.alCambiarFuente));

    // Goes before setValor: it creates _modo the first time and brings _modos up to date for the
    // check that follows.
    ponerModos(modosVinculo(_e.parte, _e.variante3D));
    // If the stored mode is not among those offered, such as valor on a part that is not text, the
    // dropdown shows no choice and the link itself stays unchanged.
    _modo->setValor(_modos.contains(v.modo()) ? std::optional<int>(static_cast<int>(v.modo()))
                                              : std::optional<int>());

    const ModoVinculoSvg modo = v.modo();
    const bool conReglas = modo == ModoVinculoSvg::color || modo == ModoVinculoSvg::ocultar;
    _explicacion->setVisible(modo != ModoVinculoSvg::valor);
    if (modo == ModoVinculoSvg::escala)
        _explicacion->setText(u"El color cambia poco a poco con el valor:"_s);
    else if (modo == ModoVinculoSvg::color)
        _explicacion->setText(u"Se pinta del color de la primera que se cumpla:"_s);
    else if (modo == ModoVinculoSvg::ocultar)
        _explicacion->setText(u"Se oculta mientras se cumpla alguna:"_s);
    _escala->setVisible(modo == ModoVinculoSvg::escala);
    if (modo == ModoVinculoSvg::escala)
        _escala->fijar(
            v.escala(), [this](const EscalaColor& nueva) { cambiar(_e.vinculo.copyWith({.escala = nueva})); },
            _e.valor);
    _decimales->setVisible(modo == ModoVinculoSvg::valor);
    if (modo == ModoVinculoSvg::valor) {
        // "Automático" es -1: quita los decimales fijos.
        _decimales->fijar(
            {{-1, u"Automático"_s}, {0, u"Sin decimales"_s}, {1, u"1 decimal"_s}, {2, u"2 decimales"_s}},
            v.decimales().value_or(-1), [this](int d) {
                cambiar(d < 0 ? _e.vinculo.copyWith({.quitarDecimales = true})
                              : _e.vinculo.copyWith({.decimales = d}));
            });
    }
    _cajaReglas->setVisible(conReglas);
    _anadir->setVisible(conReglas);
    // The other modes show no rows although the link may still keep its rules, so an empty list is
    // used and the loop below removes the rows left over.
    const QList<ReglaVinculoSvg> reglas = conReglas ? v.reglas() : QList<ReglaVinculoSvg>{};
    // Rows are reused and only the difference is removed or added, at the end: going from three
    // rules to one drops the last two rows, and the first is filled again.
    while (_filas.size() > reglas.size()) {
        FilaReglaVinculo* f = _filas.takeLast();
        _capaReglas->removeWidget(f);
        f->hide();
        f->deleteLater();
    }
    while (_filas.size() < reglas.size()) {
        auto* f = new FilaReglaVinculo(_cajaReglas);
        _capaReglas->addWidget(f);
        _filas.append(f);
    }
    // At most one row is marked, the first one met, even if later rules hold as well. With no
    // value or no match the optional is empty and equals no index.
    const std::optional<int> cumplida = reglaCumplida(reglas, _e.valor);
    for (int i = 0; i < reglas.size(); ++i)
        _filas[i]->fijar(
            reglas[i], modo == ModoVinculoSvg::color, cumplida == i,
            [this, i](const ReglaVinculoSvg& r) { _regla(i, r); },
            [this, i] {
                // Works on a copy of the current list and checks the index, so a position that no
                // longer exists removes nothing.
                QList<ReglaVinculoSvg> lista = _e.vinculo.reglas();
                if (i < lista.size())
                    lista.removeAt(i);
                cambiar(_e.vinculo.copyWith({.reglas = lista}));
            });
}

bool TarjetaVinculo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _fuente && evento->type() == QEvent::MouseButtonRelease) {
        auto* raton = static_cast<QMouseEvent*>(evento);
        // The click counts on release, with the left button and the pointer still inside, so
        // pressing and dragging out of the box cancels it.
        if (raton->button() == Qt::LeftButton && _fuente->rect().contains(raton->position().toPoint()) &&
            _e.alCambiarFuente) {
            const auto elegir = _e.alCambiarFuente;
            elegir();
            return true;
        }
    }
    // Draws the rounded background and then falls through to the base class, so the event is not
    // consumed and the box continues its normal painting.
    if (objeto == _fuente && evento->type() == QEvent::Paint) {
        QPainter p(_fuente);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensKitEditor::rellenoCampo));
        p.drawRoundedRect(QRectF(_fuente->rect()), 8, 8);
    }
    return QWidget::eventFilter(objeto, evento);
}

void TarjetaVinculo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TVin::bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(TVin::fondoTarjeta));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ─── SeccionVinculosSvg ────────────────────────────────────────────────────────────────────────

SeccionVinculosSvg::SeccionVinculosSvg(QWidget* padre) : QWidget(padre), _lista(new ListaFilas(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_lista);
}

void SeccionVinculosSvg::fijar(EntradasVinculosSvg entradas)
{
    _e = std::move(entradas);
    const QString url = _e.elemento ? _e.elemento->url() : QString();
    // The parts depend only on the address, so they are looked up again only when it changes.
    // Other refreshes, such as a new value or an edited link, reuse _partes.
    if (url != _url) {
        _url = url;
        _partes.clear();
        // Two levels of optional: an empty outer one means nothing is saved and the SVG must be
        // read; an empty inner one is a saved answer without text, which leaves the part list
        // empty and starts no new reading.
        const std::optional<std::optional<QString>> guardado = textoSvgGuardado(url);
        if (guardado) {
            _leyendo = false;
            if (*guardado)
                _partes = partesDeSvg(**guardado);
        } else {
            // Set before the call, because a coroutine runs at once up to its first suspension. If
            // it finished without suspending, it would already have set this to false.
            _leyendo = true;
            leer(url);
        }
    }
    _lista->mostrarFilas(filas());
}

// The address is taken by value so that it lives in the coroutine frame; a reference could be left
// dangling during the wait.
QCoro::Task<void> SeccionVinculosSvg::leer(QString url)
{
    QPointer<SeccionVinculosSvg> yo(this);
    const std::optional<QString> texto = co_await textoSvg(url);
    // The section may have been destroyed or given another address meanwhile. If A was being read
    // and the element now uses B, the answer for A is dropped so that it does not replace the
    // parts of B.
    if (!yo || yo->_url != url)
        co_return;
    _leyendo = false;
    // A reading that gives no text ends with an empty list, the same as a drawing without named
    // parts.
    _partes = texto ? partesDeSvg(*texto) : QList<ParteSvg>{};
    _lista->mostrarFilas(filas());
}

void SeccionVinculosSvg::_poner(const QList<VinculoSvg>& vinculos)
{
    if (!_e.controlador || !_e.elemento)
        return;
    // Changes the links on the element handed to the function, not on the copy kept in _e, so its
    // other properties are taken as they are at that moment. An element that is not an image is
    // returned unchanged.
    Edicion::actualizarElemento(
        *_e.controlador, _e.elemento->id(), [vinculos](const PunteroElemento& e) -> PunteroElemento {
            auto imagen = std::dynamic_pointer_cast<const ElementoImagen>(e);
            return imagen ? PunteroElemento(imagen->copyWith({.vinculos = vinculos})) : e;
        });
}

void SeccionVinculosSvg::_cambiar(int indice, const VinculoSvg& vinculo)
{
    if (!_e.elemento)
        return;
    QList<VinculoSvg> vinculos = _e.elemento->vinculos();
    // The index was captured when the rows were built and the list may have become shorter since,
    // so it is checked against the current one.
    if (indice < 0 || indice >= vinculos.size())
        return;
    vinculos[indice] = vinculo;
    _poner(vinculos);
}

QCoro::Task<void> SeccionVinculosSvg::_vincular(ParteSvg parte)
{
    if (!_e.elegirFuente)
        co_return;
    QPointer<SeccionVinculosSvg> yo(this);
    // Copied because _e may be replaced while the choice is pending, which would destroy the
    // function along with captures its coroutine may still use.
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    // An empty source means nothing was chosen, and no link is created. The list is read after the
    // wait, so links added or removed meanwhile are respected.
    if (!yo || !fuente || !_e.elemento)
        co_return;
    QList<VinculoSvg> vinculos = _e.elemento->vinculos();
    vinculos.append(vinculoNuevo(parte, *fuente));
    _poner(vinculos);
}

QCoro::Task<void> SeccionVinculosSvg::cambiarFuente(int indice)
{
    if (!_e.elegirFuente)
        co_return;
    QPointer<SeccionVinculosSvg> yo(this);
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!yo || !fuente || !_e.elemento)
        co_return;
    // Read and checked after the wait: the link at this position may have been removed while the
    // source was being chosen.
    const QList<VinculoSvg>& vinculos = _e.elemento->vinculos();
    if (indice < 0 || indice >= vinculos.size())
        co_return;
    // Only the source changes; the mode, the rules and the scale of the link stay.
    _cambiar(indice, vinculos[indice].copyWith({.fuente = *fuente}));
}

// Describes the whole section from the current state, in this order: introduction, one card per
// link, the dropdown of free parts and the test fields. It is called on each fijar and again when
// a reading ends.
QList<FilaPropiedades> SeccionVinculosSvg::filas()
{
    ConstructorFilas f;
    if (!_e.elemento)
        return {};
    const QString id = _e.elemento->id();
    const QList<VinculoSvg>& vinculos = _e.elemento->vinculos();
    const QPointer<EditorDiagramaController> c = _e.controlador;

    f.titulo(u"PARTES DEL SVG"_s);
    const QString entrada =
        _leyendo ? u"Leyendo el SVG…"_s
        : _partes.isEmpty()
            ? u"Este SVG no tiene partes con nombre. En Inkscape, ponles un ID (Objeto › Propiedades del "
              u"objeto); en Illustrator, nombra sus capas. Luego vuelve a subirlo."_s
            : u"Une partes del dibujo a valores: que una tubería cambie de color, que un piloto se apague, "
              u"que un texto enseñe la presión."_s;
    // The row keeps one key and the text is set by the update function, so the same label can pass
    // from "Leyendo el SVG…" to the final text.
    f.anadir<QLabel>(
        u"svg_entrada"_s, [] { return SVinI::lineaGris(QString(), nullptr); },
        [entrada](QLabel& w) {
            if (w.text() != entrada)
                w.setText(entrada);
        });

    // The callbacks of the rows hold this QPointer and not the bare pointer, so one that runs
    // after the section is gone does nothing.
    QPointer<SeccionVinculosSvg> yo(this);
    QStringList vinculadas;
    for (int i = 0; i < vinculos.size(); ++i) {
        const VinculoSvg& v = vinculos[i];
        vinculadas.append(v.idSvg());
        // Stays empty when no part has the identifier of the link, and the card then shows its
        // warning unless the SVG is still being read.
        std::optional<ParteSvg> parte;
        for (const ParteSvg& p : _partes)
            if (p.id == v.idSvg()) {
                parte = p;
                break;
            }
        EntradasTarjetaVinculo e{.vinculo = v,
                                 .parte = parte,
                                 .valor = SVinI::valorDe(c, v.fuente()),
                                 .alCambiar =
                                     [yo, i](const VinculoSvg& nuevo) {
                                         if (yo)
                                             yo->_cambiar(i, nuevo);
                                     },
                                 .alCambiarFuente = _e.elegirFuente ? std::function<void()>([yo, i] {
                                     if (yo)
                                         yo->cambiarFuente(i);
                                 })
                                                                    : std::function<void()>(),
                                 .alQuitar =
                                     [yo, i] {
                                         if (!yo || !yo->_e.elemento)
                                             return;
                                         // The list is read at the time of the click, not when the
                                         // row was built, so edits made in between are not undone.
                                         QList<VinculoSvg> lista = yo->_e.elemento->vinculos();
                                         if (i < lista.size())
                                             lista.removeAt(i);
                                         yo->_poner(lista);
                                     },
                                 .variante3D = false,
                                 .leyendo = _leyendo};
        f.espacio(8);
        // The key uses the position of the link: after removing link 0, the former link 1 is
        // described under the key ending in 0, with callbacks that carry the index 0.
        f.anadir<TarjetaVinculo>(
            u"vinculo_"_s + id + u"_"_s + QString::number(i), [] { return new TarjetaVinculo; },
            [e](TarjetaVinculo& w) { w.fijar(e); });
    }

    // Only parts without a link are offered, so linking one takes it off the list and removing its
    // link brings it back.
    QList<ParteSvg> libres;
    for (const ParteSvg& p : _partes)
        if (!vinculadas.contains(p.id))
            libres.append(p);
    if (!libres.isEmpty()) {
        f.espacio(8);
        f.anadir<DesplegableEditor>(
            u"svg_vincular"_s,
            [] {
                return new DesplegableEditor(std::optional<int>(), QList<OpcionDesplegable<int>>{},
                                             std::function<void(int)>(), u"Vincular una parte…"_s);
            },
            [](DesplegableEditor&) {});
        // El desplegable se hace de nuevo con las partes libres de ahora (sus opciones no cambian en su
        // sitio).
        FilaPropiedades& fila = f.filas().last();
        const QStringList ids = [&] {
            QStringList r;
            for (const ParteSvg& p : libres)
                r.append(p.id);
            return r;
        }();
        // The key contains the identifiers on offer, so a different set gives a different row:
        // free parts a and b give "svg_vincular_a|b", and after linking a it becomes
        // "svg_vincular_b".
        fila.clave = u"svg_vincular_"_s + ids.join(u'|');
        // The list is captured by value, so the number of the chosen option points to the same
        // part even if _partes changes while the dropdown is in use.
        fila.crear = [libres, yo]() -> QWidget* {
            QList<OpcionDesplegable<int>> opciones;
            for (int i = 0; i < libres.size(); ++i)
                opciones.append({i, libres[i].id, SVinI::iconoParte(libres[i].tipo)});
            return new DesplegableEditor(std::optional<int>(), opciones,
                                         std::function<void(int)>([libres, yo](int i) {
                                             if (yo && i >= 0 && i < libres.size())
                                                 yo->_vincular(libres[i]);
                                         }),
                                         u"Vincular una parte…"_s);
        };
    }

    // The prefix includes the element identifier, so two images that use the same source get test
    // fields with different keys.
    camposPruebaVinculos(f, c, u"prueba_svg_"_s + id + u"_"_s, vinculos);
    return f.tomar();
}

FilaPropiedades seccionVinculosSvg(const QString& clave, EntradasVinculosSvg entradas)
{
    // The entries are moved into the update function, which keeps them and passes a copy to fijar
    // each time it is applied.
    FilaPropiedades f = ConstructorFilas::fila<SeccionVinculosSvg>(
        clave, [] { return new SeccionVinculosSvg; },
        [entradas = std::move(entradas)](SeccionVinculosSvg& w) { w.fijar(entradas); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

} // namespace Propiedades
