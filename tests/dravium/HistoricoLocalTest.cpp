// Histórico local en la caja "graficas_historico": forma guardada, poda de 90 días, lectura y
// persistencia al reabrir la caja.

#include "Dravium/HistoricoLocalRepositorio.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace HistoricoLocalTestInterno {

// Exercises the repository against a store in a temporary folder, with one fake clock giving both
// the times of planted entries and the times the repository stamps. A test fills the box through
// registrar or by planting raw JSON under the key's text, then compares the stored JSON or the
// points that leer returns. Expired entries leave when registrar writes, so planted old ones stay
// until the next recording.
constexpr qint64 diaMs = 86400000;

class HistoricoLocalTest : public ::testing::Test
{
protected:
    // Looks the box up in the current store at each call, so it still works after a test replaces
    // almacen.
    Caja* caja() { return almacen->abrir(HistoricoLocalRepositorio::nombreCaja).valor(); }
    qint64 ahoraMs() const { return reloj.ahora().toMSecsSinceEpoch(); }
    // Lista de `n` entradas cada minuto, la última `haceMs` antes de ahora.
    Json lista(int n, qint64 haceMs) const
    {
        // Oldest entry first: lista(3, 0) gives now-120000 with v 2, now-60000 with v 1 and now
        // with v 0.
        Json l = Json::array();
        for (int i = n - 1; i >= 0; --i)
            l.push_back(Json{{"t", ahoraMs() - haceMs - i * 60000LL}, {"v", i}});
        return l;
    }

    RelojFalso reloj; // 2025-01-15 10:00 UTC
    QTemporaryDir carpeta;
    // Declared after carpeta because it needs its path; reverse destruction also closes the store
    // before the folder is deleted.
    std::unique_ptr<AlmacenCajas> almacen = std::make_unique<AlmacenCajas>(carpeta.path());
    const ClaveHistorico clave{12, u"ctrl-1"_s, 305};
};

TEST_F(HistoricoLocalTest, RegistraConLaFormaGuardadaYLeeEnOrden)
{
    HistoricoLocalRepositorio repositorio(almacen.get());
    ASSERT_TRUE(QCoro::waitFor(repositorio.registrar(clave, 21.5)).ok());
    reloj.avanzar(20s);
    ASSERT_TRUE(QCoro::waitFor(repositorio.registrar(clave, 22)).ok());

    EXPECT_EQ(clave.texto(), u"12|ctrl-1|305"_s);
    const auto guardado = caja()->obtener(u"12|ctrl-1|305"_s);
    ASSERT_TRUE(guardado.has_value());
    // The clock has moved 20 s since the first value, hence the subtraction. Comparing the dump
    // fixes key order too, and shows that the integer 22 is stored as 22.0.
    EXPECT_EQ(guardado->dump(), "[{\"t\":" + std::to_string(ahoraMs() - 20000) +
                                    ",\"v\":21.5},{\"t\":" + std::to_string(ahoraMs()) + ",\"v\":22.0}]");

    // A new repository object reads what the other one wrote. Starting 10 s ago leaves out the 20
    // s old point.
    const auto puntos =
        QCoro::waitFor(HistoricoLocalRepositorio(almacen.get()).leer(clave, reloj.ahora().addSecs(-10)));
    ASSERT_TRUE(puntos.ok());
    ASSERT_EQ(puntos.valor().size(), 1);
    EXPECT_EQ(puntos.valor()[0].fecha, reloj.ahora().toUTC());
    EXPECT_EQ(puntos.valor()[0].fecha.timeSpec(), Qt::UTC);
    EXPECT_EQ(puntos.valor()[0].valor, 22);
    EXPECT_TRUE(QCoro::waitFor(repositorio.leer(clave, reloj.ahora().addSecs(1))).valor().isEmpty());
    // An unknown key gives an empty list, not an error.
    EXPECT_TRUE(
        QCoro::waitFor(repositorio.leer({12, u"otro"_s, 305}, reloj.ahora().addDays(-1))).valor().isEmpty());
}

TEST_F(HistoricoLocalTest, SiTodoHaCaducadoSoloQuedaLoNuevo)
{
    // Even the newest of the 500 entries is 91 days old, so recording one value leaves just that
    // value.
    ASSERT_TRUE(caja()->poner(clave.texto(), lista(500, 91 * diaMs)).ok());
    HistoricoLocalRepositorio repositorio(almacen.get());
    ASSERT_TRUE(QCoro::waitFor(repositorio.registrar(clave, 1)).ok());
    const auto guardado = caja()->obtener(clave.texto());
    ASSERT_EQ(guardado->size(), 1u);
    EXPECT_EQ((*guardado)[0]["t"], ahoraMs());
}

