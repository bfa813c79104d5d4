// Selector de rango de días: el día bajo el puntero, los toques, el arrastre (también hacia atrás y
// con desplazamiento automático) y el diálogo completo en un navegador.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/SelectorRango.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SelectorRangoTestInterno {

constexpr double ancho = 280; // columnas de 40

class SelectorRangoTest : public ::testing::Test
{
protected:
    std::unique_ptr<SelectorRangoDialog> crear(QDate primera, QDate ultima,
                                               std::optional<RangoFechas> inicial = std::nullopt)
    {
        return std::make_unique<SelectorRangoDialog>(inicial, primera.startOfDay(), u"Rango"_s,
                                                     ultima.startOfDay());
    }

    // Centro de la celda de un día, en coordenadas de la lista con su desplazamiento actual.
    static QPointF centro(const SelectorRangoDialog& d, const QDate& dia)
    {
        const int b = d._indiceDeMes(dia);
        const QDate mes(dia.year(), dia.month(), 1);
        const int n = dia.day() + mes.dayOfWeek() - 2; // 7 r + c
        const int r = n / 7;
        const int c = n % 7;
        return {c * ancho / 7 + 20, b * SelectorRangoDialog::altoBloque + SelectorRangoDialog::altoTitulo +
                                        r * SelectorRangoDialog::altoFila + 19 - d.scroll()};
    }

    RelojFalso reloj{QDateTime(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC)};
};

TEST_F(SelectorRangoTest, DiaEnPosicion)
{
    auto d = crear(QDate(2025, 1, 10), QDate(2025, 3, 20));
    EXPECT_EQ(d->totalMeses(), 3);
    // Abre en el mes de hoy (marzo, índice 2), hasta donde deja desplazarse la lista.
    EXPECT_EQ(d->scroll(), 3 * 260.0 - 300.0);
    d->setScroll(0);
    // Enero de 2025 empieza en miércoles: el 1 va en la tercera columna, pero es anterior a la primera.
    EXPECT_EQ(d->_diaEnPosicion({85, 40}, ancho), std::nullopt);
    EXPECT_EQ(d->_diaEnPosicion({85, 32 + 38 * 2 + 1}, ancho), QDate(2025, 1, 15));
    EXPECT_EQ(d->_diaEnPosicion({5, 32 + 38 * 2}, ancho), QDate(2025, 1, 13)); // lunes
    EXPECT_EQ(d->_diaEnPosicion({279.9, 32 + 38 * 2}, ancho), QDate(2025, 1, 19));
    EXPECT_EQ(d->_diaEnPosicion({400, 32 + 38 * 2}, ancho), QDate(2025, 1, 19)); // columna limitada a 6
    EXPECT_EQ(d->_diaEnPosicion({85, 31.9}, ancho), std::nullopt);               // título
    EXPECT_EQ(d->_diaEnPosicion({85, 32 + 38 * 5 + 1}, ancho), std::nullopt);    // celda vacía (34)
    EXPECT_EQ(d->_diaEnPosicion({85, -1}, ancho), std::nullopt);
    EXPECT_EQ(d->_diaEnPosicion({85, 100}, 0), std::nullopt);
    // Febrero empieza en sábado; con desplazamiento.
    d->setScroll(100);
    EXPECT_EQ(d->_diaEnPosicion({5 * 40 + 5, 260 + 32 + 5 - 100}, ancho), QDate(2025, 2, 1));
    // Tras la última.
    d->setScroll(d->scrollMaximo());
    EXPECT_EQ(d->_diaEnPosicion(centro(*d, QDate(2025, 3, 20)), ancho), QDate(2025, 3, 20));
    EXPECT_EQ(d->_diaEnPosicion(centro(*d, QDate(2025, 3, 21)), ancho), std::nullopt);
    EXPECT_EQ(d->_diaEnPosicion({85, 3 * 260.0 - d->scroll() + 50}, ancho),
              std::nullopt); // tras el último bloque
}

TEST_F(SelectorRangoTest, BisiestoYUnSoloMes)
{
    auto d = crear(QDate(2024, 2, 1), QDate(2024, 2, 29));
    EXPECT_EQ(d->totalMeses(), 1);
    EXPECT_EQ(d->scroll(), 0); // hoy está fuera: abre en el único mes, sin desplazamiento
    EXPECT_EQ(d->_diaEnPosicion(centro(*d, QDate(2024, 2, 29)), ancho), QDate(2024, 2, 29));
}

TEST_F(SelectorRangoTest, Toques)
{
    auto d = crear(QDate(2025, 1, 1), QDate(2025, 3, 31));
    EXPECT_FALSE(d->botonAplicar()->isEnabled());
    d->_seleccionar(QDate(2025, 3, 10));
    EXPECT_EQ(d->inicio(), QDate(2025, 3, 10).startOfDay());
    EXPECT_FALSE(d->fin());
    // Un día anterior mueve el inicio sin cerrar el rango.
    d->_seleccionar(QDate(2025, 3, 5));
    EXPECT_EQ(d->inicio(), QDate(2025, 3, 5).startOfDay());
    EXPECT_FALSE(d->fin());
    EXPECT_FALSE(d->botonAplicar()->isEnabled());
    // El mismo día cierra un rango de un día.
    d->_seleccionar(QDate(2025, 3, 5));
    EXPECT_EQ(d->fin(), QDate(2025, 3, 5).startOfDay());
    EXPECT_TRUE(d->botonAplicar()->isEnabled());
    EXPECT_TRUE(d->esExtremo(QDate(2025, 3, 5)));
    EXPECT_FALSE(d->estaDentro(QDate(2025, 3, 5)));
    // Un tercer día empieza otro rango.
    d->_seleccionar(QDate(2025, 2, 1));
    EXPECT_EQ(d->inicio(), QDate(2025, 2, 1).startOfDay());
    EXPECT_FALSE(d->fin());
    d->_seleccionar(QDate(2025, 2, 3));
    EXPECT_TRUE(d->estaDentro(QDate(2025, 2, 2)));
    EXPECT_TRUE(d->estaDentro(QDate(2025, 2, 3)));
    EXPECT_FALSE(d->estaDentro(QDate(2025, 2, 4)));
}

