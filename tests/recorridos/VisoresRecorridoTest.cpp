// Los visores de documentos en manos de una persona, desde las copias sin conexión: sin red al arrancar, la
// aplicación abre la pantalla de las copias; el PDF se abre en su visor y allí se salta de página por el
// número, se amplía con la ficha (y el doble clic la devuelve al 100 %), se busca con sus pasos y se copia
// una selección arrastrada; la barra compacta al estrechar la ventana.

#include "Recorrido.h"

#include "../plataforma/visores/DocumentosPrueba.h"
#include "Main/Arranque/Entorno.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Visores/BusquedaPdf.h"
#include "Plataforma/Visores/ColumnaPaginasPdf.h"
#include "Plataforma/Visores/VisorPDFScreen.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisoresRecorridoTest {

class VisoresRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        // Las copias en la carpeta de documentos y su caja, antes de que la aplicación la abra.
        const QString carpeta = Carpetas::documentos() + u"/Velmora sin conexión"_s;
        QDir().mkpath(carpeta);
        _pdf = carpeta + u"/Manual enfriadora.pdf"_s;
        QFile f(_pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(DocumentosPrueba::pdf(12, {u"Compresor de tornillo"_s, u"Presostato de alta presión"_s}));
        f.close();
        AlmacenCajas::instancia().setCarpeta(Carpetas::documentos());
        auto caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
        ASSERT_TRUE(caja.ok());
        ASSERT_TRUE(caja.valor()->vaciar().ok());
        ASSERT_TRUE(caja.valor()
                        ->agregar(nlohmann::ordered_json{{"name", "Manual enfriadora.pdf"},
                                                         {"path", _pdf.toStdString()},
                                                         {"date", "2024-07-10T09:30:00"}})
                        .ok());
        // Sin red: el nombre con el que la aplicación prueba la conexión no existe.
        escribirEntorno(u"sin-red.invalid"_s);
        Recorrido::Prueba::SetUp();
    }
    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        escribirEntorno(u"localhost"_s);
    }

    void escribirEntorno(const QString& host)
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        nlohmann::ordered_json j;
        j["activo"] = "recorridos";
        j["entornos"]["recorridos"] = {{"supabaseUrl", servidor.url().toStdString()},
                                       {"supabaseAnonKey", servidor.claveAnon().toStdString()},
                                       {"hostConectividad", host.toStdString()},
                                       {"actualizacionesHabilitadas", false},
                                       {"urlNube", servidor.urlNube().toStdString()},
                                       {"correoSoporte", "soporte@velmora.test"},
                                       {"direccionPostal", "Calle de la Demostración 1, 28001 Madrid"}};
        const QString ruta =
            QDir::temp().filePath(u"entorno-visores-%1.json"_s.arg(QCoreApplication::applicationPid()));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(j.dump()));
        f.close();
        Entorno::olvidarParaPruebas();
        ASSERT_TRUE(Entorno::cargarDesde(ruta).ok());
        QFile::remove(ruta);
    }

    VisorPDFScreen* abrirPdf()
    {
        QWidget* tarjeta = nullptr;
        EXPECT_TRUE(esperarQue([&] { return (tarjeta = llamado(u"tarjetaArchivo"_s)) != nullptr; }, 30000))
            << "no se ve la pantalla de las copias sin conexión";
        if (tarjeta == nullptr)
            return nullptr;
        asentar();
        captura(u"copias"_s);
        clic(tarjeta, QPoint(200, tarjeta->height() / 2));
        VisorPDFScreen* visor = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            visor = llamado<VisorPDFScreen>(u"visorPdf"_s);
            return visor != nullptr && visor->paginas() == 12;
        }));
        asentar();
        return visor;
    }

    // Espera a que las páginas a la vista estén dibujadas (las dibuja otro hilo).
    void paginasDibujadas(VisorPDFScreen* visor)
    {
        EXPECT_TRUE(esperarQue([&] {
            return visor->columna()->dibujada(visor->paginaActual() - 1) &&
                   visor->columna()->pendientes() == 0;
        }));
        avanzar(100ms);
        EXPECT_TRUE(esperarQue([&] { return visor->columna()->pendientes() == 0; }));
    }

    void dobleClic(QWidget* w)
    {
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint punto = w->mapTo(w->window(), w->rect().center());
        QTest::mouseMove(ventanaW, punto);
        avanzar(48ms);
        QTest::mouseDClick(ventanaW, Qt::LeftButton, Qt::NoModifier, punto);
        avanzar(48ms);
    }

    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint a = w->mapTo(w->window(), desde);
        const QPoint b = w->mapTo(w->window(), hasta);
        QTest::mouseMove(ventanaW, a);
        avanzar(48ms);
        QTest::mousePress(ventanaW, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(ventanaW, a + (b - a) * i / 8);
            avanzar(16ms);
        }
        QTest::mouseRelease(ventanaW, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }

    QString _pdf;
};

