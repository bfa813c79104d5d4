// El filtro de ubicación sobre las regiones instaladas: tamaño y proyección del mapa, el resumen de la
// selección, toques y pulsaciones largas sobre el mapa, sus transiciones y lo que contesta.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroUbicacionDialog.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Movimiento.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FiltroUbicacionTestInterno {

struct Regiones
{
    RegionesGeo::Lista provincias = esperar(RegionesGeo::cargarProvincias());
    RegionesGeo::Region portugal = esperar(RegionesGeo::cargarPortugal());
};

const Regiones& regiones()
{
    static const Regiones r;
    return r;
}

const PosicionGeo madrid{40.4168, -3.7038};
const PosicionGeo jaen{37.7796, -3.7849};
const PosicionGeo evora{38.5714, -7.9135};
const PosicionGeo lasPalmas{27.95, -15.6};

TEST(FiltroUbicacion, TamanoDelMapaSegunLaVentana)
{
    struct Caso
    {
        QSizeF ventana, mapa;
    };
    const Caso casos[] = {
        {{1280, 800}, {380, 380 / 1.25 + 56}},
        {{400, 800}, {304, 304 / 1.25 + 56}},
        {{200, 800}, {220, 220 / 1.25 + 56}},
        {{1280, 500}, {380, 240}},
        {{1280, 380}, {380, 160}},
    };
    for (const Caso& c : casos) {
        const QSizeF m = FiltroUbicacionDialog::tamanoMapa(c.ventana);
        EXPECT_DOUBLE_EQ(m.width(), c.mapa.width()) << c.ventana.width() << "×" << c.ventana.height();
        EXPECT_DOUBLE_EQ(m.height(), c.mapa.height()) << c.ventana.width() << "×" << c.ventana.height();
    }
}

TEST(FiltroUbicacion, ProyeccionCentraLaPeninsulaYPoneCanariasAbajo)
{
    const auto& r = regiones();
    const QSizeF mapa(380, 360);
    const auto p = FiltroUbicacionDialog::proyeccion(mapa, *r.provincias, r.portugal.get());
    const double alto = 360 - 42 - 10;
    EXPECT_DOUBLE_EQ(p.alto, alto);
    // La caja peninsular llena una dimensión (menos 12) y queda centrada en la otra.
    const QPointF no = p.principal({p.lat1, p.lng0});
    const QPointF se = p.principal({p.lat0, p.lng1});
    EXPECT_NEAR(no.x() + se.x(), 380, 1e-6);
    EXPECT_NEAR(no.y() + se.y(), alto, 1e-6);
    EXPECT_TRUE(std::abs((se.x() - no.x()) - 368) < 1e-6 || std::abs((se.y() - no.y()) - (alto - 12)) < 1e-6);
    // Baleares, Ceuta y Melilla ensanchan la caja; Canarias no.
    EXPECT_GT(p.lng1, 4.0);
    EXPECT_LT(p.lat0, 35.4);
    EXPECT_GT(p.lng0, -10.0);
    // El recuadro de Canarias empieza a 4 de la izquierda, dentro de su banda y como mucho al 42 %.
    const QPointF cno = p.canarias({p.lat1c, p.lng0c});
    const QPointF cse = p.canarias({p.lat0c, p.lng1c});
    EXPECT_DOUBLE_EQ(cno.x(), 4);
    EXPECT_LE(cse.x() - 4, 380 * 0.42 + 1e-6);
    EXPECT_GE(cno.y(), alto + 10 - 1e-6);
    EXPECT_LE(cse.y(), 360 + 1e-6);
    EXPECT_NEAR(cno.y() - (alto + 10), 360 - cse.y(), 1e-6);
    // Cada ciudad cae en su forma.
    const auto formas = FiltroUbicacionDialog::construirFormas(mapa, *r.provincias, r.portugal.get());
    ASSERT_EQ(formas.size(), 53);
    EXPECT_EQ(formas.last().codigo, u"PT"_s);
    const auto en = [&](QPointF q) {
        const auto* f = FiltroUbicacionDialog::formaEn(q, formas);
        return f ? f->codigo : QString();
    };
    EXPECT_EQ(en(p.principal(madrid)), u"28"_s);
    EXPECT_EQ(en(p.principal(jaen)), u"23"_s);
    EXPECT_EQ(en(p.principal(evora)), u"PT"_s);
    EXPECT_EQ(en(p.canarias(lasPalmas)), u"35"_s);
    EXPECT_EQ(en(QPointF(2, 2)), QString());
}

