#include "Visor3D.h"

#include "Main/Shell/Tokens.h"

#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace Visor3DInterno {

constexpr QRgb fondoTenue = Tokens::VisorDiagrama::fondoMarcador;
constexpr QRgb dibujo = Tokens::VisorDiagrama::dibujoMarcador;

struct Generacion
{
    Visor3D::Generador generador;
    QUrl base;
};

Generacion& generacion()
{
    static Generacion g;
    return g;
}

QString literal(const QString& texto)
{
    // Una cadena de JavaScript segura: la da el escritor de JSON.
    const QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("v"), texto}}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(5, json.size() - 6));
}

QCoro::Task<std::optional<VistaCamara>> pedirCamara(QPointer<QWebEnginePage> pagina)
{
    if (!pagina)
        co_return std::nullopt;
    auto resultado = std::make_shared<QVariant>();
    // Se borra al llegar la respuesta; quien espera, espera a que se borre.
    auto* aviso = new QObject();
    pagina->runJavaScript(QStringLiteral("window.visor3d ? window.visor3d.capturar() : null"),
                          [resultado, aviso](const QVariant& v) {
                              *resultado = v;
                              aviso->deleteLater();
                          });
    co_await qCoro(aviso, &QObject::destroyed);
    const QVariantMap m = resultado->toMap();
    const QString orbita = m.value(QStringLiteral("orbita")).toString();
    if (orbita.isEmpty())
        co_return std::nullopt;
    co_return VistaCamara(QString(), QString(), orbita,
                          m.value(QStringLiteral("objetivo"), QStringLiteral("auto auto auto")).toString(),
                          m.value(QStringLiteral("campo"), QStringLiteral("auto")).toString());
}

} // namespace Visor3DInterno

QList<PuntoVisor3D> puntosVisor3D(const Elemento3D& elemento, const QHash<QString, QString>& textos,
                                  const QHash<QString, IconoPunto3D>& iconos)
{
    QList<PuntoVisor3D> puntos;
    for (const PuntoModelo3D& p : elemento.puntos()) {
        PuntoVisor3D v{p.id(), p.posicion(), p.normal(), p.etiqueta(), std::nullopt, std::nullopt};
        if (p.fuente())
            v.texto = textos.value(p.id(), QStringLiteral("—"));
        const auto icono = iconos.constFind(p.id());
        if (icono != iconos.constEnd())
            v.icono = *icono;
        puntos.append(std::move(v));
    }
    return puntos;
}

void Visor3DControlador::adjuntar(QWebEnginePage* pagina)
{
    _pagina = pagina;
}

QWebEnginePage* Visor3DControlador::pagina() const
{
    return static_cast<QWebEnginePage*>(_pagina.data());
}

QCoro::Task<std::optional<VistaCamara>> Visor3DControlador::capturar()
{
    if (!_pagina)
        co_return std::nullopt;
    auto respuesta =
        co_await conLimite(Visor3DInterno::pedirCamara(pagina()), std::chrono::milliseconds(limiteCapturaMs));
    if (!respuesta)
        co_return std::nullopt;
    co_return *respuesta;
}

void Visor3DControlador::girarSolo(bool girar)
{
    if (_pagina)
        pagina()->runJavaScript(QStringLiteral("window.visor3d && window.visor3d.girarSolo(%1)")
                                    .arg(girar ? QStringLiteral("true") : QStringLiteral("false")));
}

void Visor3DControlador::irA(const VistaCamara& vista)
{
    using Visor3DInterno::literal;
    if (_pagina)
        pagina()->runJavaScript(
            QStringLiteral("window.visor3d && window.visor3d.irA(%1, %2, %3)")
                .arg(literal(vista.orbita()), literal(vista.objetivo()), literal(vista.campo())));
}

void pintarModelo3DMarcador(QPainter& p, QSizeF tam)
{
    using namespace Visor3DInterno;
    const QRectF caja(QPointF(), tam);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(caja, QColor::fromRgba(fondoTenue));
    const double l = std::min({64.0, tam.width(), tam.height()});
    const QPointF c = caja.center();
    // Un cubo en perspectiva caballera.
    p.setPen(QPen(QColor::fromRgba(dibujo), l * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double m = l * 0.28;
    const QPolygonF frente({c + QPointF(-m - 0.08 * l, -m + 0.1 * l), c + QPointF(m - 0.08 * l, -m + 0.1 * l),
                            c + QPointF(m - 0.08 * l, m + 0.1 * l), c + QPointF(-m - 0.08 * l, m + 0.1 * l)});
    const QPointF fondo(0.2 * l, -0.2 * l);
    p.drawPolygon(frente);
    p.drawLine(frente[0], frente[0] + fondo);
    p.drawLine(frente[1], frente[1] + fondo);
    p.drawLine(frente[2], frente[2] + fondo);
    p.drawPolyline(QPolygonF({frente[0] + fondo, frente[1] + fondo, frente[2] + fondo}));
    p.restore();
}

Visor3D::Visor3D(OpcionesVisor3D opciones, Visor3DControlador* controlador, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _controlador(controlador)
{
    const auto& g = Visor3DInterno::generacion();
    if (!g.generador)
        return;
    _web = new VistaWeb(this);
    _web->hide();
    connect(_web, &VistaWeb::cargaTerminada, this, [this](bool correcta) {
        _web->setVisible(correcta);
        if (correcta && _opacidad != 1)
            aplicarOpacidad();
        if (_controlador)
            _controlador->adjuntar(correcta ? _web->vista()->page() : nullptr);
    });
    _web->mostrarHtml(g.generador(_opciones), g.base);
}

Visor3D::~Visor3D() = default;

void Visor3D::fijarGenerador(Generador generador, QUrl base)
{
    Visor3DInterno::generacion() = {std::move(generador), std::move(base)};
}

bool Visor3D::hayGenerador()
{
    return static_cast<bool>(Visor3DInterno::generacion().generador);
}

void Visor3D::fijarOpacidad(double opacidad)
{
    if (opacidad == _opacidad)
        return;
    _opacidad = opacidad;
    if (_web && _web->cargada())
        aplicarOpacidad();
}

void Visor3D::aplicarOpacidad()
{
    _web->vista()->page()->runJavaScript(
        QStringLiteral("document.documentElement.style.opacity = '%1'").arg(_opacidad, 0, 'f', 3));
}

void Visor3D::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_web)
        _web->setGeometry(rect());
}
