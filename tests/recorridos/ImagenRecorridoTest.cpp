// Una imagen en manos de una persona, en la página del editor contra el servidor de pruebas: "Insertar" ›
// "Imagen" abre el selector de archivos, donde se teclea la ruta de una foto; la foto se sube a su
// almacenamiento y entra en el centro de la pantalla, elegida. Desde su panel, "Recortar" abre el diálogo de
// recorte: "16:9", el marco arrastrado con el ratón hacia abajo y "Recortar" lo aplican (con el alto del
// elemento a la forma del recorte) y "Deshacer" lo quita. Con las animaciones puestas y la comprobación de
// que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Recorrido.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Insertar/CuadriculaInsertar.h"
#include "Editor/Insertar/PanelInsertar.h"
#include "Editor/Medios/RecorteImagenDialogo.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Medios/CacheMedios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ImagenRecorridoTest {

// Una pantalla de 1920 × 1080 con un título.
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Obrador","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":30,"ancho":420,"alto":60},"texto":"Obrador"}]}]})";

// Una foto de 1600 × 1200 (4:3) con franjas de colores, para que el recorte se vea.
QString fotoEn(const QString& ruta)
{
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    QPainter p(&imagen);
    const QColor colores[] = {QColor(0x2e7d32), QColor(0xf9a825), QColor(0x1565c0), QColor(0xc62828)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(0, i * 300, 1600, 300), colores[i]);
    p.fillRect(QRect(700, 0, 200, 1200), Qt::white);
    p.end();
    EXPECT_TRUE(imagen.save(ruta));
    return ruta;
}

// Contesta el selector de archivos de Qt cuando se abre (corre dentro de su propio bucle): teclea la ruta en
// su campo de nombre, como una persona, e Intro.
class ContestadorSelector : public QObject
{
public:
    explicit ContestadorSelector(QString ruta) : _ruta(std::move(ruta))
    {
        connect(&_mirar, &QTimer::timeout, this, [this] { mirar(); });
        _mirar.start(50);
    }
    bool contestado() const { return _contestado; }
    QString titulo() const { return _titulo; }

private:
    void mirar()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
                continue;
            auto* nombre = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!nombre || !nombre->hasFocus())
                continue;
            _mirar.stop();
            _titulo = d->windowTitle();
            for (QChar c : std::as_const(_ruta))
                QTest::keyClick(d->windowHandle(), c.toLatin1());
            _contestado = true;
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            return;
        }
    }

    QString _ruta;
    QTimer _mirar;
    bool _contestado = false;
    QString _titulo;
};

class ImagenRecorrido : public RecorridoEditor
{
protected:
    ImagenRecorrido() { limiteHastaMs = 20000; }

    void SetUp() override
    {
        const std::string correo = correoDelProceso("recorrido-imagen");
        ASSERT_NO_FATAL_FAILURE(prepararEnlace(
            correo, "INSERT INTO public.instalaciones (nombre) VALUES ('Obrador del recorrido') RETURNING id",
            "Obrador", documento));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Obrador"_s, QSize(1400, 900)));
    }

    // Lo de dentro de una columna con desplazamiento, llevado antes a la vista.
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p);
                area && area->widget() && area->widget()->isAncestorOf(w) && area->widget() != w) {
                area->ensureWidgetVisible(w, 0, 40);
                avanzar(48ms);
                break;
            }
        VentanaRecorrido::clic(w, punto);
    }
    QAbstractButton* botonVisible(const QString& texto) const
    {
        for (auto* b : ventana()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == texto)
                return b;
        return nullptr;
    }
    std::shared_ptr<const ElementoImagen> imagen() const
    {
        for (const PunteroElemento& e : c()->pantalla().elementos())
            if (auto i = std::dynamic_pointer_cast<const ElementoImagen>(e))
                return i;
        return nullptr;
    }

    QTemporaryDir _carpeta;
};