TEST(FiltroUbicacion, ResumenAgrupaComunidadesCompletas)
{
    const auto& provincias = *regiones().provincias;
    struct Caso
    {
        QStringList seleccion;
        bool portugal;
        QString resumen;
    };
    const QStringList andalucia = RegionesGeo::provinciasDeComunidad(u"01"_s);
    const Caso casos[] = {
        {{}, false, u"Toca una zona del mapa"_s},
        {{u"07"_s}, false, u"Baleares"_s},
        {{u"35"_s}, false, u"Las Palmas"_s},
        {{u"35"_s, u"38"_s}, false, u"Canarias"_s},
        {{u"28"_s}, true, u"Madrid, Portugal"_s},
        {{}, true, u"Portugal"_s},
        {andalucia + QStringList{u"28"_s, u"44"_s}, false, u"Andalucía, Madrid, Teruel"_s},
        {{u"23"_s, u"41"_s, u"22"_s}, false, u"Huesca, Jaén, Sevilla"_s},
        {{u"01"_s, u"20"_s, u"48"_s, u"05"_s}, false, u"País Vasco, Ávila"_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroUbicacionDialog::resumenSeleccion(provincias, c.seleccion, c.portugal), c.resumen)
            << c.seleccion.join(u',').toStdString();
}

TEST(FiltroUbicacion, FraccionDeUnaTransicion)
{
    const FiltroUbicacionDialog::Transicion t{0, 1, 1000us};
    struct Caso
    {
        std::chrono::microseconds ahora;
        double fraccion;
    };
    const Caso casos[] = {
        {0us, 0},      {1000us, 0},  {1999us, 0}, {2000us, 1.0 / 420}, {211999us, 210.0 / 420},
        {421000us, 1}, {900000us, 1}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(FiltroUbicacionDialog::fraccion(t, c.ahora), c.fraccion) << c.ahora.count();
}

class DialogoFiltro : public ::testing::Test
{
protected:
    std::unique_ptr<FiltroUbicacionDialog> abrir(QSet<QString> provincias, bool portugal)
    {
        auto d = std::make_unique<FiltroUbicacionDialog>(std::move(provincias), portugal, nullptr, &reloj);
        d->setRegiones(regiones().provincias, regiones().portugal);
        UtilWidgets::mostrar(d.get(), d->sizeHint());
        return d;
    }

    QPoint punto(FiltroUbicacionDialog& d, PosicionGeo p, bool canarias = false)
    {
        const auto pr = FiltroUbicacionDialog::proyeccion(QSizeF(d.mapa()->size()), *regiones().provincias,
                                                          regiones().portugal.get());
        return (canarias ? pr.canarias(p) : pr.principal(p)).toPoint();
    }

    void mantener(FiltroUbicacionDialog& d, QPoint p)
    {
        QTest::mousePress(d.mapa(), Qt::LeftButton, {}, p);
        reloj.avanzar(
            std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 10));
        QTest::mouseRelease(d.mapa(), Qt::LeftButton, {}, p);
    }

    RelojFalso reloj;
};

TEST_F(DialogoFiltro, AbreConLaSeleccionYaPuestaSinAnimar)
{
    auto d = abrir({u"28"_s}, true);
    EXPECT_FALSE(d->cargando());
    EXPECT_DOUBLE_EQ(d->valorProgreso(u"28"_s), 1);
    EXPECT_DOUBLE_EQ(d->valorProgreso(u"PT"_s), 1);
    EXPECT_DOUBLE_EQ(d->valorProgreso(u"41"_s), 0);
    EXPECT_FALSE(d->animando());
    EXPECT_EQ(d->resumen(), u"Madrid, Portugal"_s);
    EXPECT_TRUE(d->botonBuscar()->text().endsWith(u"Buscar (2)"_s));
    EXPECT_TRUE(d->botonLimpiar()->isVisible());
    UtilWidgets::guardarCaptura(d.get(), QStringLiteral(VELMORA_DIR_BUILD) + u"/filtro_ubicacion.png"_s);

    auto vacio = abrir({}, false);
    EXPECT_EQ(vacio->resumen(), u"Toca una zona del mapa"_s);
    EXPECT_TRUE(vacio->botonBuscar()->text().endsWith(u"Ver todo"_s));
    EXPECT_FALSE(vacio->botonLimpiar()->isVisible());
    QSignalSpy respuesta(vacio.get(), &FiltroUbicacionDialog::respondido);
    vacio->botonBuscar()->click();
    ASSERT_EQ(respuesta.count(), 1);
    const auto r = respuesta[0][0].value<std::optional<RespuestaFiltroUbicacion>>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->provincias.isEmpty());
    EXPECT_FALSE(r->portugal);
}