TEST_F(HistoricoLocalTest, SePodaLoAnteriorA90DiasYNadaMas)
{
    Json l = lista(100, 90 * diaMs + 1);                        // caducadas por un milisegundo o más
    // With i = 99 the minutes cancel out and the oldest entry falls exactly 90 days ago. The limit
    // is inclusive: these 100 stay and, with the new one, make 101.
    for (const Json& e : lista(100, 90 * diaMs - 99 * 60000LL)) // desde justo el corte: se quedan
        l.push_back(e);
    ASSERT_TRUE(caja()->poner(clave.texto(), l).ok());
    HistoricoLocalRepositorio repositorio(almacen.get());
    ASSERT_TRUE(QCoro::waitFor(repositorio.registrar(clave, 1)).ok());
    const auto guardado = caja()->obtener(clave.texto());
    ASSERT_EQ(guardado->size(), 101u);
    EXPECT_EQ((*guardado)[0]["t"], ahoraMs() - 90 * diaMs);
    // La lectura no poda.
    EXPECT_EQ(QCoro::waitFor(repositorio.leer(clave, reloj.ahora().addDays(-400))).valor().size(), 101);
    EXPECT_EQ(caja()->obtener(clave.texto())->size(), 101u);
}

TEST_F(HistoricoLocalTest, LaCajaReabiertaGuardaLoAnexadoYLoPodado)
{
    ASSERT_TRUE(caja()->poner(clave.texto(), lista(10, 95 * diaMs)).ok());
    {
        // The block ends the repository before the store it points to is replaced.
        HistoricoLocalRepositorio repositorio(almacen.get());
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(QCoro::waitFor(repositorio.registrar(clave, i)).ok());
            reloj.avanzar(1min);
        }
    }
    // A copy by value, so it outlives the old store.
    const Json antes = *caja()->obtener(clave.texto());
    ASSERT_EQ(antes.size(), 5u);
    almacen = std::make_unique<AlmacenCajas>(carpeta.path());
    EXPECT_EQ(caja()->obtener(clave.texto())->dump(), antes.dump());
}

TEST_F(HistoricoLocalTest, LaLecturaOrdenaPorFecha)
{
    // Times are out of order on purpose, and the last two entries have text where a number
    // belongs; both are skipped, leaving 1 and then 2.
    Json l = Json::array({Json{{"t", ahoraMs() - 1000}, {"v", 2}}, Json{{"t", ahoraMs() - 5000}, {"v", 1}},
                          Json{{"t", "ayer"}, {"v", 9}}, Json{{"t", ahoraMs()}, {"v", "no"}}});
    ASSERT_TRUE(caja()->poner(clave.texto(), l).ok());
    const auto puntos =
        QCoro::waitFor(HistoricoLocalRepositorio(almacen.get()).leer(clave, reloj.ahora().addDays(-1)));
    ASSERT_EQ(puntos.valor().size(), 2);
    EXPECT_EQ(puntos.valor()[0].valor, 1);
    EXPECT_EQ(puntos.valor()[1].valor, 2);
}

// Una hora que ninguna fecha puede tener (o que no cabe en un entero) se salta, como una ilegible.
TEST_F(HistoricoLocalTest, UnaHoraFueraDeTodaFechaSeSalta)
{
    // 9.3e18 is just above the signed 64-bit maximum, about 9.22e18, and the unsigned maximum
    // would become -1 if cast to signed. Only the entry with the current time survives.
    Json l = Json::array({Json{{"t", 1e300}, {"v", 7}}, Json{{"t", 9.3e18}, {"v", 8}},
                          Json{{"t", std::numeric_limits<std::uint64_t>::max()}, {"v", 9}},
                          Json{{"t", ahoraMs()}, {"v", 1}}});
    ASSERT_TRUE(caja()->poner(clave.texto(), l).ok());
    const auto puntos =
        QCoro::waitFor(HistoricoLocalRepositorio(almacen.get()).leer(clave, reloj.ahora().addDays(-1)));
    ASSERT_EQ(puntos.valor().size(), 1);
    EXPECT_EQ(puntos.valor()[0].valor, 1);
}

} // namespace HistoricoLocalTestInterno
