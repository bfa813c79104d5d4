#include "DialogosEscritura.h"

#include "Main/Shell/Tokens.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogosEscrituraInterno {

constexpr int anchoConfirmacion = 400;

QLabel* glifo(IconoMaterial icono, double px, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(icono.codigo())), padre);
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

QString estiloCaja(QRgb texto, QRgb fondo)
{
    return u"color: "_s + Tokens::css(texto) + u"; background: "_s + Tokens::css(fondo) +
           u"; border-radius: 10px; padding: 8px 12px;"_s;
}

// Caja "Ahora" o "Nuevo" de la confirmación.
QLabel* caja(const QString& titulo, const QString& valor, bool nueva, QWidget* padre)
{
    auto* l = new QLabel(titulo + u"\n"_s + valor, padre);
    l->setAlignment(Qt::AlignCenter);
    l->setObjectName(nueva ? u"cajaNuevo"_s : u"cajaAhora"_s);
    l->setFont(Tokens::fuente(15, 700));
    l->setStyleSheet(nueva ? estiloCaja(Tokens::rojoMarca, Tokens::conAlfa(Tokens::rojoMarca, 0.08).rgba())
                           : estiloCaja(Tokens::Escritura::textoPlano, Tokens::Escritura::fondoPlano));
    return l;
}

} // namespace DialogosEscrituraInterno

MarcoEscritura::MarcoEscritura(int anchoMaximo, QWidget* padre)
    : QWidget(padre), _columna(new QVBoxLayout(this))
{
    setMaximumWidth(anchoMaximo);
    setMinimumWidth(std::min(anchoMaximo, 320));
    _columna->setContentsMargins(22, 20, 22, 16);
    _columna->setSpacing(12);
}

void MarcoEscritura::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    p.fillPath(forma, QColor::fromRgba(Tokens::Escritura::cristal));
    p.setPen(QPen(QColor::fromRgba(Tokens::bordeCristal), 1));
    p.drawPath(forma);
}

CabeceraEscritura::CabeceraEscritura(IconoMaterial icono, const QString& titulo, const QString& subtitulo,
                                     QWidget* padre)
    : QWidget(padre)
{
    using namespace DialogosEscrituraInterno;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(12);
    auto* cuadro = glifo(icono, 22, Tokens::rojoMarca, this);
    cuadro->setFixedSize(42, 42);
    cuadro->setAlignment(Qt::AlignCenter);
    cuadro->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; background: "_s +
                          Tokens::css(Tokens::rojoMarcaSuave) + u"; border-radius: 12px;"_s);
    fila->addWidget(cuadro, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    if (!subtitulo.isEmpty()) {
        auto* linea = new QHBoxLayout;
        linea->setSpacing(4);
        linea->addWidget(glifo(DialogosEscritura::iconoEquipo, 13, Tokens::textoSecundario, this));
        auto* sub = new QLabel(subtitulo, this);
        sub->setObjectName(u"subtituloEscritura"_s);
        sub->setFont(Tokens::fuente(12.5));
        sub->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
        linea->addWidget(sub, 1);
        textos->addLayout(linea);
    }
    auto* t = new QLabel(titulo, this);
    t->setObjectName(u"tituloEscritura"_s);
    t->setWordWrap(true);
    t->setFont(Tokens::fuente(17, 700));
    t->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoFuerte) + u";"_s);
    textos->addWidget(t);
    fila->addLayout(textos, 1);
}

BotonesEscritura::BotonesEscritura(const QString& textoAceptar, IconoMaterial icono,
                                   std::function<void()> alCancelar, std::function<void()> alAceptar,
                                   QWidget* padre)
    : QWidget(padre)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 4, 0, 0);
    fila->setSpacing(10);
    _cancelar = new QPushButton(u"Cancelar"_s, this);
    _cancelar->setObjectName(u"cancelarEscritura"_s);
    _cancelar->setMinimumHeight(40);
    _cancelar->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::Escritura::fondoPlano) +
                             u"; color: "_s + Tokens::css(Tokens::textoPrincipal) +
                             u"; border: none; border-radius: 12px; padding: 8px 16px; }"_s);
    _aceptar = new QPushButton(QString(QChar(icono.codigo())) + u"  "_s + textoAceptar, this);
    _aceptar->setObjectName(u"aceptarEscritura"_s);
    _aceptar->setMinimumHeight(40);
    _aceptar->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) +
                            u"; color: "_s + Tokens::css(Tokens::blanco) +
                            u"; border: none; border-radius: 12px; padding: 8px 18px; font-weight: 600; }"_s);
    // El glifo del icono va en la fuente de iconos; el texto, en la del shell.
    QFont f = Tokens::fuente(14, 600);
    f.setFamilies({f.family(), IconoMaterial::fuente(14).family()});
    _aceptar->setFont(f);
    fila->addWidget(_cancelar, 2);
    fila->addWidget(_aceptar, 3);
    connect(_cancelar, &QPushButton::clicked, this, [alCancelar = std::move(alCancelar)] {
        if (alCancelar)
            alCancelar();
    });
    connect(_aceptar, &QPushButton::clicked, this, [alAceptar = std::move(alAceptar)] {
        if (alAceptar)
            alAceptar();
    });
}

QCoro::Task<std::optional<QVariant>> mostrarDialogoEscritura(QWidget* contexto, QWidget* contenido)
{
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.28);
    opciones.sigmaDesenfoque = 3;
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = Transicion::fundidoEscala(260ms, 0.92);
    co_return co_await Dialogos::mostrar(contexto, contenido, opciones);
}

QCoro::Task<std::optional<bool>> confirmarEscritura(QWidget* contexto, QString accion, QString equipo,
                                                    QString parametro, QString pregunta,
                                                    std::optional<QString> antes,
                                                    std::optional<QString> despues, bool comando)
{
    using namespace DialogosEscrituraInterno;
    auto* marco = new MarcoEscritura(anchoConfirmacion);
    marco->setObjectName(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    QVBoxLayout* columna = marco->columna();
    columna->addWidget(new CabeceraEscritura(
        comando ? DialogosEscritura::iconoToque : DialogosEscritura::iconoAjustes, pregunta, equipo, marco));
    auto* nombre = new QLabel(parametro, marco);
    nombre->setObjectName(u"parametroEscritura"_s);
    nombre->setFont(Tokens::fuente(15, 600));
    nombre->setWordWrap(true);
    columna->addWidget(nombre);
    if (antes && despues) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        fila->addWidget(caja(u"Ahora"_s, *antes, false, marco), 1);
        fila->addWidget(glifo(DialogosEscritura::iconoFlecha, 20, Tokens::textoSecundario, marco));
        fila->addWidget(caja(u"Nuevo"_s, *despues, true, marco), 1);
        columna->addLayout(fila);
    }
    if (comando) {
        auto* nota = new QLabel(u"Se enviará al equipo en cuanto lo confirmes."_s, marco);
        nota->setWordWrap(true);
        columna->addWidget(nota);
    }
    auto* real = new QLabel(u"La orden llega al equipo real."_s, marco);
    real->setFont(Tokens::fuente(12.5));
    real->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
    columna->addWidget(real);
    QPointer<MarcoEscritura> vivo(marco);
    columna->addWidget(new BotonesEscritura(
        accion, comando ? DialogosEscritura::iconoEnviar : IconoMaterial(Iconos::check),
        [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, false);
        },
        [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, true);
        },
        marco));
    const auto resultado = co_await mostrarDialogoEscritura(contexto, marco);
    if (!resultado || !resultado->canConvert<bool>())
        co_return std::nullopt;
    co_return resultado->toBool();
}