TEST_F(DialogoFiltro, ToquesAlternanProvinciasConTransicionQueRebasa)
{
    auto d = abrir({}, false);
    const QPoint m = punto(*d, madrid);
    UtilWidgets::clic(d->mapa(), m);
    EXPECT_EQ(d->provinciasSel(), QStringList{u"28"_s});
    EXPECT_TRUE(d->animando());
    reloj.avanzar(210ms);
    const double aMedias = d->valorProgreso(u"28"_s);
    EXPECT_GT(aMedias, 1.0); // la curva rebasa el destino
    // El segundo toque parte de lo alcanzado y tarda 420 ms enteros hacia 0.
    UtilWidgets::clic(d->mapa(), m);
    EXPECT_TRUE(d->provinciasSel().isEmpty());
    EXPECT_NEAR(d->valorProgreso(u"28"_s), aMedias, 1e-9);
    reloj.avanzar(410ms);
    EXPECT_TRUE(d->animando());
    EXPECT_NE(d->valorProgreso(u"28"_s), 0.0);
    reloj.avanzar(40ms);
    EXPECT_DOUBLE_EQ(d->valorProgreso(u"28"_s), 0.0);
    EXPECT_FALSE(d->animando());
    // El mar no hace nada.
    UtilWidgets::clic(d->mapa(), QPoint(2, 2));
    EXPECT_TRUE(d->provinciasSel().isEmpty());
    EXPECT_FALSE(d->animando());
    // Portugal va aparte de las provincias; las islas, en su recuadro.
    UtilWidgets::clic(d->mapa(), punto(*d, evora));
    UtilWidgets::clic(d->mapa(), punto(*d, lasPalmas, true));
    EXPECT_TRUE(d->portugalSel());
    EXPECT_EQ(d->provinciasSel(), QStringList{u"35"_s});
    EXPECT_EQ(d->resumen(), u"Las Palmas, Portugal"_s);
}

