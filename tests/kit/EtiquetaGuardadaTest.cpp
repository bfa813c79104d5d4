#include "Kit/Efectos/EtiquetaGuardada.h"

#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <functional>

using namespace Qt::StringLiterals;

namespace EtiquetaGuardadaTest {

// Un fondo de franjas de dos colores bajo la etiqueta: el texto antialiasado se mezcla con él (sin
// degradado, que el pintor de Qt no pinta siempre igual por trozos).
class Fondo : public QWidget
{
public:
    Fondo() { resize(360, 140); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(200, 30, 40));
        for (int x = 0; x < width(); x += 14)
            p.fillRect(x, 0, 7, height(), QColor(40, 60, 180));
    }
};

const QString textoRico = u"<div style='font-size:22px; font-weight:700'>¡Hola, Ana!</div>"
                          u"<div style='font-size:14px'>Bienvenid@ a la plataforma</div>"_s;

void preparar(QLabel& l)
{
    l.setWordWrap(true);
    l.setTextFormat(Qt::RichText);
    QPalette blanca;
    blanca.setColor(QPalette::WindowText, Qt::white);
    l.setPalette(blanca);
    l.setText(textoRico);
    l.setGeometry(40, 20, 260, 100);
}

QImage pintarZona(QWidget& w, const QRect& zona)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, zona.topLeft(), QRegion(zona), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    return img.copy(zona);
}

QImage pintarEntera(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    return img;
}

int mayorDiferencia(const QImage& a, const QImage& b)
{
    int mayor = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            mayor = std::max({mayor, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return mayor;
}

// Pinta lo que una QLabel pinta sobre el mismo fondo, y un trozo repintado (el rectángulo de una animación
// vecina que corta la etiqueta) da los mismos píxeles que la ventana entera sin volver a trazar el texto.
TEST(EtiquetaGuardada, UnTrozoRepintadoEsLoDeLaEtiquetaEnteraSinTrazarOtraVez)
{
    Fondo guardada;
    auto* etiqueta = new EtiquetaGuardada(&guardada);
    preparar(*etiqueta);
    Fondo directa;
    auto* label = new QLabel(&directa);
    preparar(*label);
    UtilWidgets::mostrar(&guardada);
    UtilWidgets::mostrar(&directa);

    const QImage entera = pintarEntera(guardada);
    // Con texto que se ve: la etiqueta pone algo sobre el fondo.
    Fondo vacio;
    EXPECT_GT(mayorDiferencia(entera, pintarEntera(vacio)), 100);
    EXPECT_LE(mayorDiferencia(entera, pintarEntera(directa)), 2);
    const int trazados = etiqueta->trazados();
    EXPECT_GE(trazados, 1);
    for (const QRect zona : {QRect(0, 0, 80, 80), QRect(30, 40, 50, 30), QRect(100, 25, 37, 61),
                             QRect(250, 90, 100, 40), QRect(41, 21, 1, 1)})
        EXPECT_EQ(pintarZona(guardada, zona), entera.copy(zona)) << zona.x() << "," << zona.y();
    EXPECT_EQ(etiqueta->trazados(), trazados);
}

// Lo que cambia lo que se ve (texto, paleta, fuente, tamaño, alineación) se ve también en un trozo, y la
// etiqueta queda como una hecha de nuevo con esos datos.
TEST(EtiquetaGuardada, CadaCambioSeVeEnUnTrozoComoEnUnaNueva)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(QLabel&)> cambiar;
    };
    const Caso casos[] = {
        {"texto", [](QLabel& l) { l.setText(u"<div style='font-size:22px'>¡Hola, Luis!</div>"_s); }},
        {"paleta",
         [](QLabel& l) {
             QPalette p = l.palette();
             p.setColor(QPalette::WindowText, QColor(250, 220, 0));
             l.setPalette(p);
         }},
        {"fuente",
         [](QLabel& l) {
             QFont f = l.font();
             f.setItalic(true);
             l.setFont(f);
         }},
        {"tamaño", [](QLabel& l) { l.resize(150, 100); }},
        {"alineación", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
    };
    const QRect zona(60, 30, 90, 50);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Fondo fondo;
        auto* etiqueta = new EtiquetaGuardada(&fondo);
        preparar(*etiqueta);
        UtilWidgets::mostrar(&fondo);
        const QImage antes = pintarEntera(fondo);
        caso.cambiar(*etiqueta);
        // Sin repintado entero de por medio, el trozo ya es lo nuevo.
        const QImage trozo = pintarZona(fondo, zona);
        const QImage despues = pintarEntera(fondo);
        EXPECT_NE(despues.copy(zona), antes.copy(zona));
        EXPECT_EQ(trozo, despues.copy(zona));
        Fondo otro;
        auto* nueva = new EtiquetaGuardada(&otro);
        preparar(*nueva);
        caso.cambiar(*nueva);
        UtilWidgets::mostrar(&otro);
        EXPECT_EQ(pintarEntera(otro), despues);
    }
}

} // namespace EtiquetaGuardadaTest