TEST_F(ImagenRecorrido, SubidaPorElSelectorYRecorteAplicadoYDeshecho)
{
    const QString foto = fotoEn(_carpeta.filePath(u"foto.png"_s));

    // "Insertar": el menú con la herramienta "Imagen" en su cuadrícula.
    auto* barra = ventana()->findChild<BarraEditor*>();
    ASSERT_TRUE(barra && barra->insertar());
    clic(barra->insertar());
    avanzar(700ms);
    PanelInsertar* panel = barra->insertar()->panel();
    ASSERT_TRUE(panel) << "el menú de insertar no abre";
    const TarjetaInsertar* tarjeta = nullptr;
    for (const auto& t : panel->cuadricula()->tarjetas())
        if (t->herramienta().nombre == u"Imagen"_s)
            tarjeta = t.get();
    ASSERT_TRUE(tarjeta && tarjeta->habilitada()) << "no hay herramienta «Imagen»";

    // Su tarjeta abre el selector de archivos; se teclea la ruta de la foto.
    ContestadorSelector contestador(foto);
    clic(panel->cuadricula(), tarjeta->caja().center().toPoint());
    ASSERT_TRUE(hasta([&] { return contestador.contestado(); })) << "no se abrió el selector de archivos";
    EXPECT_EQ(contestador.titulo(), u"Elegir imagen"_s);

    // La foto se sube (sin reducir: su lado mayor no pasa de 1920) y entra en el centro de la pantalla, a
    // lo sumo de 640 de ancho, elegida; el lienzo la dibuja en cuanto la descarga.
    ASSERT_TRUE(hasta([&] { return imagen() && !_pagina->subiendo(); })) << "la foto no entra";
    const auto subida = imagen();
    EXPECT_TRUE(subida->url().contains(u"/ge-enlaces/diagramas/"_s + QString::number(_enlace) + u'/'))
        << subida->url().toStdString();
    EXPECT_EQ(subida->marco().rect(), QRectF(640, 300, 640, 480));
    EXPECT_FALSE(subida->efectos().recorte().has_value());
    EXPECT_EQ(_pagina->controlador()->idsSeleccionados(), QStringList{subida->id()});
    ASSERT_TRUE(hasta([&] { return CacheMedios::instancia().imagen(subida->url()).has_value(); }))
        << "la foto subida no se descarga";
    QAbstractButton* recortar = nullptr;
    ASSERT_TRUE(hasta([&] { return (recortar = botonVisible(u"Recortar"_s)) != nullptr; }))
        << "el panel de la imagen no enseña «Recortar»";
    avanzar(600ms);
    comprobarFotograma(u"subida"_s);

    // "Recortar" abre el diálogo con el medio medido (4:3).
    clic(recortar);
    Recorte::DialogoRecorte* d = nullptr;
    ASSERT_TRUE(hasta([&] {
        d = ventana()->findChild<Recorte::DialogoRecorte*>();
        return d && !d->midiendo();
    })) << "el diálogo de recorte no abre o no mide";
    ASSERT_FALSE(d->fallido());
    ASSERT_TRUE(d->proporcion().has_value());
    EXPECT_NEAR(*d->proporcion(), 4.0 / 3.0, 1e-9);
    avanzar(600ms);
    comprobarFotograma(u"dialogo"_s);

    // "16:9": el marco a todo el ancho y 3/4 del alto, centrado.
    QAbstractButton* ficha = nullptr;
    for (QAbstractButton* f : d->fichas())
        if (f->text() == u"16:9"_s)
            ficha = f;
    ASSERT_TRUE(ficha);
    clic(ficha);
    avanzar(300ms);
    ASSERT_EQ(d->elegida(), std::optional<double>(16.0 / 9.0));
    EXPECT_NEAR(d->marco().izquierda, 0, 1e-9);
    EXPECT_NEAR(d->marco().derecha, 1, 1e-9);
    EXPECT_NEAR(d->marco().abajo - d->marco().arriba, 0.75, 1e-9);
    EXPECT_NEAR(d->marco().arriba, 0.125, 1e-9);
    comprobarFotograma(u"dieciseis_novenos"_s);
    captura(u"dieciseis_novenos"_s);

    // El marco, agarrado por dentro, baja con el ratón hasta el borde de abajo (no pasa de él).
    Recorte::MarcoRecorte* asas = d->marcoRecorte();
    ASSERT_TRUE(asas);
    QWindow* w = ventana()->windowHandle();
    QPoint p = enVentana(asas, asas->rect().center());
    QTest::mouseMove(w, p);
    avanzar(48ms);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    avanzar(16ms);
    for (int i = 0; i < 10; ++i) {
        p += QPoint(0, 12);
        QTest::mouseMove(w, p);
        avanzar(16ms);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    avanzar(300ms);
    EXPECT_NEAR(d->marco().abajo, 1, 1e-9);
    EXPECT_NEAR(d->marco().arriba, 0.25, 1e-9);
    EXPECT_NEAR(d->marco().izquierda, 0, 1e-9);
    comprobarFotograma(u"arrastrado"_s);

    // "Recortar": el recorte de abajo, con la proporción del medio, y el alto del elemento a su forma.
    ASSERT_TRUE(d->casilla() && d->casilla()->isChecked());
    clic(d->recortar());
    ASSERT_TRUE(hasta([&] { return imagen()->efectos().recorte().has_value() && !dialogo(); }))
        << "el recorte no se aplica";
    avanzar(600ms);
    const RecorteImagen recorte = *imagen()->efectos().recorte();
    EXPECT_NEAR(recorte.izquierda(), 0, 1e-9);
    EXPECT_NEAR(recorte.arriba(), 0.25, 1e-9);
    EXPECT_NEAR(recorte.derecha(), 1, 1e-9);
    EXPECT_NEAR(recorte.abajo(), 1, 1e-9);
    EXPECT_NEAR(recorte.proporcion(), 4.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(imagen()->marco().ancho(), 640);
    EXPECT_NEAR(imagen()->marco().alto(), 360, 0.5);
    ASSERT_TRUE(hasta([&] { return botonVisible(u"Recortado"_s) != nullptr; }))
        << "el panel no enseña «Recortado»";
    avanzar(400ms);
    comprobarFotograma(u"recortada"_s);
    captura(u"recortada"_s);

    // "Deshacer" lo quita entero: sin recorte y con el marco de antes.
    clic(ventana()->findChild<QAbstractButton*>(u"deshacer"_s));
    avanzar(300ms);
    EXPECT_FALSE(imagen()->efectos().recorte().has_value());
    EXPECT_EQ(imagen()->marco().rect(), QRectF(640, 300, 640, 480));
    ASSERT_TRUE(hasta([&] { return botonVisible(u"Recortar"_s) != nullptr; }));
    avanzar(400ms);
    comprobarFotograma(u"deshecha"_s);
}

} // namespace ImagenRecorridoTest