// Con las animaciones puestas, cada toque funde el resumen con el anterior: tras acabar el fundido del
// toque anterior (y borrarse) y con él aún en curso, en provincias y en Portugal.
TEST_F(DialogoFiltro, ElResumenSeFundeEnCadaToque)
{
    Movimiento::instancia().forzar(false);
    auto d = abrir({}, false);
    auto etiquetaResumen = [&]() -> QLabel* {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == d->resumen())
                return l;
        return nullptr;
    };
    struct Toque
    {
        PosicionGeo donde;
        std::chrono::milliseconds espera;
        QString resumen;
    };
    const Toque toques[] = {
        {madrid, 400ms, u"Madrid"_s},   {evora, 400ms, u"Madrid, Portugal"_s},
        {madrid, 100ms, u"Portugal"_s}, {evora, 100ms, u"Toca una zona del mapa"_s},
        {evora, 400ms, u"Portugal"_s},  {jaen, 400ms, u"Jaén, Portugal"_s},
    };
    for (const Toque& t : toques) {
        UtilWidgets::clic(d->mapa(), punto(*d, t.donde));
        EXPECT_EQ(d->resumen(), t.resumen);
        QLabel* etiqueta = etiquetaResumen();
        ASSERT_NE(etiqueta, nullptr) << t.resumen.toStdString();
        EXPECT_NE(FundidoCruzado::de(etiqueta), nullptr) << t.resumen.toStdString();
        reloj.avanzar(t.espera);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(FundidoCruzado::de(etiquetaResumen()), nullptr);
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(DialogoFiltro, MantenerAlternaLaComunidadEntera)
{
    auto d = abrir({u"23"_s, u"41"_s}, false);
    const QPoint j = punto(*d, jaen);
    mantener(*d, j);
    QStringList elegidas = d->provinciasSel();
    elegidas.sort();
    EXPECT_EQ(elegidas, RegionesGeo::provinciasDeComunidad(u"01"_s));
    EXPECT_EQ(d->resumen(), u"Andalucía"_s);
    EXPECT_TRUE(d->botonBuscar()->text().endsWith(u"Buscar (8)"_s));
    reloj.avanzar(500ms);
    mantener(*d, j);
    EXPECT_TRUE(d->provinciasSel().isEmpty());
    // Mantener sobre Portugal lo alterna como un toque.
    mantener(*d, punto(*d, evora));
    EXPECT_TRUE(d->portugalSel());
    mantener(*d, punto(*d, evora));
    EXPECT_FALSE(d->portugalSel());
}

TEST_F(DialogoFiltro, LimpiarAnimaTodoDeVueltaYCerrarNoContesta)
{
    auto d = abrir({u"28"_s, u"08"_s}, true);
    QSignalSpy respuesta(d.get(), &FiltroUbicacionDialog::respondido);
    // Abierto con algo elegido, "Limpiar" ya se ve entero.
    EXPECT_EQ(d->aparicionLimpiar(), 1.0);
    d->botonLimpiar()->click();
    EXPECT_TRUE(d->provinciasSel().isEmpty());
    EXPECT_FALSE(d->portugalSel());
    EXPECT_TRUE(d->animando());
    EXPECT_TRUE(d->botonBuscar()->text().endsWith(u"Ver todo"_s));
    // "Limpiar" se va en 180 ms, fundiéndose y estrechándose, y luego se oculta.
    reloj.avanzar(90ms);
    EXPECT_GT(d->aparicionLimpiar(), 0.2);
    EXPECT_LT(d->aparicionLimpiar(), 0.8);
    EXPECT_LT(d->botonLimpiar()->maximumWidth(), d->botonLimpiar()->sizeHint().width());
    EXPECT_TRUE(d->botonLimpiar()->isVisible());
    reloj.avanzar(410ms);
    EXPECT_EQ(d->aparicionLimpiar(), 0.0);
    EXPECT_FALSE(d->botonLimpiar()->isVisible());
    // El botón de buscar se encoge al 94 % mientras está pulsado (120 ms) y vuelve al soltarlo.
    QTest::mousePress(d->botonBuscar(), Qt::LeftButton);
    reloj.avanzar(150ms);
    EXPECT_NEAR(d->escalaBuscar(), 0.94, 1e-9);
    QTest::mouseRelease(d->botonBuscar(), Qt::LeftButton, {}, QPoint(-5, -5));
    reloj.avanzar(150ms);
    EXPECT_NEAR(d->escalaBuscar(), 1.0, 1e-9);
    EXPECT_EQ(respuesta.count(), 0);
    for (const QString& c : {u"28"_s, u"08"_s, u"PT"_s})
        EXPECT_DOUBLE_EQ(d->valorProgreso(c), 0.0) << c.toStdString();
    EXPECT_FALSE(d->animando());
    UtilWidgets::clic(d->mapa(), punto(*d, madrid));
    d->botonCerrar()->click();
    ASSERT_EQ(respuesta.count(), 1);
    EXPECT_FALSE(respuesta[0][0].value<std::optional<RespuestaFiltroUbicacion>>().has_value());
    // Otro tamaño de ventana rehace las formas y conserva la selección.
    const QRectF antes = d->formas().first().trazos.first().boundingRect();
    d->mapa()->setFixedSize(300, 280);
    const QRectF despues = d->formas().first().trazos.first().boundingRect();
    EXPECT_NE(antes, despues);
    EXPECT_EQ(d->provinciasSel(), QStringList{u"28"_s});
}

TEST_F(DialogoFiltro, LaEtiquetaDelBotonDeBuscarSeFundeEn180ms)
{
    // Los píxeles casi blancos del botón (icono y etiqueta, blancos sobre el rojo): con las dos etiquetas
    // a medias apenas queda alguno fuera del icono.
    const auto blancos = [](BotonOrganico* b) {
        const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += int(qRed(img.pixel(x, y)) >= 245 && qGreen(img.pixel(x, y)) >= 245 &&
                         qBlue(img.pixel(x, y)) >= 245);
        return n;
    };
    auto asentado = abrir({u"28"_s}, false);
    const QImage buscarUno = asentado->botonBuscar()->grab().toImage();
    auto d = abrir({}, false);
    BotonOrganico* boton = d->botonBuscar();
    EXPECT_EQ(boton->progresoEtiqueta(), 1.0);
    UtilWidgets::clic(d->mapa(), punto(*d, madrid));
    EXPECT_EQ(boton->text(), u"Buscar (1)"_s);
    EXPECT_EQ(boton->etiquetaAnterior(), u"Ver todo"_s);
    // La pulsación del botón sigue en su efecto: la etiqueta se funde en su propia pintura.
    EXPECT_NE(boton->graphicsEffect(), nullptr);
    EXPECT_EQ(boton->progresoEtiqueta(), 0.0);
    const int alEmpezar = blancos(boton);
    reloj.avanzar(90ms);
    // (a fotogramas de 16 ms)
    EXPECT_NEAR(boton->progresoEtiqueta(), 0.5, 0.09);
    const int aMedias = blancos(boton);
    UtilWidgets::guardarCaptura(boton, QStringLiteral(VELMORA_DIR_BUILD) + u"/filtro_boton_fundido.png"_s);
    reloj.avanzar(89ms);
    EXPECT_LT(boton->progresoEtiqueta(), 1.0);
    reloj.avanzar(20ms);
    EXPECT_EQ(boton->progresoEtiqueta(), 1.0);
    const int alAcabar = blancos(boton);
    EXPECT_LT(aMedias * 2, alEmpezar);
    EXPECT_LT(aMedias * 2, alAcabar);
    // Acabado, igual que uno que se abrió ya con una provincia.
    EXPECT_EQ(boton->grab().toImage(), buscarUno);
    // Con «Reducir movimiento», el cambio es inmediato.
    Movimiento::instancia().forzar(true);
    UtilWidgets::clic(d->mapa(), punto(*d, madrid));
    EXPECT_EQ(boton->text(), u"Ver todo"_s);
    EXPECT_EQ(boton->progresoEtiqueta(), 1.0);
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(DialogoFiltro, UnResumenLargoSeCortaEnDosLineasConPuntosSuspensivos)
{
    // Veinticuatro provincias sueltas (ninguna comunidad completa): no caben en dos líneas.
    const QSet<QString> muchas = {u"04"_s, u"11"_s, u"14"_s, u"18"_s, u"21"_s, u"23"_s, u"29"_s, u"22"_s,
                                  u"44"_s, u"05"_s, u"09"_s, u"24"_s, u"34"_s, u"37"_s, u"40"_s, u"42"_s,
                                  u"47"_s, u"02"_s, u"13"_s, u"16"_s, u"19"_s, u"08"_s, u"17"_s, u"25"_s};
    struct Caso
    {
        QSet<QString> provincias;
        bool cortado;
    };
    const Caso casos[] = {{muchas, true}, {{u"28"_s}, false}, {{}, false}};
    for (const Caso& c : casos) {
        auto d = abrir(c.provincias, false);
        const auto* etiqueta = d->findChild<QLabel*>(u"resumenFiltro"_s);
        ASSERT_NE(etiqueta, nullptr);
        const QStringList lineas = etiqueta->text().split(u'\n');
        EXPECT_LE(lineas.size(), 2) << c.provincias.size();
        const QFontMetricsF m(etiqueta->font());
        for (const QString& l : lineas)
            EXPECT_LE(m.horizontalAdvance(l),
                      FiltroUbicacionDialog::tamanoMapa(QSizeF(1280, 800)).width() + 0.5);
        EXPECT_EQ(etiqueta->text().endsWith(u"…"_s), c.cortado) << c.provincias.size();
        if (!c.cortado)
            EXPECT_EQ(etiqueta->text(), d->resumen());
        // Lo que contesta y lo que se compara sigue siendo el resumen entero.
        EXPECT_TRUE(d->resumen().startsWith(lineas.front())) << c.provincias.size();
    }
}

TEST_F(DialogoFiltro, LasTarjetasRojasDeDetrasNoSeTransparentanPorElPanel)
{
    auto d = abrir({u"28"_s}, false);
    // Sobre el rojo de la marca (las tarjetas de la rejilla), la franja del panel entre su borde y el
    // contenido: casi blanca, con el rojo solo como un tinte.
    QImage fondo(d->size(), QImage::Format_ARGB32_Premultiplied);
    fondo.fill(QColor::fromRgba(Tokens::rojoMarca));
    d->render(&fondo, {}, {}, QWidget::DrawChildren);
    const int x = 8 + 5;
    int revisados = 0;
    for (int y = d->height() / 3; y < 2 * d->height() / 3; y += 7) {
        const QColor c = fondo.pixelColor(x, y);
        EXPECT_GE(c.green(), 235) << "y " << y << ": " << c.name().toStdString();
        EXPECT_GE(c.blue(), 230) << "y " << y << ": " << c.name().toStdString();
        ++revisados;
    }
    EXPECT_GT(revisados, 3);
}

} // namespace FiltroUbicacionTestInterno