TEST_F(VisoresRecorrido, UnPdfDeLasCopiasConSuNumeroSuAmpliacionSuBusquedaYUnaSeleccion)
{
    VisorPDFScreen* visor = abrirPdf();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(conTexto(u"1 de 12 páginas"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"abierto"_s);

    // El número de página: uno que no existe avisa; uno que sí, salta.
    clic(llamado(u"campoPagina"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"40"_s);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(esperarQue([&] { return conTexto(u"Número de página inválido"_s) != nullptr; }));
    EXPECT_EQ(visor->paginaActual(), 1);
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"7"_s);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(esperarQue([&] { return conTexto(u"7 de 12 páginas"_s) != nullptr; }));
    quieto(4s);
    // Las flechas del teclado, con el foco en las páginas.
    clic(llamado(u"paginaSiguiente"_s));
    EXPECT_EQ(visor->paginaActual(), 8);
    clic(llamado(u"ultimaPagina"_s));
    EXPECT_TRUE(conTexto(u"12 de 12 páginas"_s));
    clic(llamado(u"primeraPagina"_s));
    EXPECT_TRUE(conTexto(u"1 de 12 páginas"_s));

    // La ficha de la ampliación: dos pasos y el doble clic sobre el porcentaje.
    clic(llamado(u"aumentarZoom"_s));
    clic(llamado(u"aumentarZoom"_s));
    EXPECT_TRUE(conTexto(u"150%"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"ampliado"_s);
    captura(u"ampliado"_s);
    dobleClic(llamado(u"porcentajeZoomPdf"_s));
    EXPECT_TRUE(conTexto(u"100%"_s));

    // La búsqueda: baja su barra, cuenta y da la vuelta.
    clic(llamado(u"buscarTexto"_s));
    avanzar(400ms);
    ASSERT_TRUE(llamado(u"campoBusquedaPdf"_s));
    EXPECT_TRUE(llamado(u"campoBusquedaPdf"_s)->hasFocus());
    teclear(u"compresor"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"1 / 12"_s) != nullptr; }));
    clic(llamado(u"buscarSiguiente"_s));
    clic(llamado(u"buscarSiguiente"_s));
    EXPECT_TRUE(conTexto(u"3 / 12"_s));
    EXPECT_EQ(visor->paginaActual(), 3);
    clic(llamado(u"buscarAnterior"_s));
    EXPECT_TRUE(conTexto(u"2 / 12"_s));
    paginasDibujadas(visor);
    asentar();
    captura(u"busqueda"_s);

    // Una selección arrastrada sobre la segunda línea de la página a la vista, copiada con Ctrl+C.
    ColumnaPaginasPdf* columna = visor->columna();
    const int pagina = visor->paginaActual() - 1;
    const QRectF r = columna->rectPagina(pagina);
    const double e = columna->escala();
    const QPoint desde = columna->viewport()->mapTo(columna, (r.topLeft() + QPointF(50, 172) * e).toPoint());
    const QPoint hasta = columna->viewport()->mapTo(columna, (r.topLeft() + QPointF(520, 190) * e).toPoint());
    QApplication::clipboard()->clear();
    arrastrar(columna, desde, hasta);
    EXPECT_EQ(columna->textoSeleccionado().trimmed(), u"Presostato de alta presión"_s);
    tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), u"Presostato de alta presión"_s);
    avanzar(300ms);
    captura(u"seleccion"_s);

    // Cerrar la búsqueda quita los resaltados.
    clic(llamado(u"cerrarBusquedaPdf"_s));
    asentar();
    EXPECT_EQ(visor->busqueda()->total(), 0);
    EXPECT_FALSE(llamado(u"campoBusquedaPdf"_s));

    // Estrecha: sin los pasos de página y con la píldora.
    cambiarTamano(QSize(560, 800));
    asentar();
    EXPECT_TRUE(visor->compacto());
    EXPECT_FALSE(llamado(u"paginaSiguiente"_s));
    EXPECT_TRUE(conTexto(QString::number(visor->paginaActual()) + u" / 12"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"compacto"_s);
    captura(u"compacto"_s);
    cambiarTamano(QSize(1280, 800));
    asentar();

    // Volver deja la lista de copias.
    clic(llamado(u"cerrarVisor"_s));
    asentar();
    EXPECT_TRUE(esperarQue([&] { return llamado<VisorPDFScreen>(u"visorPdf"_s) == nullptr; }));
    EXPECT_TRUE(llamado(u"tarjetaArchivo"_s));
}

} // namespace VisoresRecorridoTest