TEST_F(SelectorRangoTest, ArrastreHaciaAtrasYDesplazamientoAutomatico)
{
    auto d = crear(QDate(2025, 1, 1), QDate(2025, 3, 12));
    d->setScroll(0);
    d->_iniciarArrastre(centro(*d, QDate(2025, 1, 20)), ancho);
    EXPECT_EQ(d->inicio(), QDate(2025, 1, 20).startOfDay());
    EXPECT_EQ(d->fin(), QDate(2025, 1, 20).startOfDay());
    d->_actualizarArrastre(centro(*d, QDate(2025, 1, 10)), ancho);
    EXPECT_EQ(d->inicio(), QDate(2025, 1, 10).startOfDay());
    EXPECT_EQ(d->fin(), QDate(2025, 1, 20).startOfDay());
    EXPECT_EQ(d->velocidad(), 0);
    // Fuera de un día (el título del mes) la selección se queda.
    d->_actualizarArrastre({10, 5}, ancho);
    EXPECT_EQ(d->fin(), QDate(2025, 1, 20).startOfDay());
    EXPECT_LT(d->velocidad(), 0);

    // En los 56 px de abajo: hasta 700 px/s según lo hondo.
    d->_actualizarArrastre({100, 300 - 28}, ancho);
    EXPECT_DOUBLE_EQ(d->velocidad(), 350);
    d->_actualizarArrastre({100, 299}, ancho);
    EXPECT_DOUBLE_EQ(d->velocidad(), 700 * (299 - 244) / 56.0);
    EXPECT_TRUE(d->desplazandoSolo());
    const QPointF quieto(100, 299);
    d->_actualizarPosicionArrastre(quieto, ancho);
    d->_tickAutoScroll(0ms); // el primer fotograma solo marca el tiempo
    EXPECT_EQ(d->scroll(), 0);
    d->_tickAutoScroll(200ms);
    EXPECT_NEAR(d->scroll(), 0.2 * d->velocidad(), 1e-9);
    // El fin sigue al día que pasa bajo el puntero quieto.
    EXPECT_EQ(d->fin()->date(), d->_diaEnPosicion(quieto, ancho).value_or(d->fin()->date()));
    for (int k = 1; k <= 200; ++k)
        d->_tickAutoScroll(200ms + std::chrono::milliseconds(16 * k));
    EXPECT_EQ(d->scroll(), d->scrollMaximo());
    // El ancla es el día donde empezó el arrastre. Al final bajo el puntero quedan días posteriores al
    // último: la selección se queda en el último día habilitado de esa columna (miércoles 12 de marzo).
    EXPECT_EQ(d->inicio(), QDate(2025, 1, 20).startOfDay());
    EXPECT_EQ(d->fin(), QDate(2025, 3, 12).startOfDay());
    d->_terminarArrastre();
    EXPECT_EQ(d->velocidad(), 0);
    EXPECT_FALSE(d->desplazandoSolo());
}

TEST_F(SelectorRangoTest, UnaPulsacionFueraDeLosDiasNoSelecciona)
{
    auto d = crear(QDate(2025, 1, 15), QDate(2025, 3, 12));
    d->setScroll(0);
    d->_iniciarArrastre(centro(*d, QDate(2025, 1, 10)), ancho);
    EXPECT_FALSE(d->inicio());
    d->_actualizarArrastre(centro(*d, QDate(2025, 1, 20)), ancho);
    EXPECT_FALSE(d->inicio());
}

TEST_F(SelectorRangoTest, ConInicialAplicarLoDevuelveIgual)
{
    Navegador navegador;
    UtilWidgets::mostrar(&navegador, QSize(800, 700));
    auto* pagina = new QWidget;
    navegador.empujar(pagina);
    const RangoFechas inicial{QDateTime(QDate(2025, 2, 3), QTime(8, 30)),
                              QDateTime(QDate(2025, 2, 5), QTime(17, 0))};
    auto tarea = mostrarSelectorRango(pagina, inicial, QDate(2020, 1, 1).startOfDay(),
                                      u"Rango de actividad"_s, QDate(2025, 3, 15).startOfDay());
    SelectorRangoDialog* dialogo = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (dialogo = navegador.findChild<SelectorRangoDialog*>()) != nullptr; }));
    EXPECT_TRUE(dialogo->botonAplicar()->isEnabled());
    dialogo->botonAplicar()->click();
    const auto rango = esperar(std::move(tarea));
    ASSERT_TRUE(rango.has_value());
    EXPECT_EQ(*rango, inicial);

    auto otra = mostrarSelectorRango(pagina, std::nullopt, QDate(2020, 1, 1).startOfDay(), u"Rango"_s,
                                     QDate(2025, 3, 15).startOfDay());
    ASSERT_TRUE(esperarQue([&] {
        dialogo = navegador.findChild<SelectorRangoDialog*>();
        return dialogo && !dialogo->botonAplicar()->isEnabled();
    }));
    dialogo->findChild<QPushButton*>(u"cancelarRango"_s)->click();
    EXPECT_FALSE(esperar(std::move(otra)).has_value());
}

} // namespace SelectorRangoTestInterno
